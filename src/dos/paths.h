#pragma once

#include <string>
#include <string_view>

// Paths and files, as the program sees them: '/' separates directories.

// The parts of a path: the directory with its trailing separator, the name
// without extension, and the extension with its dot.
struct TPathParts {
    std::string Dir;
    std::string Name;
    std::string Ext;
};
TPathParts FSplit(std::string_view path);

// The absolute form of a path relative to the current directory, with "."
// and ".." parts resolved in the text (links are not followed).
std::string FExpand(std::string_view path);

// Looks for the file name first in the current directory and then in each
// directory of dirList (separated by ':', as in PATH). Returns the first
// match as found (relative names stay relative), or an empty text.
std::string FSearch(std::string_view name, std::string_view dirList);

// True when name is an ordinary file; directories and devices do not count.
bool FileExists(std::string_view name);

// The full name of the running program, or an empty text when the system
// cannot tell.
std::string ProgramPath();

std::string GetCurrentDir();
bool ChangeDir(std::string_view dir);
bool DeleteFile(std::string_view name);
bool RenameFile(std::string_view from, std::string_view to);

// A file name typed by the user stays inside the directory it is made for:
// true when name has no directory part, is not "." or "..", and holds no
// character a file name cannot hold.
bool IsPlainFileName(std::string_view name);
