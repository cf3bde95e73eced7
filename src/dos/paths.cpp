/*
 * Path texts are split, made absolute and checked here, and files are looked up by asking the
 * system. FSplit, FExpand and IsPlainFileName's test work on the text alone, apart from the
 * current directory that FExpand gets from GetCurrentDir. FSearch builds candidate names and lets
 * FileExists decide on each. Functions that take a view copy it into a string before a system
 * call, which needs a closing zero.
 */
#include "dos/paths.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <cstdio>

TPathParts FSplit(std::string_view path) {
    TPathParts parts;
    const auto slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (slash != std::string_view::npos)
        parts.Dir = std::string(path.substr(0, slash + 1));
    const auto dot = file.rfind('.');
    // A leading dot starts a name, not an extension: ".profile" is all Name, while "/a/b.tar.gz"
    // gives "/a/", "b.tar" and ".gz".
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
        // ERANGE only means that the buffer is too small, so it is doubled; any other error gives
        // an empty text.
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
}

std::string FExpand(std::string_view path) {
    std::string full;
    if (!path.empty() && path.front() == '/')
        full = std::string(path);
    else
        full = GetCurrentDir() + "/" + std::string(path);

    // The parts are views into full, which must stay unchanged until out is built.
    std::vector<std::string_view> parts;
    std::string_view rest = full;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the root there is nothing to take back, so "/../a" becomes "/a".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // "/a/./b/../c/" leaves the parts a and c, giving "/a/c", and the last slash is put back
    // below.
    std::string out;
    for (auto p : parts) {
        out += '/';
        out += p;
    }
    if (out.empty())
        out = "/";
    else if (path.size() > 1 && path.back() == '/')
        out += '/';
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
        // An empty entry, as in "/x::/y", is skipped; the name as given was already tried above.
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
        // readlink adds no closing zero and cuts a long target silently, so a completely filled
        // buffer may be incomplete and is read again at twice the size.
        if (static_cast<std::size_t>(n) < buf.size())
            return std::string(buf.data(), static_cast<std::size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

bool ChangeDir(std::string_view dir) { return ::chdir(std::string(dir).c_str()) == 0; }

bool DeleteFile(std::string_view name) { return ::unlink(std::string(name).c_str()) == 0; }

bool RenameFile(std::string_view from, std::string_view to) {
    return std::rename(std::string(from).c_str(), std::string(to).c_str()) == 0;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // A zero byte would end the name early once it is passed on as a C string.
    for (unsigned char c : name)
        if (c == '/' || c == '\0')
            return false;
    return true;
}
