/*
 * Checks the handling of file names: splitting and expanding paths, searching a list of
 * directories, and the basic operations on files. Splitting and expanding are tested on strings,
 * with the current directory only read. The tests that touch files run inside a scratch directory
 * made current by their fixture, so relative names land there.
 */
#include "platform/paths.h"
#include "support/guards.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// The directory keeps its closing slash and the extension its dot, so the three parts joined give
// the path back. The last dot of the file name starts the extension: file.tar.gz splits into
// file.tar and .gz. A dot at the start of the name, or in a directory, does not count.
TEST(PathsTest, FSplitGivesDirectoryNameAndExtension) {
    struct TCase {
        const char* Path;
        const char* Dir;
        const char* Name;
        const char* Ext;
    } cases[] = {
        {"/home/acme/AT199207.RCT", "/home/acme/", "AT199207", ".RCT"},
        {"AT199207.RCT", "", "AT199207", ".RCT"},
        {"/data/file", "/data/", "file", ""},
        {"/a.b/file.tar.gz", "/a.b/", "file.tar", ".gz"},
        {"/data/.hidden", "/data/", ".hidden", ""},
        {"/", "/", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const TPathParts p = FSplit(c.Path);
        EXPECT_EQ(p.Dir, c.Dir);
        EXPECT_EQ(p.Name, c.Name);
        EXPECT_EQ(p.Ext, c.Ext);
    }
}

TEST(PathsTest, FExpandResolvesAgainstTheCurrentDirectory) {
    const std::string cwd = GetCurrentDir();
    EXPECT_EQ(FExpand("x.RCT"), cwd + "/x.RCT");
    EXPECT_EQ(FExpand("/a/b/../c/./d.RCT"), "/a/c/d.RCT");
    // Steps above the root stay at the root.
    EXPECT_EQ(FExpand("/../.."), "/");
    EXPECT_EQ(FExpand("/a//b"), "/a/b");
}

// A relative path from another directory than the current one, as the file
// choosers resolve what is typed into them.
TEST(PathsTest, FExpandResolvesAgainstAGivenDirectory) {
    EXPECT_EQ(FExpand("x.RCT", "/data/books/"), "/data/books/x.RCT");
    EXPECT_EQ(FExpand("../x.RCT", "/data/books"), "/data/x.RCT");
    // An absolute path ignores the directory given.
    EXPECT_EQ(FExpand("/etc/x", "/data"), "/etc/x");
    EXPECT_EQ(FExpand("sub/", "/data"), "/data/sub/");
    // An empty path gives the directory back just as it was written, with or without its slash.
    EXPECT_EQ(FExpand("", "/data/books/"), "/data/books/");
    EXPECT_EQ(FExpand("", "/data/books"), "/data/books");
}

struct ScratchDir : ::testing::Test {
    TScratchDir Scratch{"paths"};
    std::filesystem::path Dir = Scratch.Path();
    // Optional, as it can be set only once the directory is ready. Declared after Scratch, it is
    // destroyed first, so the tests step out of the directory before it goes.
    std::optional<TCurrentDir> InDir;
    void SetUp() override {
        std::filesystem::create_directories(Dir / "sub");
        InDir.emplace(Dir);
    }
};

TEST_F(ScratchDir, FileExistsCountsOrdinaryFilesOnly) {
    std::ofstream("plain.RCT") << "x";
    EXPECT_TRUE(FileExists("plain.RCT"));
    EXPECT_FALSE(FileExists("sub"));
    EXPECT_FALSE(FileExists("missing.RCT"));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(ScratchDir, FSearchTriesTheCurrentDirectoryFirst) {
    std::ofstream("sub/TILLWRT.HLP") << "x";
    const std::string sub = (Dir / "sub").string();
    // The file is not yet in the current directory, and the first entry of the list does not
    // exist, so the search goes on to the second.
    EXPECT_EQ(FSearch("TILLWRT.HLP", "/nonexistent:" + sub), sub + "/TILLWRT.HLP");
    std::ofstream("TILLWRT.HLP") << "x";
    // Found in the current directory, the name comes back bare, though the list does not mention
    // that directory.
    EXPECT_EQ(FSearch("TILLWRT.HLP", sub), "TILLWRT.HLP");
    EXPECT_EQ(FSearch("NONE.HLP", sub), "");
}

TEST_F(ScratchDir, DeleteAndRename) {
    std::ofstream("a.RCT") << "x";
    EXPECT_TRUE(RenameFile("a.RCT", "a.BAK"));
    EXPECT_TRUE(FileExists("a.BAK"));
    EXPECT_TRUE(DeleteFile("a.BAK"));
    // The same call again: the file is gone, so deleting it now fails.
    EXPECT_FALSE(DeleteFile("a.BAK"));
    EXPECT_FALSE(RenameFile("a.RCT", "b.RCT"));
}

TEST(PathsTest, ProgramPathIsThisTestProgram) {
    EXPECT_NE(ProgramPath().find("test_platform"), std::string::npos);
}

// A plain name has no slash and is neither empty, a dot nor two dots; a leading dot as in .x is
// allowed.
TEST(PathsTest, PlainFileNamesStayInTheirDirectory) {
    for (const char* ok : {"AT199207.RCT", "Ac199207.RCT", ".x"})
        EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x.RCT", "a/b.RCT", "/etc/passwd"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

} // namespace
