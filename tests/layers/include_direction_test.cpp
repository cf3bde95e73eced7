// Every #include "..." in the sources points down the table of layers in
// cmake/layers.txt, or stays within its own folder. Headers whose code is all
// inline never reach the linker, so this is the only check that sees them.

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A row that names a folder gets an entry in both maps, so a name in Folder can be looked up in
// Uses and the other way round. What is wrong with the table gathers in Problems as text and
// reading goes on, so one run can report several mistakes.
struct TLayerTable {
    std::map<std::string, std::string> Folder;            // row name to folder
    std::map<std::string, std::vector<std::string>> Uses; // row name to rows below it
    std::vector<std::string> Problems;
};

TLayerTable ReadTable(const fs::path& file) {
    TLayerTable t;
    std::ifstream in(file);
    // A stream that did not open also ends the loop below at once, so the caller gets an empty
    // table with this one problem.
    if (!in)
        t.Problems.push_back("cannot read " + file.string());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == ' ')
            continue;
        std::istringstream words(line);
        std::string name, folder, use;
        words >> name >> folder;
        if (folder.empty()) {
            t.Problems.push_back("row " + name + " names no folder");
            continue;
        }
        t.Folder[name] = folder;
        // Asking for the entry creates it even when no use follows, so a bottom row such as base
        // has an empty list and is still visited by the loops over Uses.
        auto& uses = t.Uses[name];
        while (words >> use)
            uses.push_back(use);
    }
    // Waits for the whole table, since a row may name one that stands further down.
    for (const auto& [name, uses] : t.Uses)
        for (const auto& u : uses)
            if (!t.Folder.count(u))
                t.Problems.push_back(name + " uses " + u + ", which is no row");
    return t;
}

// The rows a row may reach: the ones it uses and all that those use.
std::set<std::string> Reach(const TLayerTable& t, const std::string& row) {
    // The row itself is not put in at the start, so it turns up here only when its uses lead back
    // to it. With a using b and b using a, Reach of a gives a and b, which is how CheckIncludes
    // finds a loop. A name is queued only on its first insertion, so the walk ends on a loop too.
    std::set<std::string> seen;
    std::vector<std::string> todo = {row};
    while (!todo.empty()) {
        const std::string r = todo.back();
        todo.pop_back();
        const auto it = t.Uses.find(r);
        // A use that is no row has no entry to follow; ReadTable has already reported it.
        if (it == t.Uses.end())
            continue;
        for (const auto& u : it->second)
            if (seen.insert(u).second)
                todo.push_back(u);
    }
    return seen;
}

// A library's row holds only the files of its own folder; a test row, a tool
// or a fuzz folder holds its folders below too.
std::string RowOf(const TLayerTable& t, const std::string& dir) {
    std::string best;
    std::size_t bestLen = 0;
    for (const auto& [name, folder] : t.Folder) {
        const bool exact = dir == folder;
        // The added slash keeps a row for tests/platform from taking in tests/platform2. A folder
        // under src must match exactly, so src/base/sub belongs to no row unless the table lists
        // it.
        const bool below = folder.rfind("src", 0) != 0 && dir.rfind(folder + "/", 0) == 0;
        // The longest folder wins: with rows for tests and tests/platform, the directory
        // tests/platform/data goes to the second, 14 characters against 5.
        if ((exact || below) && folder.size() > bestLen) {
            best = name;
            bestLen = folder.size();
        }
    }
    return best;
}

// Where the compiler finds a quoted include: beside the file, then in the
// include folders of the build.
std::string Resolve(const fs::path& root, const fs::path& file, const std::string& inc) {
    // The file is given relative to the root, and the answer is too. Normalising takes out dot-dot
    // steps, so ../base/b.h in src/left/l.h comes back as src/base/b.h, whose folder RowOf can
    // match.
    const fs::path beside = file.parent_path() / inc;
    if (fs::exists(root / beside))
        return beside.lexically_normal().generic_string();
    for (const char* base : {"src", "tests", "tools"})
        if (fs::exists(root / base / inc))
            return (fs::path(base) / inc).lexically_normal().generic_string();
    return {};
}

