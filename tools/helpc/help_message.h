#pragma once

#include <string>

// One refusal of the help compiler: where it was found and why. File is the
// number of the source in the compiler's list, or one of the numbers below;
// Line counts from 1, 0 for the file as a whole.
struct THelpMessage {
    static constexpr int HeaderFile = -1;
    static constexpr int OutputFile = -2;

    int File = 0;
    int Line = 0;
    std::string Text;
};

// The whole contents of a file; false when it cannot be opened or read.
bool ReadSourceFile(const std::string& name, std::string& text);
