// A save while others touch the data file: a second program that wants it,
// names planted beside it, a data file that is a link, a private file.
#include "database/data_file_scenario.h"
#include "support/fault_file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

class SaveSharingTest : public DataFileScenario {
protected:
    std::string Name, Bak, Temp;
    std::vector<std::string> Messages;

    void SetUp() override {
        DataFileScenario::SetUp();
        Name = Dir + "AT199207.RCT";
        Bak = Dir + "AT199207.BAK";
        Temp = Dir + "AT199207.$$$";
    }
    TSaveResult SaveNoting(TListFile& file) {
        Messages.clear();
        return SaveList(file, [&](std::string_view m) { Messages.emplace_back(m); });
    }
    static mode_t ModeOf(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::lstat(name.c_str(), &st), 0) << name;
        return st.st_mode & 07777;
    }
};

// At every step of a save a second program tries to open the file for
// changes: it is always refused, so that it cannot write the same
// temporary file or replace the file with data that lacks this save's; a
// reader sees the old receipts or the new ones, whole.
TEST_F(SaveSharingTest, ASecondWriterIsRefusedAtEveryStepOfASave) {
    OldFile(Name);
    auto f = Open(Name);
    ASSERT_TRUE(f);
    Add(*f, "Gamma");
    TFaultFileSystem held;
    int steps = 0;
    held.Before = [&](int call, const char* name) {
        SCOPED_TRACE(testing::Message() << "held at call " << call << " (" << name << ")");
        ++steps;
        TDataFileOpening how;
        std::unique_ptr<TResourceFile> second = OpenDataFile(Name, stOpen, &how);
        EXPECT_FALSE(second);
        EXPECT_TRUE(how.InUse);
        const auto seen = Receipts(Name);
        EXPECT_TRUE(seen == OldReceipts || seen == NewReceipts);
    };
    {
        TFileSystemGuard guard(&held);
        ASSERT_EQ(SaveNoting(f->File), TSaveResult::Saved);
    }
    EXPECT_GT(steps, 10);
    EXPECT_EQ(Receipts(Name), NewReceipts);
    bool inUse = false;
    EXPECT_FALSE(OpenDataFile(Name, stOpen, &inUse));
    EXPECT_TRUE(inUse) << "the file the save put in place is locked";
    f.reset();
    EXPECT_TRUE(OpenDataFile(Name, stOpen));
}

// A second writer opens the file just before a save replaces it, and takes
// its lock just after the save let the old file go: its lock is then on the
// backup. It sees that the name holds another file now, starts again, and
// is refused.
TEST_F(SaveSharingTest, AWriterWhoseLockLandsOnAReplacedFileStartsAgain) {
    OldFile(Name);
    auto f = Open(Name);
    ASSERT_TRUE(f);
    Add(*f, "Gamma");
    struct TSaveBeforeLock : TFileSystem {
        std::function<void()> Between;
        int Lock(int fd, int operation) override {
            if (Between) {
                const auto between = std::move(Between);
                Between = nullptr;
                TFileSystem* self = SetFileSystem(nullptr);
                between();
                SetFileSystem(self);
            }
            return TFileSystem::Lock(fd, operation);
        }
    } opener;
    opener.Between = [&] { EXPECT_EQ(SaveNoting(f->File), TSaveResult::Saved); };
    TDataFileOpening how;
    {
        TFileSystemGuard guard(&opener);
        EXPECT_FALSE(OpenDataFile(Name, stOpen, &how));
    }
    EXPECT_TRUE(how.InUse);
    EXPECT_EQ(Receipts(Name), NewReceipts);
}