// Gathers the problems of the table and then those of the sources in one list; an empty list means
// that the tree keeps to the table. Sources are read line by line as text, without a preprocessor,
// so an include in a branch that is compiled out counts as well.
std::vector<std::string> CheckIncludes(const fs::path& root) {
    TLayerTable t = ReadTable(root / "cmake" / "layers.txt");
    std::vector<std::string> problems = t.Problems;
    for (const auto& [name, uses] : t.Uses)
        if (Reach(t, name).count(name))
            problems.push_back(name + " uses itself through the rows below it");
    // The last quote is escaped because a closing bracket followed by a plain quote would end the
    // raw string early.
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    for (const char* top : {"src", "tools", "tests", "fuzz", "bench"}) {
        // Iterating over a missing directory would throw, and the small trees of the tests below
        // have no tools or bench folder.
        if (!fs::exists(root / top))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const fs::path rel = fs::relative(e.path(), root);
            const std::string dir = rel.parent_path().generic_string();
            const std::string row = RowOf(t, dir);
            if (row.empty()) {
                problems.push_back(rel.generic_string() + ": its folder is in no row");
                continue;
            }
            const std::set<std::string> reach = Reach(t, row);
            std::ifstream in(e.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                std::smatch m;
                if (!std::regex_search(line, m, include))
                    continue;
                const std::string where = rel.generic_string() + ":" + std::to_string(number);
                const std::string target = Resolve(root, rel, m[1]);
                if (target.empty()) {
                    problems.push_back(where + ": \"" + m[1].str() + "\" is no file");
                    continue;
                }
                const std::string to = RowOf(t, fs::path(target).parent_path().generic_string());
                // An include within the row is allowed here, as Reach leaves the row itself out.
                // An empty name, for a target in no row, equals neither the row nor anything
                // reached, so it is reported too.
                if (to != row && !reach.count(to))
                    problems.push_back(where + ": " + row + " includes " + target + " of " +
                                       (to.empty() ? "no row" : to));
            }
        }
    }
    return problems;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v)
        s += l + "\n";
    return s;
}

} // namespace

TEST(IncludeDirection, EveryIncludePointsDown) {
    const auto problems = CheckIncludes(TILLWRT_SOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// The check itself, on a small tree: a planted include up or sideways, a header
// that is no file and a folder outside the table are each found.
TEST(IncludeDirection, FindsIncludesUpAndSideways) {
    TScratchDir tree("layers");
    const auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((tree.Path() / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before CheckIncludes reads it.
        std::ofstream(tree.Path() / rel) << text;
    };
    write("cmake/layers.txt", "# name folder uses\n"
                              "base  src/base\n"
                              "left  src/left  base\n"
                              "right src/right base\n"
                              "top   src/top   left right\n");
    write("src/base/b.h", "#pragma once\n");
    write("src/left/l.h", "#include \"base/b.h\"\n");
    write("src/right/r.h", "#include \"base/b.h\"\n#include \"right/r2.h\"\n");
    write("src/right/r2.h", "");
    // The top row does not list base but reaches it through left and right.
    write("src/top/t.cpp", "#include \"left/l.h\"\n#include \"base/b.h\"\n");
    EXPECT_EQ(Lines(CheckIncludes(tree.Path())), "");

    write("src/base/b.cpp", "#include \"top/t.cpp\"\n");
    write("src/left/l.cpp", "  #  include \"right/r.h\"\n");
    write("src/top/u.cpp", "#include \"top/none.h\"\n");
    write("src/other/o.cpp", "");
    const auto problems = CheckIncludes(tree.Path());
    const std::string all = Lines(problems);
    EXPECT_NE(all.find("src/base/b.cpp:1: base includes src/top/t.cpp of top"), std::string::npos)
        << all;
    EXPECT_NE(all.find("src/left/l.cpp:1: left includes src/right/r.h of right"), std::string::npos)
        << all;
    EXPECT_NE(all.find("src/top/u.cpp:1: \"top/none.h\" is no file"), std::string::npos) << all;
    EXPECT_NE(all.find("src/other/o.cpp: its folder is in no row"), std::string::npos) << all;
    // Four planted mistakes give exactly four problems, so the includes that were right before
    // stay unreported.
    EXPECT_EQ(problems.size(), 4u) << all;
}

// The tree has no sources, so the problems come from the table alone. Rows a and b use each other,
// which puts a among the rows it reaches; d is used by c but has no row of its own.
TEST(IncludeDirection, RefusesATableThatLoops) {
    TScratchDir tree("layers");
    fs::create_directories(tree.Path() / "cmake");
    std::ofstream(tree.Path() / "cmake/layers.txt") << "a src/a b\nb src/b a\nc src/c d\n";
    const std::string all = Lines(CheckIncludes(tree.Path()));
    EXPECT_NE(all.find("a uses itself"), std::string::npos) << all;
    EXPECT_NE(all.find("c uses d, which is no row"), std::string::npos) << all;
}
