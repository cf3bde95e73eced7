#include "support/scratch_dir.h"

#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace fs = std::filesystem;

TScratchDir::TScratchDir(const std::string& prefix) {
    std::string tmpl = (fs::temp_directory_path() / ("tillwrt-" + prefix + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a scratch directory " + tmpl);
    Dir = tmpl;
}

TScratchDir::~TScratchDir() {
    // A test may leave a folder it cannot write; open them all up first.
    std::error_code ec;
    fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(Dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(Dir, ec);
}

std::string ScratchPath(const std::string& name) {
    // One directory for the whole test program, which goes when it ends.
    static const TScratchDir dir("objects");
    const std::string path = dir / name;
    std::error_code ec;
    fs::remove(path, ec);
    return path;
}
