#pragma once

// Guards that put a piece of global state in place for as long as they
// live and put back what was there before, so that a test that fails half
// way leaves nothing behind for the next one.
#include "platform/clock.h"
#include "platform/files.h"
#include "ui/core/driver.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// The driver the program draws on and reads from.
class TDriverGuard {
public:
    explicit TDriverGuard(TDriver* driver) : Saved(GetDriver()) { SetDriver(driver); }
    ~TDriverGuard() { SetDriver(Saved); }
    TDriverGuard(const TDriverGuard&) = delete;
    TDriverGuard& operator=(const TDriverGuard&) = delete;

private:
    TDriver* Saved;
};

// The file system seam; nullptr is the real file system.
class TFileSystemGuard {
public:
    explicit TFileSystemGuard(TFileSystem* fs) : Saved(SetFileSystem(fs)) {}
    ~TFileSystemGuard() { SetFileSystem(Saved); }
    TFileSystemGuard(const TFileSystemGuard&) = delete;
    TFileSystemGuard& operator=(const TFileSystemGuard&) = delete;

private:
    TFileSystem* Saved;
};

// Today, fixed for the tests; the clock goes back to the real date after.
// Ok tells whether the clock took the date.
class TFixedDate {
public:
    TFixedDate(std::uint16_t year, std::uint16_t month, std::uint16_t day)
        : Ok(SetFixedDate(year, month, day)) {}
    ~TFixedDate() { ClearFixedDate(); }
    TFixedDate(const TFixedDate&) = delete;
    TFixedDate& operator=(const TFixedDate&) = delete;

    // Moves the fixed date on; false when the clock refuses it.
    bool Set(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
        return SetFixedDate(year, month, day);
    }

    const bool Ok;
};

// The current directory.
class TCurrentDir {
public:
    explicit TCurrentDir(const std::filesystem::path& dir)
        : Saved(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~TCurrentDir() {
        std::error_code ec;
        std::filesystem::current_path(Saved, ec);
    }
    TCurrentDir(const TCurrentDir&) = delete;
    TCurrentDir& operator=(const TCurrentDir&) = delete;

private:
    std::filesystem::path Saved;
};

// An environment variable, set to a value or unset (nullptr).
class TEnvVar {
public:
    TEnvVar(const char* name, const char* value) : Name(name) {
        if (const char* old = std::getenv(name))
            Saved = old;
        Set(value);
    }
    ~TEnvVar() { Set(Saved ? Saved->c_str() : nullptr); }
    TEnvVar(const TEnvVar&) = delete;
    TEnvVar& operator=(const TEnvVar&) = delete;

    void Set(const char* value) {
        if (value)
            ::setenv(Name.c_str(), value, 1);
        else
            ::unsetenv(Name.c_str());
    }

private:
    std::string Name;
    std::optional<std::string> Saved;
};
