/*
 * Takes data files through creation, opening, saving, backup and locking on real files in a
 * scratch directory, and reads them back to check the outcome. The usual path writes an old file,
 * opens it as a list window would, adds receipts, saves, and compares the data file, its .BAK, the
 * Modified flag and the messages shown. Some tests put their own TFileSystem in force around the
 * save, to watch its writes or to make a chosen call fail or end the process. The date, the
 * business name and the file system in force are shared state, so when they are set relative to
 * Open and Save matters.
 */
#include "database/data_file_scenario.h"
#include "support/fault_file_system.h"

#include "database/data_collection.h"
#include "database/form.h"
#include "database/receipt.h"
#include "database/register_database.h"
#include "fields/register_fields.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "streams/buf_stream.h"
#include "streams/memory.h"
#include "streams/memory_stream.h"
#include "streams/resource_file.h"
#include "support/dialog_scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

class DataFileTest : public DataFileScenario {};

TEST_F(DataFileTest, NewFileHoldsTheFormAndAnEmptyCollectionInTheirLayouts) {
    const std::string name = Dir + "AT199207.RCT";
    NewFile(name, "Acme Tools");
    // NewFile passes 1992, 7 and the business name as arguments; writing the file must also leave
    // them in these globals.
    EXPECT_EQ(FFYear, 1992);
    EXPECT_EQ(FFMnth, 7);
    EXPECT_EQ(FBusinessName, "Acme Tools");

    std::unique_ptr<TResourceFile> file = OpenDataFile(name, stOpenRead);
    ASSERT_TRUE(file);
    std::unique_ptr<TObject> form(file->Get(FormDialogKey));
    ASSERT_TRUE(dynamic_cast<TForm*>(form.get()));
    // The stored form is the one built for the new file, control for
    // control (the form's own tests type into one loaded back).
    std::unique_ptr<TForm> built(MakeForm());
    // Streaming both forms and comparing the bytes covers everything a form stores, without a list
    // of controls to keep up to date here.
    TMemoryStream fromFile, fresh;
    fromFile.Put(form.get());
    fresh.Put(built.get());
    EXPECT_EQ(fromFile.Data(), fresh.Data());
    // The object from Get belongs to the caller: obj frees it, and c only borrows it for the
    // checks.
    std::unique_ptr<TObject> obj(file->Get(FormDataKey));
    auto* c = dynamic_cast<TDataCollection*>(obj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Count, 0);
    EXPECT_TRUE(c->Duplicates);

    // The collection as the container holds it: type number, item size,
    // count, limit, delta, no records, duplicates, key type, the name, the
    // second key's offset, the fiscal year and month.
    const std::string expected("\x42\x27"
                               "\x70\x00"
                               "\x00\x00"
                               "\xE8\x03"
                               "\xE8\x03"
                               "\x01"
                               "\x00"
                               "\x0A"
                               "Acme Tools"
                               "\x0B\x00"
                               "\xC8\x07"
                               "\x07\x00",
                               29);
    // The explicit length of 29 keeps the zero bytes, at the first of which a plain C string would
    // end. Two-byte numbers have the low byte first: C8 07 is 0x07C8, or 1992. The name stands in
    // a literal of its own because its leading A and c would otherwise be read as further digits
    // of \x0A.
    EXPECT_NE(FileText(name).find(expected), std::string::npos);
}

