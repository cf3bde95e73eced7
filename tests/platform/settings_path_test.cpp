// Where the settings file is, by TILLWRT_CONFIG, XDG_CONFIG_HOME and HOME;
// making its directories; and reading a small file without being held up
// by anything that is not one.
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/settings_path.h"

#include "support/fault_file_system.h"
#include "support/guards.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>

namespace {

// Tests the lookup of the settings path, the making of directories and the bounded reading of
// files against the process environment and real scratch directories. Where a system call has to
// fail or be counted, a TFaultFileSystem is put in place by a TFileSystemGuard, so where the guard
// is declared decides which calls it sees. Failures are judged by errno as well as by the result.
struct TPathCase {
    const char* Name;
    const char* Config;
    const char* XdgConfigHome;
    const char* Home;
    const char* Expected;
};

TEST(SettingsPath, FollowsTheVariablesInOrder) {
    // A null pointer is an unset variable, "" one that is set but empty. For Config the two
    // differ: null moves on to XdgConfigHome, while "" ends the search with an empty path. For
    // XdgConfigHome null, "" and a relative value all fall back to Home.
    const TPathCase cases[] = {
        {"TILLWRT_CONFIG wins", "/etc/till.conf", "/x", "/home/ann", "/etc/till.conf"},
        {"TILLWRT_CONFIG as is, even relative", "till.conf", "/x", "/home/ann", "till.conf"},
        {"TILLWRT_CONFIG empty turns it off", "", "/x", "/home/ann", ""},
        {"XDG_CONFIG_HOME", nullptr, "/x/conf", "/home/ann", "/x/conf/tillwrt/settings"},
        {"its trailing slash", nullptr, "/x/conf/", "/home/ann", "/x/conf/tillwrt/settings"},
        {"XDG_CONFIG_HOME empty", nullptr, "", "/home/ann", "/home/ann/.config/tillwrt/settings"},
        {"XDG_CONFIG_HOME relative", nullptr, "conf", "/home/ann",
         "/home/ann/.config/tillwrt/settings"},
        {"XDG_CONFIG_HOME unset", nullptr, nullptr, "/home/ann/",
         "/home/ann/.config/tillwrt/settings"},
        {"no HOME", nullptr, nullptr, nullptr, ""},
        {"a relative HOME", nullptr, "", "ann", ""},
    };
    for (const TPathCase& c : cases)
        EXPECT_EQ(SettingsPath(c.Config, c.XdgConfigHome, c.Home), c.Expected) << c.Name;
}

TEST(SettingsPath, ReadsTheEnvironment) {
    // A TILLWRT_CONFIG from the shell that runs the tests would win over XDG_CONFIG_HOME, so it is
    // cleared first.
    TEnvVar config("TILLWRT_CONFIG", nullptr);
    TEnvVar xdg("XDG_CONFIG_HOME", "/x/conf");
    TEnvVar home("HOME", "/home/ann");
    EXPECT_EQ(SettingsPath(), "/x/conf/tillwrt/settings");
    config.Set("");
    EXPECT_EQ(SettingsPath(), "");
    config.Set("conf/till.conf");
    // The overload with arguments hands back a relative path as it is; this one puts the current
    // directory in front.
    EXPECT_EQ(SettingsPath(), GetCurrentDir() + "/conf/till.conf") << "fixed at the start";
}

struct MakeDirsTest : ::testing::Test {
    TScratchDir Scratch{"dirs"};

    static mode_t Mode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        // Drops the file type bits but keeps setuid, setgid and sticky, so a stray one of these
        // fails the comparison too.
        return st.st_mode & 07777;
    }
};

TEST_F(MakeDirsTest, MakesOnlyTheMissingPartsPrivate) {
    ::chmod(Scratch.Path().c_str(), 0755);
    const std::string deep = Scratch / "a/b/c";
    ASSERT_TRUE(MakeDirs(deep + "/", 0700));
    EXPECT_EQ(Mode(Scratch / "a"), 0700u);
    EXPECT_EQ(Mode(deep), 0700u);
    EXPECT_EQ(Mode(Scratch.Path().string()), 0755u) << "an existing parent keeps its mode";

    // Once there, nothing is made again.
    TFaultFileSystem count;
    TFileSystemGuard guard(&count);
    EXPECT_TRUE(MakeDirs(deep, 0700));
    EXPECT_EQ(count.Calls, 1) << "one look, no mkdir";
}

TEST_F(MakeDirsTest, AFileInTheWayOrAFailedMkdirIsAnError) {
    std::ofstream(Scratch / "file") << "x";
    errno = 0;
    EXPECT_FALSE(MakeDirs(Scratch / "file/sub", 0700));
    EXPECT_EQ(errno, ENOTDIR);
    // Here the path itself exists, so finding something there is not enough: it has to be a
    // directory.
    EXPECT_FALSE(MakeDirs(Scratch / "file", 0700));
    EXPECT_EQ(errno, ENOTDIR);

    TFaultFileSystem faults;
    faults.Mode = TFaultFileSystem::FailFromThen;
    faults.Target = 1;
    faults.Error = EACCES;
    {
        TFileSystemGuard guard(&faults);
        EXPECT_FALSE(MakeDirs(Scratch / "new/sub", 0700));
        EXPECT_EQ(errno, EACCES);
    }
    // The guard's block has ended, so this look runs without the injected faults.
    EXPECT_FALSE(DirExists(Scratch / "new"));
}

struct ReadSmallFileTest : ::testing::Test {
    TScratchDir Scratch{"small"};
};

TEST_F(ReadSmallFileTest, ReadsAWholeFileUpToTheLimit) {
    std::ofstream(Scratch / "f") << "12345";
    // The old text shows that reading replaces the string and does not append.
    std::string text = "old";
    ASSERT_TRUE(ReadSmallFile(Scratch / "f", 5, text));
    EXPECT_EQ(text, "12345");
    // The limit is inclusive: five bytes fit 5 but not 4, and no cut-off "1234" is left behind.
    EXPECT_FALSE(ReadSmallFile(Scratch / "f", 4, text));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(text, "");
}

TEST_F(ReadSmallFileTest, NamesWhyItCannot) {
    ASSERT_EQ(::mkfifo((Scratch / "fifo").c_str(), 0600), 0);
    ::mkdir((Scratch / "dir").c_str(), 0700);
    const struct {
        // Owns its text, since a pointer into a temporary path would dangle once the table is
        // built.
        std::string Name;
        int Error;
    } cases[] = {
        {Scratch / "missing", ENOENT},
        {Scratch / "dir", EISDIR},
        {Scratch / "fifo", EINVAL}, // without a writer: opened, never waited on
        {"/dev/zero", EINVAL},
    };
    for (const auto& c : cases) {
        std::string text;
        // Keeps an errno left by the previous case from passing for this one.
        errno = 0;
        EXPECT_FALSE(ReadSmallFile(c.Name, 100, text)) << c.Name;
        EXPECT_EQ(errno, c.Error) << c.Name;
    }

    std::ofstream(Scratch / "f") << "text";
    TFaultFileSystem faults;
    faults.Mode = TFaultFileSystem::FailOnce;
    faults.Target = 3; // open, fstat, read
    TFileSystemGuard guard(&faults);
    std::string text;
    EXPECT_FALSE(ReadSmallFile(Scratch / "f", 100, text));
    EXPECT_EQ(errno, EIO);
}

} // namespace
