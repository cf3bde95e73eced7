#pragma once

#include <string>
#include <string_view>

// The texts of the command line: the synopsis of every command, tillwrt
// --help, and each command's own --help.

// "usage: tillwrt [--help | --version]" and a line or more per command.
std::string ProgramUsage();
// tillwrt --help: the synopsis, what the program does, its settings and
// every exit code.
std::string ProgramHelp();
// tillwrt NAME --help: the command's synopsis and each of its options;
// empty when there is no such command.
std::string CommandHelp(std::string_view name);

// A command line that does not read: "tillwrt: message" and the line that
// names the help, "Try 'tillwrt --help'." or for a command
// "Try 'tillwrt journal --help'.", on the standard error.
void RefuseUsage(std::string_view command, std::string_view message);
