#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a command takes after its name: file names, options with a value
// (--name VALUE or --name=VALUE), options without one, and with Output
// -o FILE. More than MaxFiles file names are refused at the first extra one.
struct TCommandSyntax {
    std::string_view Name;
    std::vector<std::string_view> ValueOptions = {};
    std::vector<std::string_view> FlagOptions = {};
    bool Output = false;
    std::size_t MaxFiles = std::numeric_limits<std::size_t>::max();
};

// The words of a command line as its syntax reads them; of an option given
// twice the last value counts.
struct TCommandWords {
    std::vector<std::string> Files;
    std::map<std::string, std::string, std::less<>> Values;
    std::vector<std::string> Flags;
    std::string Output; // empty: the standard output
};

// Reads argv from argv[2]. The exit code when the command ends here: 0 once
// --help has printed the command's help, Refused, said on the standard error
// with the line that names the help, at the first word the syntax refuses.
std::optional<int> ParseCommandWords(const TCommandSyntax& syntax, int argc, char** argv,
                                     TCommandWords& words);
