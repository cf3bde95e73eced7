#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class TDataCollection;
class TGroup;
class TResourceFile;
class TView;

// What the command-line commands share: their exit codes and messages, the
// data files they read, and values taken as a dialog's fields take what is
// typed into them.

// Exit codes: the output or a file could not be written; a refused
// argument, value or file (nothing was written).
inline constexpr int OutputFailed = 1;
inline constexpr int Refused = 2;

// "tillwrt: message" on the standard error.
void Complain(std::string_view message);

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

// Reads argv from argv[2]; false, said on the standard error, at the first
// word the syntax refuses.
bool ParseCommandWords(const TCommandSyntax& syntax, int argc, char** argv, TCommandWords& words);

// A UTF-8 text in code page 437; nullopt, with the reason in why, when it
// holds a byte that starts no UTF-8 character, a character code page 437
// lacks, or a control character: a data file cannot keep those.
std::optional<std::string> Cp437Text(std::string_view utf8, std::string& why);

// Whether two texts are equal with a to z taken for A to Z.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Blanks run together as one, none at the ends: the messages of the input
// lines pad their numbers.
std::string Squeezed(std::string_view s);

// The control of a group whose data begins at offset of the group's data
// record; nullptr when none does.
TView* ControlAt(TGroup& group, std::size_t offset);

// Sets the data of control, which lies at field in its data record, from a
// value given as UTF-8 text, checked as the control checks what is typed
// into it; false, field unchanged and the reason in why, when the control
// would refuse the value:
//   date lines     a date of the line's fiscal year, month first (03/07/1993)
//                  or year first (1993/03/07, 1993-03-07), no longer than
//                  the line, read as the line reads it
//   amount lines   digits with an optional point and at most two decimals,
//                  commas only between groups of three (1234.50, 1,234.50),
//                  within the line's limits and no longer than the line;
//                  empty is 0.00 as in the line
//   number lines   a whole number within the line's limits
//   key lines      a text that is not empty
//   other lines    a text of at most MaxLen characters (right-aligned lines
//                  store it right-aligned)
//   radio buttons  an item's text as shown, letter case ignored, or its
//                  number counted from 0
// A value that a line would make something else of without a word (letters
// in an amount, dropped as they are typed) is refused: on the command line
// no one sees the line's text.
bool SetFieldValue(TView& control, std::string_view value, std::uint8_t* field, std::string& why);

// Whether a command that reads dataFile may write its output, the file
// output or, when it is empty, the standard output; false, said on the
// standard error, when that is the data file or another data file, which
// what ("the report", "the export") would destroy.
bool OutputSparesData(const std::string& output, const std::string& dataFile,
                      std::string_view what);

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

// What a file of this mode is, as a message names it: "a directory", "a
// FIFO", "a device", "a socket" or "a file".
std::string FileKind(mode_t mode);

// A data file and its receipts.
struct TDataFileContents {
    std::unique_ptr<TResourceFile> File;
    std::unique_ptr<TDataCollection> Collection;
};

// Opens a data file and reads its receipts: for reading only and without a
// lock (a save replaces the file in one step, so a reader sees the old file
// or the new one whole), or with forChanges locked for changes, as a list
// window opens it. Anything but a regular file is refused without waiting
// on it (a FIFO or a device named FILE.RCT). Says on the standard error why
// it cannot, and gives nothing then.
std::optional<TDataFileContents> ReadDataFile(const std::string& name, bool forChanges = false);
