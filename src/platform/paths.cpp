/*
 * Takes path names apart, makes them absolute, finds files and matches names against masks.
 * Splitting, expanding against a given base and mask matching work on the text alone; the rest ask
 * the system. Queries call it directly, while deleting and renaming go through FileSystem(), so a
 * test can make them fail. Both searches rest on FileExists, which follows links and accepts
 * regular files only. A system call that fails shows as an empty string or false.
 */
#include "platform/paths.h"

#include "platform/files.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <cstdio>

// The three parts joined give the path back: "/a/b.tar.gz" splits into "/a/", "b.tar" and ".gz".
TPathParts FSplit(std::string_view path) {
    TPathParts parts;
    const auto slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (slash != std::string_view::npos)
        parts.Dir = std::string(path.substr(0, slash + 1));
    const auto dot = file.rfind('.');
    // A dot in front belongs to the name, so ".profile" has no extension.
    if (dot == std::string_view::npos || dot == 0) {
        parts.Name = std::string(file);
    } else {
        parts.Name = std::string(file.substr(0, dot));
        parts.Ext = std::string(file.substr(dot));
    }
    return parts;
}

std::string GetCurrentDir() {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        if (::getcwd(buf.data(), buf.size()))
            return buf.data();
        // ERANGE means that the buffer was too small; any other error would come again however
        // large it grew.
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
}

std::string FExpand(std::string_view path) { return FExpand(path, GetCurrentDir()); }

std::string FExpand(std::string_view path, std::string_view base) {
    std::string full;
    if (!path.empty() && path.front() == '/')
        full = std::string(path);
    else
        full = std::string(base) + "/" + std::string(path);

    // These are views into full, which must stay unchanged until out is built.
    std::vector<std::string_view> parts;
    std::string_view rest = full;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the root there is nothing to drop, so "/../a" becomes "/a".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (auto p : parts) {
        out += '/';
        out += p;
    }
    // With base "/a/b", the path "../x/" leaves the parts "a" and "x" and gives "/a/x/". An empty
    // path takes its closing slash from base, because the joined text ends in one either way.
    if (out.empty())
        out = "/";
    else if (const std::string_view last = path.empty() ? base : path;
             last.size() > 1 && last.back() == '/')
        out += '/'; // a directory named with its slash keeps it
    return out;
}

bool FileExists(std::string_view name) {
    if (name.empty())
        return false;
    struct stat st {};
    return ::stat(std::string(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FSearch(std::string_view name, std::string_view dirList) {
    if (name.empty())
        return {};
    if (FileExists(name))
        return std::string(name);
    while (!dirList.empty()) {
        const auto colon = dirList.find(':');
        std::string dir(dirList.substr(0, colon));
        dirList = colon == std::string_view::npos ? std::string_view{} : dirList.substr(colon + 1);
        // An empty entry is skipped: "/a::/b" looks in /a and /b only.
        if (dir.empty())
            continue;
        if (dir.back() != '/')
            dir += '/';
        const std::string candidate = dir + std::string(name);
        if (FileExists(candidate))
            return candidate;
    }
    return {};
}

std::string ProgramPath() {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        // readlink neither ends the text with a null nor reports that it was cut, so a full buffer
        // counts as cut and is doubled.
        if (static_cast<std::size_t>(n) < buf.size())
            return std::string(buf.data(), static_cast<std::size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

bool ChangeDir(std::string_view dir) { return ::chdir(std::string(dir).c_str()) == 0; }

bool DeleteFile(std::string_view name) { return FileSystem().Unlink(std::string(name)) == 0; }

bool RenameFile(std::string_view from, std::string_view to) {
    return FileSystem().Rename(std::string(from), std::string(to)) == 0;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // A null would end the name early once it is passed to the system as a C string.
    for (unsigned char c : name)
        if (c == '/' || c == '\0')
            return false;
    return true;
}

bool DirExists(std::string_view path) {
    if (path.empty())
        return false;
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadDir(std::string_view dir, std::vector<TDirEntry>& entries) {
    entries.clear();
    std::string base(dir.empty() ? std::string_view(".") : dir);
    DIR* d = ::opendir(base.c_str());
    if (!d)
        return false;
    if (base.back() != '/')
        base += '/';
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        // stat follows links, so a link whose target is gone is left out.
        if (::stat((base + e->d_name).c_str(), &st) != 0)
            continue;
        TDirEntry entry;
        entry.Name = std::string(name);
        entry.IsDir = S_ISDIR(st.st_mode);
        entry.Size = static_cast<std::uint64_t>(st.st_size);
        std::tm tm{};
        // tm counts years from 1900 and months from 0. If the conversion fails, the time stays all
        // zeros.
        if (::localtime_r(&st.st_mtime, &tm))
            entry.Time = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    return true;
}

namespace {

// The parameters are unsigned because toupper is undefined for negative values other than EOF.
bool SameNoCase(unsigned char a, unsigned char b) { return std::toupper(a) == std::toupper(b); }

} // namespace

bool WildMatch(std::string_view mask, std::string_view name) {
    if (mask == "*.*")
        return true;
    // Matching with one step back to the last star: linear in practice and
    // never exponential.
    std::size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        // The star is tested first, so that a '*' in the name cannot use it up as an ordinary
        // character.
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || SameNoCase(static_cast<unsigned char>(mask[m]),
                                                 static_cast<unsigned char>(name[n])))) {
            ++m;
            ++n;
        } else if (star != std::string_view::npos) {
            // The last star takes one more character and matching restarts behind it. For "a*bc"
            // and "abxbc", the 'c' fails at 'x', the star grows to "b" and then "bx", and "bc"
            // fits the rest.
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match nothing; any other mask character left means that the name was too
    // short.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::string FindFileNoCase(std::string_view dir, std::string_view name) {
    std::string base(dir.empty() ? std::string_view(".") : dir);
    if (base.back() != '/')
        base += '/';
    if (FileExists(base + std::string(name)))
        return std::string(name);
    std::vector<TDirEntry> entries;
    if (!ReadDir(dir, entries))
        return {};
    for (const TDirEntry& e : entries) {
        // Equal lengths keep the index below within both names.
        if (e.IsDir || e.Name.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = SameNoCase(static_cast<unsigned char>(e.Name[i]),
                              static_cast<unsigned char>(name[i]));
        // IsDir does not rule out devices and FIFOs, so the file is tested again. Among several
        // spellings the first one read wins.
        if (same && FileExists(base + e.Name))
            return e.Name;
    }
    return {};
}
