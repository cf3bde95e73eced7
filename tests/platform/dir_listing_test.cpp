/*
 * Checks how directories are listed and searched: matching names against masks, reading a
 * directory's entries, and finding a file whatever its letter case. The mask test works on strings
 * alone. The others share a fixture that builds a small tree with two files, a directory and a
 * link to that directory, so the expected entries are known exactly.
 */
#include "platform/paths.h"
#include "support/file_time.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

TEST(WildMatchTest, MasksFitNamesLetterCaseAside) {
    struct TCase {
        const char* Mask;
        const char* Name;
        bool Fits;
    } const cases[] = {
        {"*.RCT", "AT199207.RCT", true},
        {"*.RCT", "at199207.rct", true},
        {"*.rct", "AT199207.RCT", true},
        {"*.RCT", "AT199207.BAK", false},
        {"*.RCT", "RCT", false},
        {"*.RCT", ".RCT", true},
        {"*.RCT", "A.RCT.BAK", false},
        {"AT????07.*", "AT199207.RCT", true},
        {"AT????07.*", "AT19927.RCT", false},
        {"*", "", true},
        {"", "", true},
        {"", "A", false},
        {"*.*", "README", true},
        {"*a*b*c", "xaxbxbxc", true},
        {"*a*b*c", "xaxbxbxcx", false},
        {"a**", "A", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WildMatch(c.Mask, c.Name), c.Fits) << c.Mask << " " << c.Name;
    // A long name against many stars finishes at once.
    EXPECT_FALSE(WildMatch("*a*a*a*a*a*a*a*a*b", std::string(200, 'a')));
}

struct DirListingTest : ::testing::Test {
    // Must stay ahead of Dir, whose initialiser reads it; members are initialised in the order of
    // declaration.
    TScratchDir Scratch{"dir"};
    std::filesystem::path Dir = Scratch.Path();
    void SetUp() override {
        std::filesystem::create_directories(Dir / "SUB");
        std::ofstream(Dir / "AT199207.RCT") << "12345";
        std::ofstream(Dir / "notes.txt") << "";
        std::filesystem::create_directory_symlink(Dir / "SUB", Dir / "LINK");
    }
};

TEST_F(DirListingTest, ReadDirGivesFilesAndDirectories) {
    ASSERT_TRUE(SetFileTime((Dir / "AT199207.RCT").string(), 1992, 3, 7, 14, 5));

    std::vector<TDirEntry> entries;
    ASSERT_TRUE(ReadDir(Dir.string(), entries));
    // A directory gives its entries in no set order. Sorting by byte value puts capitals first, so
    // notes.txt comes last.
    std::sort(entries.begin(), entries.end(),
              [](const TDirEntry& a, const TDirEntry& b) { return a.Name < b.Name; });
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Name, "AT199207.RCT");
    EXPECT_FALSE(entries[0].IsDir);
    EXPECT_EQ(entries[0].Size, 5u);
    EXPECT_EQ(entries[0].Time, (TFileTime{1992, 3, 7, 14, 5}));
    EXPECT_EQ(entries[1].Name, "LINK");
    EXPECT_TRUE(entries[1].IsDir) << "a link to a directory counts as one";
    EXPECT_EQ(entries[2].Name, "SUB");
    EXPECT_TRUE(entries[2].IsDir);
    EXPECT_EQ(entries[3].Name, "notes.txt");

    EXPECT_FALSE(ReadDir((Dir / "missing").string(), entries));
    // The vector held four entries before the call, so a failed read must have emptied it.
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(DirExists(Dir.string()));
    EXPECT_TRUE(DirExists((Dir / "LINK").string()));
    EXPECT_FALSE(DirExists((Dir / "AT199207.RCT").string()));
    EXPECT_FALSE(DirExists(""));
}

TEST_F(DirListingTest, FindFileNoCase) {
    const std::string dir = Dir.string();
    EXPECT_EQ(FindFileNoCase(dir, "at199207.rct"), "AT199207.RCT");
    // The directory may be given with or without its closing slash.
    EXPECT_EQ(FindFileNoCase(dir + "/", "AT199207.RCT"), "AT199207.RCT");
    EXPECT_EQ(FindFileNoCase(dir, "sub"), "") << "directories do not count";
    EXPECT_EQ(FindFileNoCase(dir, "AT199207"), "");
    // Now two names differ only in letter case, which needs a file system that tells them apart.
    std::ofstream(Dir / "at199207.rct") << "";
    EXPECT_EQ(FindFileNoCase(dir, "at199207.rct"), "at199207.rct") << "the exact spelling first";
}

} // namespace
