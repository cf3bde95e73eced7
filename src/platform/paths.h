#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// The same with a relative path taken from the directory base.
std::string FExpand(std::string_view path, std::string_view base);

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

// A directory and what it holds, for the file choosers.
bool DirExists(std::string_view path);

// A file's last change in local time.
struct TFileTime {
    int Year = 0;
    int Month = 0; // 1..12
    int Day = 0;
    int Hour = 0;
    int Minute = 0;

    friend bool operator==(const TFileTime&, const TFileTime&) = default;
};

struct TDirEntry {
    std::string Name;
    bool IsDir = false; // a directory, or a link to one
    std::uint64_t Size = 0;
    TFileTime Time;
};

// The entries of dir other than "." and "..", in no particular order;
// false, with no entries, when dir cannot be read. Entries that vanish or
// cannot be examined while the directory is read are left out.
bool ReadDir(std::string_view dir, std::vector<TDirEntry>& entries);

// Whether name fits a file mask: '*' stands for any run of characters, '?'
// for any one, and letter case does not count, as for the file names of
// the data files' home system. The mask "*.*" fits every name, with a dot
// or without.
bool WildMatch(std::string_view mask, std::string_view name);

// The ordinary file in dir whose name equals name with letter case aside,
// preferring the exact spelling; an empty text when there is none.
std::string FindFileNoCase(std::string_view dir, std::string_view name);
