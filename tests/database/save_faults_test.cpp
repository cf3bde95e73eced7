// A save whose calls fail with each reason a disk gives, and a save that
// loses its power at each step.
#include "database/data_file_scenario.h"
#include "support/fault_file_system.h"
#include "support/power_loss_file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

class SaveFaultTest : public DataFileScenario {
protected:
    std::string Pristine, Earlier, Work, Name, Bak, Temp;
    const std::vector<std::string> EarlierReceipts{"Alpha"};

    void SetUp() override {
        DataFileScenario::SetUp();
        Pristine = Dir + "pristine.RCT";
        OldFile(Pristine);
        // A backup from an earlier save, which a save replaces.
        Earlier = Dir + "earlier.RCT";
        NewFile(Earlier);
        auto f = Open(Earlier);
        Add(*f, "Alpha", "1992/07/01");
        ASSERT_EQ(SaveList(f->File), TSaveResult::Saved);
        f.reset();
        fs::remove(Dir + "earlier.BAK");
        Work = Dir + "work/";
        Name = Work + "AT199207.RCT";
        Bak = Work + "AT199207.BAK";
        Temp = Work + "AT199207.$$$";
    }
    void Prepare() {
        fs::remove_all(Work);
        fs::create_directory(Work);
        fs::copy_file(Pristine, Name);
        fs::copy_file(Earlier, Bak);
    }

    struct TOutcome {
        TSaveResult Result = TSaveResult::Saved;
        std::vector<std::string> Messages;
        bool Modified = false;
        bool Open = false;
        bool Locked = false; // a second opener for changes was refused
    };
    // Adds a receipt to the prepared file and saves it through fs.
    TOutcome SaveThrough(TFileSystem* fileSystem) {
        TOutcome out;
        auto f = Open(Name);
        EXPECT_TRUE(f);
        if (!f)
            return out;
        Add(*f, "Gamma");
        {
            TFileSystemGuard guard(fileSystem);
            out.Result =
                SaveList(f->File, [&](std::string_view m) { out.Messages.emplace_back(m); });
        }
        out.Modified = f->File.Modified;
        out.Open = f->File.FormDataFile != nullptr;
        bool inUse = false;
        out.Locked = !OpenDataFile(Name, stOpen, &inUse) && inUse;
        return out;
    }
    int CountCalls() {
        Prepare();
        TFaultFileSystem counter;
        EXPECT_EQ(SaveThrough(&counter).Result, TSaveResult::Saved);
        return counter.Calls;
    }
};

std::string Joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages)
        all += m + "\n";
    return all;
}

// Each call of a save fails in turn, once and from then on, with each
// reason a disk gives. The user is told why whenever the save did not go
// through; the data file holds the old receipts byte for byte or the new
// ones; the backup is the file as it was once the new one stands; and the
// file open in the window stays locked.
TEST_F(SaveFaultTest, EveryFailureSaysWhyAndKeepsTheDataAndTheLock) {
    const int calls = CountCalls();
    ASSERT_GT(calls, 10);
    const std::string pristine = FileText(Pristine);
    int cases = 0;
    SweepFaults(calls, {EIO, ENOSPC, EROFS, EACCES, EDQUOT}, [&](TFaultFileSystem& faults) {
        ++cases;
        Prepare();
        const TOutcome out = SaveThrough(&faults);
        const auto now = Receipts(Name);
        const auto bak = Receipts(Bak);
        ASSERT_TRUE(now == OldReceipts || now == NewReceipts);
        if (now == OldReceipts) {
            EXPECT_EQ(FileText(Name), pristine);
            EXPECT_NE(out.Result, TSaveResult::Saved);
            EXPECT_TRUE(out.Modified) << "lost data is never reported as saved";
            // The earlier backup, or the new one, or none while it was being made.
            EXPECT_TRUE(bak == EarlierReceipts || bak == OldReceipts || !bak);
        } else {
            EXPECT_EQ(bak, OldReceipts);
        }
        switch (out.Result) {
        case TSaveResult::Saved:
            EXPECT_EQ(Joined(out.Messages), "");
            EXPECT_FALSE(out.Modified);
            break;
        case TSaveResult::NotSaved:
            ASSERT_FALSE(out.Messages.empty());
            EXPECT_THAT(Joined(out.Messages), HasSubstr(std::strerror(faults.Error)));
            if (now == NewReceipts) {
                EXPECT_THAT(Joined(out.Messages),
                            HasSubstr("The disk did not confirm the save. Please save "
                                      "again."));
            }
            break;
        case TSaveResult::Closed:
            EXPECT_THAT(Joined(out.Messages),
                        HasSubstr("Cannot re-open original file.\rThe data was saved"));
            EXPECT_THAT(Joined(out.Messages), HasSubstr(std::strerror(faults.Error)));
            EXPECT_EQ(now, NewReceipts);
            EXPECT_FALSE(out.Modified);
            break;
        }
        EXPECT_EQ(out.Open, out.Result != TSaveResult::Closed);
        if (out.Open) {
            EXPECT_TRUE(out.Locked) << "the window's file must stay locked";
        }
    });
    std::printf("failure sweep: %d cases of %d calls\n", cases, calls);
}

// An interrupted call is made again: a save that a signal cuts short at any
// call goes through as if nothing had happened.
TEST_F(SaveFaultTest, AnInterruptionAtAnyCallIsNoFailure) {
    const int calls = CountCalls();
    SweepFaults(calls, {EINTR}, [&](TFaultFileSystem& faults) {
        Prepare();
        const TOutcome out = SaveThrough(&faults);
        EXPECT_EQ(out.Result, TSaveResult::Saved);
        EXPECT_EQ(Joined(out.Messages), "");
        EXPECT_EQ(Receipts(Name), NewReceipts);
        EXPECT_EQ(Receipts(Bak), OldReceipts);
        EXPECT_TRUE(out.Locked);
    });
}

// The power goes before each call of a save, and once the save is done:
// every write and every change of a name not yet synced is dropped, or
// torn at a byte. The data file then holds the old receipts or the new
// ones, whole; after a save that said it was done, the new ones.
TEST_F(SaveFaultTest, APowerLossAtAnyStepLeavesTheOldOrTheNewReceipts) {
    const int calls = CountCalls();
    int cases = 0;
    for (const unsigned seed : {0u, 1u, 2u, 3u}) {
        for (int target = 1; target <= calls + 1; ++target, ++cases) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", power lost at call " << target);
            Prepare();
            auto f = Open(Name);
            ASSERT_TRUE(f);
            Add(*f, "Gamma");
            TPowerLossFileSystem disk(Work);
            disk.Target = target;
            disk.Seed = seed;
            TSaveResult result;
            {
                TFileSystemGuard guard(&disk);
                result = SaveList(f->File, [](std::string_view) {});
            }
            const bool afterSave = !disk.Lost;
            const TPowerLossFileSystem::TFolder lost = afterSave ? disk.Survivors() : *disk.Lost;
            f.reset();
            TPowerLossFileSystem::Restore(Work, lost);
            const auto now = Receipts(Name);
            ASSERT_TRUE(now == OldReceipts || now == NewReceipts);
            if (afterSave && result == TSaveResult::Saved) {
                EXPECT_EQ(now, NewReceipts) << "a save that said it was done was lost";
            }
        }
    }
    std::printf("power loss sweep: %d cases of %d calls\n", cases, calls);
}

} // namespace
