#pragma once

#include <string>
#include <string_view>

// An output file that is there whole or not at all. A regular file or a new
// name is written as a temporary file beside it, created exclusively, and
// put in its place only once it is whole and synced: a full disk or an
// interrupted write leaves the old file, or no file, never a cut-off one.
// Anything else the name may stand for (a device, a FIFO, a directory) is
// opened directly, as it cannot be replaced. Every call that creates,
// writes, syncs, renames or removes goes through FileSystem().
class TOutputFile {
public:
    TOutputFile() = default;
    // Abandons the file unless Commit put it in place.
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // The descriptor to write the output into, owned by this object; -1 with
    // errno set when it cannot be opened.
    int Open(const std::string& name);
    // Syncs the temporary file, closes it and renames it to the name; for a
    // direct destination only closes it. False with errno set, the
    // temporary file removed, when any step fails.
    bool Commit();
    // Closes and removes the temporary file; nothing was written under the
    // name.
    void Abandon();

    int Descriptor() const { return Fd; }
    // The temporary file while one is open, for tests.
    const std::string& TemporaryName() const { return Temp; }

private:
    std::string Target; // the name the output takes, links resolved
    std::string Temp;   // empty for a direct destination
    int Fd = -1;
};

// Whether two names are one file: the same device and inode, so that links
// and other spellings of a name are found.
bool NamesSameFile(const std::string& a, const std::string& b);

// Whether name is a regular file whose first bytes are prefix. Nothing but a
// regular file is read, so that a device or a FIFO never blocks the caller.
bool FileBeginsWith(const std::string& name, std::string_view prefix);

// The same two for an open descriptor, such as the standard output.
bool DescriptorIsFile(int fd, const std::string& name);
bool DescriptorBeginsWith(int fd, std::string_view prefix);
