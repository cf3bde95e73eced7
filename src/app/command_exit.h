#pragma once

#include <new>
#include <string>
#include <string_view>

// How a command-line command ends: its exit codes, its messages, and what
// it does when memory runs out.

// Exit codes: the output or a file could not be written; a refused
// argument, value or file (nothing was written).
inline constexpr int OutputFailed = 1;
inline constexpr int Refused = 2;

// "tillwrt: message" on the standard error.
void Complain(std::string_view message);

// The exit code of run(), or OutputFailed, said on the standard error, when
// it runs out of memory: a machine short of memory is told so, never
// aborted.
template <class F> int ToldWhenOutOfMemory(std::string_view what, F run) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        Complain("not enough memory for " + std::string(what));
        return OutputFailed;
    }
}
