/*
 * Guards a data file on behalf of the command-line commands: one function refuses an output that
 * would overwrite it, the other opens it and reads its receipts. Both print the reason themselves
 * and signal failure by their result. ReadDataFile tests the particular causes first and keeps the
 * general message for last.
 */
#include "app/command_data_file.h"

#include "app/command_exit.h"
#include "database/data_collection.h"
#include "database/data_file.h"
#include "platform/files.h"
#include "reports/report_run.h"
#include "streams/resource_file.h"
#include "streams/stream.h"

#include <cstring>
#include <unistd.h>

bool OutputSparesData(const std::string& output, const std::string& dataFile,
                      std::string_view what) {
    const bool toFile = !output.empty();
    // Without -o there is no name to compare, so the standard output is checked through its
    // descriptor.
    const std::string fault =
        toFile ? OverwriteFault(output, dataFile) : OverwriteFault(STDOUT_FILENO, dataFile);
    if (fault.empty())
        return true;
    Complain((toFile ? "-o " + output + ": is " : std::string("the standard output is ")) + fault +
             ", which " + std::string(what) + " would destroy");
    return false;
}

std::optional<TDataFileContents> ReadDataFile(const std::string& name, bool forChanges) {
    TDataFileOpening how;
    TDataFileContents data;
    // The opening refuses a FIFO or a device without waiting on it.
    data.File = OpenDataFile(name, forChanges ? stOpen : stOpenRead, &how);
    if (how.InUse) {
        Complain(name + ": the file is open in another program; close it there first");
        return std::nullopt;
    }
    if (how.NotAFile) {
        Complain(name + ": is " + FileKind(how.Mode) + ", not a data file");
        return std::nullopt;
    }
    // The system's own reason for a file that cannot be opened at all.
    if (!data.File && !how.Unlocked && how.Error != 0) {
        Complain(name + ": " + std::strerror(how.Error));
        return std::nullopt;
    }
    if (how.Unlocked)
        Complain(name + ": " + std::string(UnlockedText) + "\n" + std::strerror(how.Error));
    if (data.File)
        data.Collection = OwnedAs<TDataCollection>(data.File->Get(FormDataKey));
    // A null File leaves Collection null, so || stops before File is followed. Status is read
    // after Get, so that a failed read counts.
    if (!data.Collection || data.File->Stream()->Status != stOk) {
        Complain(name + ": is no data file, or it is damaged");
        return std::nullopt;
    }
    return data;
}
