#include "app/command_words.h"

#include "app/command_exit.h"

#include <algorithm>
#include <optional>

bool ParseCommandWords(const TCommandSyntax& syntax, int argc, char** argv, TCommandWords& words) {
    const auto among = [](const std::vector<std::string_view>& names, std::string_view word) {
        return std::find(names.begin(), names.end(), word) != names.end();
    };
    for (int i = 2; i < argc; ++i) {
        std::string_view word = argv[i];
        std::optional<std::string> value;
        if (const std::size_t eq = word.find('='); word.starts_with("--") && eq != word.npos) {
            value = std::string(word.substr(eq + 1));
            word = word.substr(0, eq);
        }
        if (syntax.Output && word == "-o") {
            if (i + 1 >= argc) {
                Complain("-o needs a file name");
                return false;
            }
            words.Output = argv[++i];
            continue;
        }
        if (!word.starts_with("-")) {
            if (words.Files.size() >= syntax.MaxFiles) {
                Complain(std::string(syntax.Name) + " takes one data file, not also " +
                         std::string(word));
                return false;
            }
            words.Files.emplace_back(word);
            continue;
        }
        if (among(syntax.FlagOptions, word)) {
            if (value) {
                Complain(std::string(word) + " takes no value");
                return false;
            }
            words.Flags.emplace_back(word);
            continue;
        }
        if (!among(syntax.ValueOptions, word)) {
            Complain(std::string(syntax.Name) + " has no option " + std::string(word));
            return false;
        }
        if (!value) {
            if (i + 1 >= argc) {
                Complain(std::string(word) + " needs a value");
                return false;
            }
            value = argv[++i];
        }
        words.Values[std::string(word)] = *value;
    }
    return true;
}