// Whatever stands under the temporary or the backup name is a leftover or
// was planted there: a link is removed, never written through; a folder
// stops the save and says why.
TEST_F(SaveSharingTest, PlantedNamesBesideTheFileAreNeverWrittenThrough) {
    const std::string victim = Dir + "victim.txt";
    const struct {
        const char* Case;
        std::function<void()> Plant;
        TSaveResult Result;
        std::string Message;
    } cases[] = {
        {"temporary a link", [&] { fs::create_symlink(victim, Temp); }, TSaveResult::Saved, ""},
        {"temporary a dangling link", [&] { fs::create_symlink(Dir + "nowhere", Temp); },
         TSaveResult::Saved, ""},
        {"temporary a folder", [&] { fs::create_directory(Temp); }, TSaveResult::NotSaved,
         "Cannot create file. Data not saved.\rIs a directory"},
        {"temporary a leftover", [&] { std::ofstream(Temp) << "half a save"; }, TSaveResult::Saved,
         ""},
        {"backup a link", [&] { fs::create_symlink(victim, Bak); }, TSaveResult::Saved, ""},
        {"backup a folder", [&] { fs::create_directory(Bak); }, TSaveResult::NotSaved,
         "Cannot create .BAK file. Data not saved.\rIs a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        fs::remove_all(Temp);
        fs::remove_all(Bak);
        fs::remove(Name);
        OldFile(Name);
        { std::ofstream(victim) << "victim"; }
        c.Plant();
        auto f = Open(Name);
        ASSERT_TRUE(f);
        Add(*f, "Gamma");
        EXPECT_EQ(SaveNoting(f->File), c.Result);
        EXPECT_EQ(Messages, c.Message.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.Message});
        EXPECT_EQ(FileText(victim), "victim");
        EXPECT_FALSE(fs::exists(Dir + "nowhere"));
        if (c.Result == TSaveResult::Saved) {
            EXPECT_EQ(Receipts(Name), NewReceipts);
            EXPECT_FALSE(fs::is_symlink(Bak));
            EXPECT_EQ(Receipts(Bak), OldReceipts);
            EXPECT_FALSE(fs::exists(fs::symlink_status(Temp)));
        } else {
            EXPECT_EQ(Receipts(Name), OldReceipts);
            EXPECT_TRUE(f->File.Modified);
        }
    }
}

// A data file that is a link is saved through it: the link stays a link,
// its target holds the new receipts, and the backup and the temporary file
// lie beside the target.
TEST_F(SaveSharingTest, ALinkedDataFileStaysALink) {
    fs::create_directory(Dir + "books");
    fs::create_directory(Dir + "desk");
    const std::string target = Dir + "books/AT199207.RCT";
    OldFile(target);
    const std::string link = Dir + "desk/AT199207.RCT";
    fs::create_symlink("../books/AT199207.RCT", link);
    auto f = Open(link);
    ASSERT_TRUE(f);
    for (const char* name : {"Gamma", "Delta"}) {
        Add(*f, name);
        ASSERT_EQ(SaveNoting(f->File), TSaveResult::Saved) << name;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), "../books/AT199207.RCT");
    }
    EXPECT_EQ(Receipts(target), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(Receipts(Dir + "books/AT199207.BAK"), NewReceipts);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dir + "desk/AT199207.BAK")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dir + "desk/AT199207.$$$")));
    bool inUse = false;
    EXPECT_FALSE(OpenDataFile(target, stOpen, &inUse));
    EXPECT_TRUE(inUse) << "the target is the locked file";
}

// A file system without second names for a file: the backup is a copy.
struct TNoLinks : TFileSystem {
    int Link(const std::string&, const std::string&) override {
        errno = EPERM;
        return -1;
    }
};

// The new file and the backup keep the file's mode, whether the backup is
// a second name or a copy: a private file stays private.
TEST_F(SaveSharingTest, ASaveKeepsTheFilesMode) {
    for (const bool copied : {false, true}) {
        for (const mode_t mode : {0600, 0640, 0664, 0400}) {
            SCOPED_TRACE(testing::Message() << std::oct << mode << (copied ? " copied" : ""));
            fs::remove(Name);
            fs::remove(Bak);
            OldFile(Name);
            ASSERT_EQ(::chmod(Name.c_str(), mode), 0);
            auto f = Open(Name);
            ASSERT_TRUE(f);
            Add(*f, "Gamma");
            TNoLinks noLinks;
            {
                TFileSystemGuard guard(copied ? &noLinks : nullptr);
                ASSERT_EQ(SaveNoting(f->File), TSaveResult::Saved);
            }
            EXPECT_EQ(ModeOf(Name), mode);
            EXPECT_EQ(ModeOf(Bak), mode);
            EXPECT_EQ(Receipts(Bak), OldReceipts);
        }
    }
}

