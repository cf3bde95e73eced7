#pragma once

#include <filesystem>
#include <string>

// A fresh directory under the temporary directory, removed with everything in
// it when the guard goes, read-only folders and all.
class TScratchDir {
public:
    explicit TScratchDir(const std::string& prefix);
    ~TScratchDir();
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    const std::filesystem::path& Path() const { return Dir; }
    std::string operator/(const std::string& name) const { return (Dir / name).string(); }

private:
    std::filesystem::path Dir;
};

// A path for a scratch file of this name in a scratch directory of this test
// process, which goes when the process ends; any file left there by an
// earlier test is removed.
std::string ScratchPath(const std::string& name);
