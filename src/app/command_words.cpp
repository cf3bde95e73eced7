/*
 * Sorts the words of a command line, from argv[2] on, into files, flags, option values and the
 * output name in one pass that stops at the first word it cannot place; an empty result lets the
 * caller go on, while a number is the exit code to return at once, its message or help already
 * printed.
 */
#include "app/command_words.h"

#include "app/command_exit.h"
#include "app/command_help.h"

#include <algorithm>
#include <cstdio>

std::optional<int> ParseCommandWords(const TCommandSyntax& syntax, int argc, char** argv,
                                     TCommandWords& words) {
    const auto among = [](const std::vector<std::string_view>& names, std::string_view word) {
        return std::find(names.begin(), names.end(), word) != names.end();
    };
    const auto refuse = [&syntax](const std::string& message) {
        RefuseUsage(syntax.Name, message);
        return std::optional<int>(Refused);
    };
    for (int i = 2; i < argc; ++i) {
        std::string_view word = argv[i];
        std::optional<std::string> value;
        // The split is at the first '=' and after two dashes alone: --columns=a=b gives the value
        // a=b, and a file name with an '=' stays whole.
        if (const std::size_t eq = word.find('='); word.starts_with("--") && eq != word.npos) {
            value = std::string(word.substr(eq + 1));
            word = word.substr(0, eq);
        }
        if (word == "--help" && !value) {
            std::fputs(CommandHelp(syntax.Name).c_str(), stdout);
            return 0;
        }
        if (syntax.Output && word == "-o") {
            if (i + 1 >= argc)
                return refuse("option '-o' needs a file name");
            // The next word is taken whatever it looks like, a leading dash included, and the loop
            // goes on behind it.
            words.Output = argv[++i];
            continue;
        }
        // A lone "-" is no file name here: it falls through to the option checks.
        if (!word.starts_with("-")) {
            if (words.Files.size() >= syntax.MaxFiles)
                return refuse("unexpected argument '" + std::string(word) +
                              "': " + std::string(syntax.Name) + " takes one data file");
            words.Files.emplace_back(word);
            continue;
        }
        if (among(syntax.FlagOptions, word)) {
            if (value)
                return refuse("option '" + std::string(word) + "' takes no value");
            words.Flags.emplace_back(word);
            continue;
        }
        if (!among(syntax.ValueOptions, word))
            return refuse("unknown option '" + std::string(word) + "'");
        if (!value) {
            if (i + 1 >= argc)
                return refuse("option '" + std::string(word) + "' needs a value");
            value = argv[++i];
        }
        words.Values[std::string(word)] = *value;
    }
    return std::nullopt;
}
