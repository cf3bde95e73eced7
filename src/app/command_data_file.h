#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TDataCollection;
class TResourceFile;

// The data file a command-line command reads, and the output that must
// spare it.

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

// Whether a command that reads dataFile may write its output, the file
// output or, when it is empty, the standard output; false, said on the
// standard error, when that is the data file or another data file, which
// what ("the report", "the export") would destroy.
bool OutputSparesData(const std::string& output, const std::string& dataFile,
                      std::string_view what);
