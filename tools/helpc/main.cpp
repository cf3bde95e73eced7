// helpc: compiles the help sources into the program's help file.
//
//     helpc -o OUT --contexts HEADER SOURCE...

#include "helpc/help_compiler.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Status 2 marks a wrong command line, as opposed to 1 for sources that did not compile.
int Usage() {
    std::fputs("usage: helpc -o OUT --contexts HEADER SOURCE...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string header;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last, without a value, fails this test and ends in the usage message
        // through the next branch. A repeated option replaces the earlier value, and a lone -
        // counts as a source.
        if ((arg == "-o" || arg == "--contexts") && i + 1 < argc)
            (arg == "-o" ? out : header) = argv[++i];
        else if (arg.starts_with("-") && arg != "-")
            return Usage();
        else
            sources.emplace_back(arg);
    }
    if (out.empty() || header.empty())
        return Usage();

    std::vector<std::string> errors;
    if (CompileHelp(sources, header, out, errors))
        return 0;
    for (const std::string& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
}