TEST_F(DataFileTest, SaveKeepsTheFormerVersionAsBackup) {
    const std::string name = Dir + "AT199207.RCT";
    OldFile(name);
    auto f = Open(name);
    Add(*f, "Gamma");
    std::set<std::string> seen;
    EXPECT_EQ(Save(f->File, seen), TSaveResult::Saved);
    // Save notes only the texts listed in SaveMessages, so an empty set means that none of those
    // was on screen when a box was answered.
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(f->File.Modified);
    ASSERT_TRUE(f->File.FormDataFile);
    EXPECT_EQ(Receipts(name), NewReceipts);
    EXPECT_EQ(Receipts(Dir + "AT199207.BAK"), OldReceipts);
    EXPECT_FALSE(fs::exists(Dir + "AT199207.$$$"));

    // A second save keeps the first save's data as the backup.
    Add(*f, "Delta");
    EXPECT_EQ(Save(f->File, seen), TSaveResult::Saved);
    EXPECT_EQ(Receipts(Dir + "AT199207.BAK"), NewReceipts);
    // The open collection carries on across saves: Alpha, Beta and Gamma from the first, then
    // Delta, make 4.
    EXPECT_EQ(Receipts(name)->size(), 4u);
}

TEST_F(DataFileTest, SavingShowsItsMessageWhileItWrites) {
    const std::string name = Dir + "AT199207.RCT";
    OldFile(name);
    auto f = Open(name);
    Add(*f, "Gamma");
    // Looks at the screen just before each write is passed on to the real file system, the one
    // moment when the message has to be visible.
    struct TWatch : TFileSystem {
        std::function<void()> OnWrite;
        ssize_t Write(int fd, const void* buf, std::size_t count) override {
            OnWrite();
            return TFileSystem::Write(fd, buf, count);
        }
    } watch;
    bool shown = false;
    // Once true, shown stays true, so a single write under the message is enough. The hook must be
    // set before the guard puts watch in force, since calling an empty std::function throws.
    watch.OnWrite = [&] {
        const std::string words = ScreenWords(Screen);
        shown = shown || (words.find("Message") != std::string::npos &&
                          words.find("Saving ...") != std::string::npos);
    };
    // The count is compared again after the save, to prove that the message window was taken off
    // the desktop.
    const std::size_t views = Desktop->Subviews().size();
    std::set<std::string> seen;
    {
        TFileSystemGuard guard(&watch);
        EXPECT_EQ(Save(f->File, seen), TSaveResult::Saved);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(Desktop->Subviews().size(), views);
}

TEST_F(DataFileTest, NothingModifiedWritesNothing) {
    const std::string name = Dir + "AT199207.RCT";
    OldFile(name);
    const std::string before = FileText(name);
    auto f = Open(name);
    std::set<std::string> seen;
    EXPECT_EQ(Save(f->File, seen), TSaveResult::Saved);
    EXPECT_EQ(FileText(name), before);
    // OldFile removes any .BAK left by its own save, so one found here could only come from the
    // save under test.
    EXPECT_FALSE(fs::exists(Dir + "AT199207.BAK"));
}

TEST_F(DataFileTest, AnEmptiedCollectionIsWritten) {
    const std::string name = Dir + "AT199207.RCT";
    OldFile(name);
    auto f = Open(name);
    f->Collection->FreeAll();
    // The collection is emptied directly, not through Add, so the flag has to be set by hand;
    // without it the save would write nothing.
    f->File.Modified = true;
    std::set<std::string> seen;
    EXPECT_EQ(Save(f->File, seen), TSaveResult::Saved);
    // Receipts gives an optional, so this asks for a list that was read and is empty, which is not
    // the same as no list.
    EXPECT_EQ(Receipts(name), std::vector<std::string>{});
    EXPECT_EQ(Receipts(Dir + "AT199207.BAK"), OldReceipts);
}

TEST_F(DataFileTest, AReadOnlyBackupStopsTheSave) {
    const std::string name = Dir + "AT199207.RCT";
    OldFile(name);
    const std::string bak = Dir + "AT199207.BAK";
    { std::ofstream(bak) << "old backup"; }
    ::chmod(bak.c_str(), 0444);
    auto f = Open(name);
    Add(*f, "Gamma");
    std::set<std::string> seen;
    // rename() needs write permission on the directory only and would replace a 0444 file. The
    // test pins that the save refuses such a backup all the same, with the original still open and
    // in place so that the user can try again.
    EXPECT_EQ(Save(f->File, seen), TSaveResult::NotSaved);
    EXPECT_EQ(seen, std::set<std::string>{"Cannot create .BAK file. Data not saved."});
    EXPECT_TRUE(f->File.Modified);
    EXPECT_TRUE(f->File.FormDataFile);
    EXPECT_EQ(Receipts(name), OldReceipts);
    EXPECT_EQ(FileText(bak), "old backup");
    // The new data waits in the temporary file.
    EXPECT_EQ(Receipts(Dir + "AT199207.$$$"), NewReceipts);
}

TEST_F(DataFileTest, BackupAndTemporaryReplaceAnyExtension) {
    const std::string name = Dir + "books.dat";
    OldFile(name);
    auto f = Open(name);
    Add(*f, "Gamma");
    std::set<std::string> seen;
    EXPECT_EQ(Save(f->File, seen), TSaveResult::Saved);
    // The extension is replaced, not added to: books.dat gives books.BAK, not books.dat.BAK.
    EXPECT_EQ(Receipts(Dir + "books.BAK"), OldReceipts);
    EXPECT_EQ(Receipts(name), NewReceipts);
}

TEST_F(DataFileTest, FailuresBeforeWritingLeaveEverything) {
    const std::string name = Dir + "AT199207.RCT";
    OldFile(name);
    std::set<std::string> seen;
    {
        // The temporary name is taken by a directory.
        fs::create_directory(Dir + "AT199207.$$$");
        auto f = Open(name);
        Add(*f, "Gamma");
        EXPECT_EQ(Save(f->File, seen), TSaveResult::NotSaved);
        EXPECT_EQ(seen, std::set<std::string>{"Cannot create file. Data not saved."});
        EXPECT_TRUE(f->File.Modified);
        fs::remove(Dir + "AT199207.$$$");
    }
    {
        // A data file without its form.
        const std::string bare = Dir + "bare.RCT";
        {
            // Copies only the collection into the new container, leaving out the form. The inner
            // block closes both files before bare.RCT is opened again; out is declared last and so
            // goes first, while the collection it was given still exists.
            auto f = Open(name);
            TResourceFile out(std::make_unique<TBufStream>(bare, stCreate, 1024));
            out.Put(f->Collection.get(), FormDataKey);
        }
        auto f = Open(bare);
        ASSERT_TRUE(f);
        Add(*f, "Gamma");
        // Save only adds to the set, so the message from the first block would still be in it.
        seen.clear();
        EXPECT_EQ(Save(f->File, seen), TSaveResult::NotSaved);
        EXPECT_EQ(seen, std::set<std::string>{"Cannot find original file. Data not saved."});
        EXPECT_FALSE(fs::exists(Dir + "bare.$$$"));
    }
    EXPECT_EQ(Receipts(name), OldReceipts);
}

TEST_F(DataFileTest, FormsAreRebuiltDuringTheFirstElevenMonthsOf1992) {
    struct {
        std::uint16_t Year, Month;
        bool Replace;
    } const cases[] = {{1992, 1, true},  {1992, 11, true}, {1992, 12, false},
                       {1991, 6, false}, {1993, 3, false}, {2026, 12, false}};
    // November and December 1992 mark the edge of the period. June 1991 and March 1993 have a
    // month that would fit, so they show that the year counts too.
    for (const auto& c : cases) {
        Today.Set(c.Year, c.Month, 1);
        EXPECT_EQ(ReplaceOldForm(), c.Replace) << c.Year << "/" << c.Month;
    }

    // While it holds, a save stores a form built for the business now in
    // force; otherwise the stored form stays.
    const std::string name = Dir + "AT199207.RCT";
    // OldFile saves as well, so the date must already lie outside the period for the Acme Tools
    // form to stay in the file.
    Today.Set(2026, 12, 23);
    OldFile(name);
    auto title = [&] {
        std::unique_ptr<TResourceFile> file = OpenDataFile(name, stOpenRead);
        std::unique_ptr<TObject> form(file->Get(FormDialogKey));
        return dynamic_cast<TForm*>(form.get())->Title;
    };
    FBusinessName = "Zenith";
    auto f = Open(name);
    Add(*f, "Gamma");
    std::set<std::string> seen;
    ASSERT_EQ(Save(f->File, seen), TSaveResult::Saved);
    EXPECT_EQ(title(), "Acme Tools Receipt Record");
    // The same open file is saved under both dates, so the choice of form has to be made at each
    // save and not once when the file is opened.
    Today.Set(1992, 3, 1);
    Add(*f, "Delta");
    ASSERT_EQ(Save(f->File, seen), TSaveResult::Saved);
    EXPECT_EQ(title(), "Zenith Receipt Record");
}

TEST_F(DataFileTest, AFileOpenForChangesIsLockedUntilItCloses) {
    const std::string name = Dir + "AT199207.RCT";
    OldFile(name);
    auto f = Open(name);
    ASSERT_TRUE(f);
    // Exactly one of opened and inUse must be true, so a refusal for some other reason fails the
    // test. A successful open is closed again at the end of its statement. Both opens come from
    // one process, so a lock owned by the process, like that of fcntl's F_SETLK, would not refuse
    // the second.
    const auto secondOpen = [&] {
        bool inUse = false;
        const bool opened = OpenDataFile(name, stOpen, &inUse) != nullptr;
        EXPECT_NE(opened, inUse);
        return opened;
    };
    EXPECT_FALSE(secondOpen());
    // Readers need no lock: the file is whole at every moment.
    EXPECT_EQ(Receipts(name), OldReceipts);
    // The file a save puts in place is locked again.
    Add(*f, "Gamma");
    // A lock belongs to the open file, not to its name, so the lock on the former file does not
    // cover the one that takes its place.
    ASSERT_EQ(SaveList(f->File), TSaveResult::Saved);
    EXPECT_FALSE(secondOpen());
    f.reset();
    EXPECT_TRUE(secondOpen());
}

TEST_F(DataFileTest, DamagedOrMissingFilesDoNotOpen) {
    EXPECT_FALSE(OpenDataFile(Dir + "none.RCT", stOpen));
    { std::ofstream(Dir + "junk.RCT") << "this is not a data file at all"; }
    EXPECT_FALSE(OpenDataFile(Dir + "junk.RCT", stOpen));
    // An empty file is refused and left as it was, not made a container.
    { std::ofstream(Dir + "empty.RCT"); }
    EXPECT_FALSE(OpenDataFile(Dir + "empty.RCT", stOpen));
    EXPECT_EQ(fs::file_size(Dir + "empty.RCT"), 0u);
}

// Every call of a save that changes files fails in turn, once and from then
// on; and the save stops dead at every call. Afterwards the data file opens
// with the old or the new receipts, whole, and the user was told whenever
// the save did not succeed.
TEST_F(DataFileTest, FaultSweep) {
    const std::string pristine = Dir + "pristine.RCT";
    OldFile(pristine);
    const std::string work = Dir + "work/";
    const std::string name = work + "AT199207.RCT";
    const std::string bak = work + "AT199207.BAK";

    // Clears the whole work directory, so that a temporary file left by one case cannot affect the
    // next. The pristine file lies outside it and survives.
    auto prepare = [&] {
        fs::remove_all(work);
        fs::create_directory(work);
        fs::copy_file(pristine, name);
        // A backup from an earlier save, which this one replaces.
        fs::copy_file(pristine, bak);
    };

    TFaultFileSystem counter;
    int calls = 0;
    int allCalls = 0;
    {
        prepare();
        auto f = Open(name);
        Add(*f, "Gamma");
        // The guard comes after Open and Add, so call 1 is the first call of the save itself. The
        // sweeps below keep this order, or their targets would not match the counts.
        TFileSystemGuard guard(&counter);
        std::set<std::string> seen;
        ASSERT_EQ(Save(f->File, seen), TSaveResult::Saved);
        calls = counter.Calls;
    }
    // Close is not among the calls that fail; a second run counts every call,
    // for stopping dead.
    {
        prepare();
        auto f = Open(name);
        Add(*f, "Gamma");
        TFaultFileSystem all;
        all.Mode = TFaultFileSystem::StopDead;
        // A target far beyond the number of calls a save makes lets this run reach its end.
        all.Target = 1 << 30;
        TFileSystemGuard guard(&all);
        std::set<std::string> seen;
        ASSERT_EQ(Save(f->File, seen), TSaveResult::Saved);
        allCalls = all.AllCalls;
    }
    // Without enough counted calls the loops below would pass while testing next to nothing.
    ASSERT_GT(calls, 5);

    int cases = 0;
    // FailOnce lets the save's recovery steps work after the failure; FailFromThen makes them fail
    // as well.
    for (auto mode : {TFaultFileSystem::FailOnce, TFaultFileSystem::FailFromThen}) {
        for (int target = 1; target <= calls; ++target, ++cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " call " << target);
            prepare();
            auto f = Open(name);
            ASSERT_TRUE(f);
            Add(*f, "Gamma");
            TFaultFileSystem faults;
            faults.Mode = mode;
            faults.Target = target;
            std::set<std::string> seen;
            TSaveResult result;
            {
                // The guard ends before Receipts reads the file, so the check itself does not run
                // into the faults.
                TFileSystemGuard guard(&faults);
                result = Save(f->File, seen);
            }
            const auto now = Receipts(name);
            ASSERT_TRUE(now == OldReceipts || now == NewReceipts);
            switch (result) {
            case TSaveResult::Saved:
                EXPECT_TRUE(seen.empty());
                EXPECT_EQ(now, NewReceipts);
                EXPECT_FALSE(f->File.Modified);
                EXPECT_TRUE(f->File.FormDataFile);
                break;
            // Either list may be on disk here. What counts is that the user was told and that
            // Modified stays true, since a later save would otherwise write nothing.
            case TSaveResult::NotSaved:
                EXPECT_FALSE(seen.empty());
                EXPECT_TRUE(f->File.Modified);
                EXPECT_TRUE(f->File.FormDataFile);
                break;
            case TSaveResult::Closed:
                EXPECT_TRUE(seen.count("Cannot re-open original file."));
                EXPECT_FALSE(f->File.FormDataFile);
                // Saved data is never reported as lost, nor lost data as saved.
                EXPECT_EQ(f->File.Modified, now == OldReceipts);
                break;
            }
            if (now == OldReceipts && result == TSaveResult::Saved)
                ADD_FAILURE() << "the save reported success but the old data stands";
        }
    }
    for (int target = 1; target <= allCalls; ++target, ++cases) {
        SCOPED_TRACE(testing::Message() << "stopped dead at call " << target);
        prepare();
        // The child opens the file itself, so its lock ends with it and the parent holds nothing
        // open when it looks at the result.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto f = Open(name);
            Add(*f, "Gamma");
            TFaultFileSystem stop;
            stop.Mode = TFaultFileSystem::StopDead;
            stop.Target = target;
            // Needs no guard, as the replacement never outlives the child.
            SetFileSystem(&stop);
            std::set<std::string> seen;
            Save(f->File, seen);
            // Reached only if the save returns without being stopped; status 3 then fails the
            // check for 0 in the parent. _exit skips destructors and the output buffers copied
            // from the parent, which the parent still needs to handle itself.
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child ended by a signal, such as a crash, fails here and does not pass for a planned
        // stop.
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        const auto now = Receipts(name);
        EXPECT_TRUE(now == OldReceipts || now == NewReceipts);
    }
    // The total is twice calls plus allCalls: 10 and 12, for example, would give 32.
    RecordProperty("cases", cases);
    std::printf("fault sweep: %d cases (%d calls failed once and from then on, %d stopping "
                "points)\n",
                cases, calls, allCalls);
}

} // namespace