// The data file's name was given to something else during the session (a
// folder, another file): the save replaces nothing and says where the new
// data waits.
TEST_F(SaveSharingTest, ANameTakenByAnotherFileKeepsTheNewDataInTheTemporaryFile) {
    const struct {
        const char* Case;
        std::function<void()> Replace;
        std::string Why;
    } cases[] = {
        {"a folder",
         [&] {
             fs::rename(Name, Dir + "moved.RCT");
             fs::create_directory(Name);
         },
         Name + " is no longer the file that was opened"},
        {"another file",
         [&] {
             fs::rename(Name, Dir + "moved.RCT");
             std::ofstream(Name) << "another file";
         },
         Name + " is no longer the file that was opened"},
        {"nothing", [&] { fs::rename(Name, Dir + "moved.RCT"); },
         Name + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        fs::remove_all(Name);
        fs::remove(Temp);
        OldFile(Name);
        auto f = Open(Name);
        ASSERT_TRUE(f);
        Add(*f, "Gamma");
        c.Replace();
        const std::string replaced = fs::is_regular_file(Name) ? FileText(Name) : "";
        EXPECT_EQ(SaveNoting(f->File), TSaveResult::NotSaved);
        EXPECT_EQ(Messages,
                  std::vector<std::string>{"Cannot replace original file. Data not "
                                           "saved.\r" +
                                           c.Why + "; the new data is kept in " + Temp + "."});
        EXPECT_EQ(Receipts(Temp), NewReceipts);
        EXPECT_TRUE(f->File.Modified);
        EXPECT_TRUE(f->File.FormDataFile);
        EXPECT_EQ(fs::is_regular_file(Name) ? FileText(Name) : "", replaced);
        EXPECT_EQ(Receipts(Dir + "moved.RCT"), OldReceipts);
        fs::remove(Dir + "moved.RCT");
    }
}

// A name that is no regular file is refused at once: a pipe would hold the
// opening until someone wrote to it.
TEST_F(SaveSharingTest, APipeOrAFolderIsNoDataFile) {
    ASSERT_EQ(::mkfifo(Name.c_str(), 0600), 0);
    fs::create_directory(Dir + "folder.RCT");
    for (const std::string& name : {Name, Dir + "folder.RCT", std::string("/dev/null")}) {
        for (const std::uint16_t mode : {stOpen, stOpenRead}) {
            SCOPED_TRACE(name);
            TDataFileOpening how;
            EXPECT_FALSE(OpenDataFile(name, mode, &how));
            EXPECT_TRUE(how.NotAFile);
            EXPECT_FALSE(how.InUse);
        }
    }
}

// A file system that keeps no locks: the file opens for changes all the
// same, and the caller is told that others cannot be kept out.
struct TNoLocks : TFileSystem {
    int Lock(int, int) override {
        errno = ENOLCK;
        return -1;
    }
};

TEST_F(SaveSharingTest, AFileSystemWithoutLocksOpensForChangesAndSaves) {
    OldFile(Name);
    TNoLocks noLocks;
    TFileSystemGuard guard(&noLocks);
    TDataFileOpening how;
    std::unique_ptr<TResourceFile> file = OpenDataFile(Name, stOpen, &how);
    ASSERT_TRUE(file);
    EXPECT_TRUE(how.Unlocked);
    EXPECT_FALSE(how.InUse);
    EXPECT_EQ(how.Error, ENOLCK);
    file.reset();
    auto f = Open(Name);
    ASSERT_TRUE(f);
    Add(*f, "Gamma");
    EXPECT_EQ(SaveNoting(f->File), TSaveResult::Saved);
    EXPECT_EQ(Messages, std::vector<std::string>{});
    EXPECT_EQ(Receipts(Name), NewReceipts);
}

} // namespace
