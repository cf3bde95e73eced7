/*
 * Checks that an output file appears under its name complete or not at all. The text goes to a
 * temporary file beside the target, and Commit puts that in place; a failure on the way must leave
 * the old file as it was. To prove this, one test counts the file system calls of a good run and
 * then repeats the run with a failure at each of them. Others cover links, permissions, devices
 * and named pipes, and the helpers that compare files by inode or by first bytes.
 */
#include "platform/output_file.h"

#include "platform/files.h"
#include "support/fault_file_system.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened. On a named pipe it waits for a writer
// and reads until the writing end is closed.
std::string ReadAll(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class OutputFileTest : public ::testing::Test {
protected:
    TScratchDir Scratch{"out"};
    fs::path Dir = Scratch.Path();

    // A failed ASSERT leaves a test early, perhaps with its own file system still set. That object
    // is local to the test and gone by now, so the pointer to it must not stay.
    void TearDown() override { SetFileSystem(nullptr); }

    // The names the directory holds.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Writes text to name as a command writes its output; whether it was put
    // in place.
    static bool Write(const std::string& name, const std::string& text) {
        // Commit is reached only when the file opened and the whole text was written. Otherwise
        // out is destroyed uncommitted, and the callers check that no temporary file stays behind.
        TOutputFile out;
        const int fd = out.Open(name);
        return fd >= 0 && WriteAll(fd, text.data(), text.size()) && out.Commit();
    }
};

TEST_F(OutputFileTest, AFailureAtAnyCallLeavesTheOldFileOrNoneAndNoTemporaryFile) {
    const std::string name = (Dir / "out.csv").string();
    const std::string text(100000, 'x');
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "replacing a file" : "a new name");
        // Empties the directory and puts back the starting state, so that one failed run does not
        // colour the next.
        auto reset = [&] {
            for (const auto& e : fs::directory_iterator(Dir))
                fs::remove(e.path());
            if (existing)
                std::ofstream(name) << "old";
        };
        reset();
        // A run without faults, whose count of calls sets the range for the loop over targets
        // below. A step added to the writing is thus covered without a change here.
        TFaultFileSystem counter;
        SetFileSystem(&counter);
        ASSERT_TRUE(Write(name, text));
        SetFileSystem(nullptr);
        ASSERT_EQ(ReadAll(name), text);
        ASSERT_GE(counter.Calls, 4); // open, write, sync, rename
        // One mode fails a single call, so the cleaning up after it can work; the other fails that
        // call and the later ones, so the cleaning up fails as well.
        for (auto mode : {TFaultFileSystem::FailOnce, TFaultFileSystem::FailFromThen}) {
            for (int target = 1; target <= counter.Calls; ++target) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " call " << target);
                reset();
                TFaultFileSystem faults;
                faults.Mode = mode;
                faults.Target = target;
                SetFileSystem(&faults);
                const bool written = Write(name, text);
                SetFileSystem(nullptr);
                if (written) {
                    // Only the directory's sync failed, after the rename.
                    EXPECT_EQ(ReadAll(name), text);
                } else if (existing) {
                    EXPECT_EQ(ReadAll(name), "old");
                } else {
                    EXPECT_FALSE(fs::exists(name));
                }
                // An unlink that fails leaves the temporary file; that is the
                // one call whose failure may.
                if (!(mode == TFaultFileSystem::FailFromThen && !written)) {
                    // The expected list holds out.csv once if the file exists and is empty if not,
                    // so a temporary file left over would show as an extra name.
                    EXPECT_EQ(Names(),
                              std::vector<std::string>(fs::exists(name) ? 1 : 0, "out.csv"));
                }
            }
        }
    }
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsPermissionsAndItsLinks) {
    const fs::path file = Dir / "report.txt";
    std::ofstream(file) << "old";
    ::chmod(file.c_str(), 0640);
    fs::create_symlink("report.txt", Dir / "link.txt");
    // Written through the link, the text must land in report.txt. Replacing the name as given
    // would turn the link into an ordinary file.
    ASSERT_TRUE(Write((Dir / "link.txt").string(), "through the link"));
    EXPECT_TRUE(fs::is_symlink(Dir / "link.txt"));
    EXPECT_EQ(ReadAll(file), "through the link");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.txt", "report.txt"}));

    // While one output is being written, another to the same name gets a
    // temporary file of its own.
    TOutputFile first, second;
    ASSERT_GE(first.Open(file.string()), 0);
    ASSERT_GE(second.Open(file.string()), 0);
    EXPECT_NE(first.TemporaryName(), second.TemporaryName());
    // A rename works only within one file system, so the temporary file has to lie in the target's
    // own directory.
    EXPECT_EQ(fs::path(first.TemporaryName()).parent_path(), Dir);
    // Neither output has been committed, so readers still see the old text.
    EXPECT_EQ(ReadAll(file), "through the link");
}

TEST_F(OutputFileTest, ADeviceOrAFifoIsWrittenDirectly) {
    const fs::path fifo = Dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a named pipe waits until the other end is opened too, so reading and writing need a
    // thread each.
    std::thread reader([&] { received = ReadAll(fifo); });
    const bool written = Write(fifo.string(), "to the reader");
    // The thread fills received, so it has to end before the string is looked at.
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(received, "to the reader");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});

    EXPECT_TRUE(Write("/dev/null", "nothing"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    TOutputFile out;
    EXPECT_LT(out.Open(Dir.string()), 0);
    EXPECT_EQ(errno, EISDIR);
}

TEST_F(OutputFileTest, FilesAreFoundByTheirInodeAndByTheirFirstBytes) {
    const std::string a = (Dir / "A.RCT").string();
    std::ofstream(a) << "TWRF and the rest";
    std::ofstream(Dir / "B.RCT") << "TWR";
    fs::create_directory(Dir / "sub");
    // A hard link is a second name for the same inode, while the symbolic link below leads to it
    // by path; both must count as the same file.
    fs::create_hard_link(a, Dir / "hard.RCT");
    fs::create_symlink(a, Dir / "soft.RCT");
    ASSERT_EQ(::mkfifo((Dir / "fifo.RCT").c_str(), 0600), 0);
    struct Case {
        std::string Name;
        // Same is the answer against A.RCT, Begins the answer for the four bytes TWRF.
        bool Same, Begins;
    };
    const Case cases[] = {
        {a, true, true},
        {(Dir / "." / "A.RCT").string(), true, true},
        {(Dir / "sub" / ".." / "A.RCT").string(), true, true},
        {(Dir / "hard.RCT").string(), true, true},
        {(Dir / "soft.RCT").string(), true, true},
        {(Dir / "B.RCT").string(), false, false}, // shorter than the bytes
        {(Dir / "none.RCT").string(), false, false},
        {(Dir / "sub").string(), false, false},
        // Never opened, so no writer is waited for.
        {(Dir / "fifo.RCT").string(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(NamesSameFile(c.Name, a), c.Same);
        EXPECT_EQ(FileBeginsWith(c.Name, "TWRF"), c.Begins);
    }
    // A missing file has no inode to compare, so it is not even the same as itself.
    EXPECT_FALSE(NamesSameFile((Dir / "none.RCT").string(), (Dir / "none.RCT").string()));
}

} // namespace
