/*
 * Prints messages by length, since a string_view need not end in NUL.
 */
#include "app/command_exit.h"

#include <cstdio>

void Complain(std::string_view message) {
    std::fprintf(stderr, "tillwrt: %.*s\n", static_cast<int>(message.size()), message.data());
}
