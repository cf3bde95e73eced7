// The list window: building it from a data file, its forms, deleting,
// saving and closing.
#include "database/list_scenario.h"

#include "ids/help_contexts.h"
#include "ui/controls/input_line.h"
#include "ui/program/desktop.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

namespace {

namespace fs = std::filesystem;

// Expected boxes are written as ShownMessage gives them: the title of the box, a colon and a
// blank, then its text.
const std::string Modified = "Warning: Database has been modified. Save? ";
const std::string FormModified = "Warning: " + SaveQuestion;

TEST_F(ListScenario, OpensAtTheDesktopsRightEdgeWithTheKeysInOrder) {
    // The receipts are given out of order on purpose. The key is the date and then the account,
    // which is padded with blanks on the left; a blank sorts before a digit, so account 3 comes
    // before account 12 on the same day.
    MakeFile({Receipt("1992/08/01", "Beta"), Receipt("1992/07/01", "Alpha"),
              Receipt("1992/08/01", "Gamma", "     3")});
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    // The window is 80 - 42 = 38 columns wide and ends at the last column of the screen.
    EXPECT_EQ(w->GetBounds(), TRect(42, 1, 80, 16));
    EXPECT_EQ(w->Title, "AT199207");
    EXPECT_EQ(w->FileName, Name);
    EXPECT_EQ(w->HelpCtx, hcListKeyDBox);
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(w->Current, w->List);
    EXPECT_EQ(w->List->GetBounds(), TRect(2, 3, 22, 13));
    ASSERT_EQ(w->List->Range, 3);
    EXPECT_EQ(w->List->GetText(0, 20), "1992/07/01     12");
    EXPECT_EQ(w->List->GetText(1, 20), "1992/08/01      3");
    EXPECT_EQ(w->List->GetText(2, 20), "1992/08/01     12");
    // A narrower width cuts the key: the ten characters of the date, the blank after it and the
    // first blank of the padded account make 12.
    EXPECT_EQ(w->List->GetText(2, 12), "1992/08/01  ");
    // The file's facts are the program's fiscal year now.
    EXPECT_EQ(FBusinessName, "Acme Tools");
    EXPECT_EQ(FFYear, 1992);
    EXPECT_EQ(FFMnth, 7);
    // The window keeps the file open for changes, and no other may.
    bool inUse = false;
    // The second opening comes from this same process, so the lock has to hold between two
    // openings of the file and not just between two programs. The flag tells a locked file from
    // one that is missing or damaged.
    EXPECT_FALSE(OpenDataFile(Name, stOpen, &inUse));
    EXPECT_TRUE(inUse);
}

TEST_F(ListScenario, AWindowThatCannotBeBuiltSaysWhyAndChangesNothing) {
    const std::string opening = "Error: Error opening file (" + Name + ").";
    // Messages lists the boxes in the order they appear. A file without a form gives two, first
    // the reason and then the general failure.
    const struct {
        const char* Case;
        std::function<void()> Make;
        std::vector<std::string> Messages;
    } cases[] = {
        {"no file", [] {}, {opening + "\rNo such file or directory"}},
        {"not a data file",
         [this] { std::ofstream(Name) << "this is not a data file"; },
         {opening}},
        {"no form",
         [this] { MakeFile({}, {.Form = false}); },
         {"Error: Error accessing file data.", opening}},
        {"no receipts", [this] { MakeFile({}, {.Collection = false}); }, {opening}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The file of the case before must go, or the case without a file would find one.
        fs::remove(Name);
        c.Make();
        const std::string before = FileText(Name);
        for (const std::string& m : c.Messages)
            Answer(m, kbEnter);
        // The answers are queued before this call because the boxes run inside it; queued
        // afterwards, they would come too late.
        EXPECT_EQ(OpenWindow(), nullptr);
        EXPECT_EQ(Desktop->Current, nullptr);
        // A refused file must keep its bytes, even one that is no data file at all.
        EXPECT_EQ(FileText(Name), before);
    }
}

TEST_F(ListScenario, AFileOpenInAnotherWindowIsRefused) {
    MakeFile({Receipt("1992/08/01", "Beta")});
    // This opening holds the lock until the end of the test, as another program would.
    std::unique_ptr<TResourceFile> other = OpenDataFile(Name, stOpen);
    ASSERT_TRUE(other);
    // One box says why; no second one says that it failed.
    Answer("Error: The file is open in another program.", kbEnter);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(ShownMessage(), "");
}

TEST_F(ListScenario, AnEmptyListTakesOnlyNew) {
    MakeFile();
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    // A question or a form would wait for input that never comes.
    Screen.Keys({kbEnter, kbDel, ' '});
    // The clicks fall on the first line of the list: the window's row 1, the list's row 3 and the
    // menu row above the desktop make screen row 5, and the list covers columns 44 to 63.
    Screen.Click(50, 5, 1);
    Screen.Click(50, 5, 1);
    Screen.Then([&] {
        EXPECT_TRUE(Forms().empty());
        Screen.Key(kbIns);
    });
    Screen.Then([&] { EXPECT_EQ(Forms().size(), 1u); });
    RunProgram();
}

TEST_F(ListScenario, FormsAddAndChangeReceiptsInKeyOrder) {
    MakeFile();
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    Screen.Key(kbIns);
    Screen.Then([&] {
        ASSERT_EQ(Forms().size(), 1u);
        // Beside a window at the right edge, the first form goes to the left.
        EXPECT_EQ(Desktop->Current->Origin, TPoint(0, 1));
        TypeReceipt("8/1/1992", "12", "Jane Doe");
    });

    Screen.Then([&] {
        EXPECT_TRUE(Forms().empty());
        EXPECT_EQ(Names(*w->DataCollection), (std::vector<std::string>{"Jane Doe"}));
        EXPECT_TRUE(w->Modified);
        Screen.Key(kbIns);
    });
    // This date is earlier than that of the receipt already stored, so the new one has to go in
    // above it.
    Screen.Then([&] { TypeReceipt("7/5/1992", "3", "Jim Beam"); });
    Screen.Then([&] {
        ASSERT_EQ(w->List->Range, 2);
        EXPECT_EQ(w->List->GetText(0, 20), "1992/07/05      3");
        // Edit the second line; Edit again only brings its form forward.
        Screen.Keys({kbDown, kbEnter});
    });
    Screen.Then([&] {
        TView* form = Desktop->Current;
        ASSERT_EQ(Forms().size(), 1u);
        // PrevData is the record in the collection itself, not a copy. That pointer is how a
        // second Edit finds the form that is already open.
        EXPECT_EQ(Forms()[0]->PrevData, w->FocusedRecord());
        w->Select();
        Message(w, evCommand, cmFormEdit, nullptr);
        EXPECT_EQ(Desktop->Current, form);
        EXPECT_EQ(Forms().size(), 1u);
        // The name field: a changed receipt replaces the old one.
        Screen.Keys({kbTab, kbTab, kbEnd});
        Screen.Type(" Jr");
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        // The changed receipt keeps its key, so it returns to the same place, and the old one is
        // gone.
        EXPECT_EQ(Names(*w->DataCollection), (std::vector<std::string>{"Jim Beam", "Jane Doe Jr"}));
    });
    RunProgram();
}

TEST_F(ListScenario, DuplicateKeysShowTheNewerAbove) {
    // Both receipts have the date 1992/08/01 and the account 12, so their keys are equal and only
    // the order of insertion tells them apart.
    MakeFile({Receipt("1992/08/01", "Older")});
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    Screen.Key(kbIns);
    Screen.Then([&] { TypeReceipt("8/1/1992", "12", "Newer"); });
    RunProgram();
    EXPECT_EQ(Names(*w->DataCollection), (std::vector<std::string>{"Newer", "Older"}));
}

TEST_F(ListScenario, FilesWithoutDuplicatesRefuseASecondKey) {
    MakeFile({Receipt("1992/08/01", "Older")}, {.Duplicates = false});
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    Screen.Key(kbIns);
    Screen.Then([&] { TypeReceipt("8/1/1992", "12", "Newer"); });
    Answer("Error: Duplicate keys are not allowed in this database.  Delete duplicate record "
           "before saving this form.",
           kbEnter);
    // A refused receipt leaves its form open, so that what the user typed is not lost.
    Screen.Then([&] { EXPECT_EQ(Forms().size(), 1u); });
    RunProgram();
    EXPECT_EQ(Names(*w->DataCollection), (std::vector<std::string>{"Older"}));
    // A refused receipt must not mark the file as changed, or closing would ask to save nothing.
    EXPECT_FALSE(w->Modified);
}

TEST_F(ListScenario, FormsStackDownAndRightAndReturnToTheTop) {
    MakeFile();
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    // Each form opens one column right of and one row below the one before, the thirteenth at (12,
    // 13). The fourteenth goes back to row 1 but keeps moving right, to (13, 1), so it does not
    // cover the first.
    for (int i = 0; i < 14; ++i) {
        w->Select();
        Message(w, evCommand, cmFormNew, nullptr);
        const TPoint expected = i < 13 ? TPoint(i, 1 + i) : TPoint(13, 1);
        EXPECT_EQ(Desktop->Current->Origin, expected) << i;
    }
    // A window on the left has its forms beside it.
    for (TForm* f : Forms())
        TView::Destroy(f);
    w->MoveTo(0, 1);
    w->Select();
    Message(w, evCommand, cmFormNew, nullptr);
    // The window now covers columns 0 to 37, and the form starts after a gap of one column: 38 + 1
    // = 39.
    EXPECT_EQ(Desktop->Current->Origin, TPoint(39, 1));
}

TEST_F(ListScenario, DeleteAsksAndSparesAReceiptBeingEdited) {
    MakeFile({Receipt("1992/07/01", "Alpha"), Receipt("1992/07/02", "Beta")});
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    Screen.Key(kbEnter); // Alpha's form
    Screen.Then([&] {
        TView* form = Desktop->Current;
        w->Select();
        Screen.Key(kbDel);
        Answer("Warning: Data is already being edited. Close form before deleting.", kbEnter);
        // The form is captured by value, because the variable that holds it is gone by the time
        // this inner step runs. The variables of the test itself last until RunProgram returns and
        // may be captured by reference.
        Screen.Then([&, form] {
            EXPECT_EQ(Desktop->Current, form);
            EXPECT_EQ(w->DataCollection->Count, 2);
            Screen.Key(kbEsc); // the form goes without a question
        });
    });
    // Esc and No must spare the receipt and only Yes deletes it. If one of the first two deleted
    // as well, Beta would be gone at the end too.
    for (const std::uint16_t answer :
         {std::uint16_t{kbEsc}, std::uint16_t{'n'}, std::uint16_t{'y'}}) {
        // The key is pressed from a step of its own, so that it reaches the list only after the
        // box before it has been answered.
        Screen.Then([&] { Screen.Key(kbDel); });
        Answer("Warning: Are you sure you want to delete this item?", answer);
    }
    RunProgram();
    EXPECT_EQ(Names(*w->DataCollection), (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(w->List->Range, 1);
    EXPECT_TRUE(w->Modified);
}

TEST_F(ListScenario, SaveWritesOnlyAModifiedFileAndAnEmptiedOneToo) {
    MakeFile({Receipt("1992/07/01", "Alpha")});
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    const std::string before = FileText(Name);
    // Nothing has changed yet, so this save must neither write the file nor make a backup.
    Screen.Key(kbF2);
    Screen.Then([&] {
        EXPECT_EQ(FileText(Name), before);
        EXPECT_FALSE(fs::exists(Dir + "AT199207.BAK"));
        Screen.Key(kbDel);
    });
    Answer("Warning: Are you sure you want to delete this item?", 'y');
    Screen.Then([&] { Screen.Key(kbAltS); });
    RunProgram();
    // Saving clears the mark, and an empty collection is written like any other: a list without
    // receipts is no reason to skip the save.
    EXPECT_FALSE(w->Modified);
    EXPECT_TRUE(NamesOnDisk().empty());
    // The backup holds the file exactly as it was before the save, and the temporary file must not
    // stay behind.
    EXPECT_EQ(FileText(Dir + "AT199207.BAK"), before);
    EXPECT_FALSE(fs::exists(Dir + "AT199207.$$$"));
}

TEST_F(ListScenario, ClosingAsksTheFormsFirstThenTheDatabase) {
    using Names = std::vector<std::string>;
    // Inside this test Names is a type and hides the function of the same name.
    const Names unchanged{"Alpha"};
    // Each case gives the answers in the order of the questions. Cancel at the form stops the
    // closing before the database is asked about. Cancel at the database keeps the window and its
    // forms, even after No for the form, so the forms may only go once both questions are settled.
    const struct {
        const char* Case;
        std::vector<std::pair<std::string, std::uint16_t>> Answers;
        bool WindowStays;
        Names OnDisk;
    } cases[] = {
        {"form Cancel", {{FormModified, kbEsc}}, true, unchanged},
        {"form No, database Cancel", {{FormModified, 'n'}, {Modified, kbEsc}}, true, unchanged},
        {"form No, database No", {{FormModified, 'n'}, {Modified, 'n'}}, false, unchanged},
        {"form No, database Yes", {{FormModified, 'n'}, {Modified, 'y'}}, false, {"Alpha", "Beta"}},
        {"form Yes, database Yes",
         {{FormModified, 'y'}, {Modified, 'y'}},
         false,
         {"Alpha", "Beta", "Gamma"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        MakeFile({Receipt("1992/07/01", "Alpha")});
        TListDialog* w = OpenWindow();
        ASSERT_TRUE(w);
        // A receipt stored, and another typed but not stored.
        Screen.Key(kbIns);
        // Storing Beta marks the file as changed, which is what brings up the database question
        // later on.
        Screen.Then([&] { TypeReceipt("7/2/1992", "12", "Beta"); });
        Screen.Then([&] { Screen.Key(kbIns); });
        // Gamma is typed as far as the amount without pressing Save, so its form is changed but
        // its receipt is not in the collection. Only Yes to the form's question can bring it
        // there.
        Screen.Then([&] {
            Screen.Type("7/3/1992");
            Screen.Key(kbTab);
            Screen.Type("12");
            Screen.Key(kbTab);
            Screen.Type("Gamma");
            Screen.Key(kbTab);
            Screen.Type("1");
        });
        // Once the typing has reached the form.
        Screen.Then([&] {
            w->Select();
            Screen.Key(kbEsc);
        });
        for (const auto& [message, key] : c.Answers)
            Answer(message, key);
        Screen.Then([&] {
            const auto& views = Desktop->Subviews();
            // The window may be destroyed by now, so its pointer is only compared with those on
            // the desktop and never followed.
            const bool stays = std::any_of(views.begin(), views.end(),
                                           [&](const auto& v) { return v.get() == w; });
            EXPECT_EQ(stays, c.WindowStays);
            // The window's forms go with it.
            EXPECT_EQ(Forms().empty(), !c.WindowStays);
            if (stays)
                Kept.push_back(Desktop->Remove(w));
        });
        RunProgram();
        // Destroying a window that was kept gives up its data file before the file is read back
        // here and made anew for the next case.
        Kept.clear();
        EXPECT_EQ(NamesOnDisk(), c.OnDisk);
    }
}

// A data file that cannot be opened again once the save has replaced it:
// its handle, which holds the lock, cannot be taken again.
struct TNoReopen : TFileSystem {
    // EMFILE is the source of the words "Too many open files" in the box the test expects. All
    // other calls go to the real file system.
    int Dup(int) override {
        errno = EMFILE;
        return -1;
    }
};

TEST_F(ListScenario, ASaveThatCannotReopenTheFileClosesTheWindowAndKeepsTheData) {
    // A save can start from the list or from Yes while closing, and both ways must end with the
    // window gone and the data on the disk.
    for (const bool fromClose : {false, true}) {
        SCOPED_TRACE(fromClose ? "closing" : "F2");
        MakeFile({Receipt("1992/07/01", "Alpha")});
        TListDialog* w = OpenWindow();
        ASSERT_TRUE(w);
        TNoReopen fs;
        // The failing file system is put in only just before the save, so opening the window and
        // storing Beta work normally. The guard is declared after the file system it points to and
        // is therefore destroyed before it.
        std::optional<TFileSystemGuard> seam;
        Screen.Key(kbIns);
        Screen.Then([&] { TypeReceipt("7/2/1992", "12", "Beta"); });
        // A form still open goes with its window.
        Screen.Then([&] { Screen.Key(kbEnter); });
        Screen.Then([&] {
            seam.emplace(&fs);
            w->Select();
            Screen.Key(fromClose ? kbEsc : kbAltS);
        });
        if (fromClose)
            Answer(Modified, 'y');
        // Not a failed save: the data is in place.
        Answer("Error: Cannot re-open original file.\rThe data was saved; the file cannot be "
               "opened again.\rToo many open files",
               kbEnter);
        Screen.Then([&] {
            // The real file system has to be back before the file is read again below.
            seam.reset();
            EXPECT_EQ(Desktop->Current, nullptr);
            EXPECT_TRUE(Forms().empty());
        });
        RunProgram();
        EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"Alpha", "Beta"}));
        // The backup goes so that the second round starts without one. A name before :: is looked
        // up among namespaces and types only, so this is the namespace even though a variable fs
        // is in scope.
        fs::remove(Dir + "AT199207.BAK");
    }
}

TEST_F(ListScenario, AFailedInsertionKeepsTheCollectionAndTheForm) {
    // A full collection that may not grow.
    MakeFile({Receipt("1992/07/01", "Alpha"), Receipt("1992/07/02", "Beta")},
             {.Limit = 2, .Delta = 0});
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    // A changed receipt takes the place of the old one, even when full.
    Screen.Key(kbEnter);
    // Here the collection holds two receipts and may hold no more, so putting in the new receipt
    // before taking out the old one would fail.
    Screen.Then([&] {
        Screen.Keys({kbTab, kbTab, kbEnd});
        Screen.Type("2");
        Screen.Key(kbEnter);
    });
    Screen.Then([&] {
        EXPECT_EQ(Names(*w->DataCollection), (std::vector<std::string>{"Alpha2", "Beta"}));
        Screen.Key(kbIns);
    });
    Screen.Then([&] { TypeReceipt("7/3/1992", "12", "Gamma"); });
    Screen.Then([&] {
        // The form stays open and still counts as a new one. A PrevData set before the insertion
        // succeeded would point to a receipt that is not in the collection.
        ASSERT_EQ(Forms().size(), 1u);
        EXPECT_EQ(Forms()[0]->PrevData, nullptr);
    });
    RunProgram();
    EXPECT_EQ(Names(*w->DataCollection), (std::vector<std::string>{"Alpha2", "Beta"}));
    EXPECT_EQ(w->List->Range, 2);
}

TEST_F(ListScenario, AFullFileSaysSoWithItsCount) {
    // A file of the most receipts a data file holds refuses one more, and
    // says why: no memory would help.
    MakeFile(std::vector<TDataRec>(MaxCollectionSize, Receipt("1992/08/01", "Held")));
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    Screen.Key(kbIns);
    // The date differs from that of the receipts held, so the refusal can only come from their
    // number and not from a duplicate key.
    Screen.Then([&] { TypeReceipt("8/2/1992", "12", "One more"); });
    Answer("Error: The file is full: it holds 16,380 receipts, the most a data file can hold.",
           kbEnter);
    Screen.Then([&] { EXPECT_EQ(Forms().size(), 1u) << "the form stays open"; });
    RunProgram();
    EXPECT_EQ(w->DataCollection->Count, MaxCollectionSize);
}

TEST_F(ListScenario, TheReceiptThatTakesAFilePast16000WarnsOnce) {
    // The file starts at exactly the limit, 16,000. The first receipt takes it to 16,001 and
    // brings the warning; the second, at 16,002, starts above the limit and must bring none.
    MakeFile(std::vector<TDataRec>(TListDialog::NearlyFull, Receipt("1992/08/01", "Held")));
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    Screen.Key(kbIns);
    Screen.Then([&] { TypeReceipt("8/2/1992", "12", "First"); });
    Answer("Warning: The file is nearly full: it holds 16,001 of the 16,380 receipts a data "
           "file can hold.",
           kbEnter);
    Screen.Then([&] {
        // The warning does not refuse anything: the receipt is stored and its form closes as
        // usual.
        EXPECT_TRUE(Forms().empty());
        Screen.Key(kbIns);
    });
    Screen.Then([&] { TypeReceipt("8/3/1992", "12", "Second"); });
    Screen.Then([&] {
        EXPECT_EQ(ShownMessage(), "");
        EXPECT_EQ(w->DataCollection->Count, 16002);
    });
    RunProgram();
}

TEST_F(ListScenario, TypingTheStartOfAKeyMovesTheFocus) {
    MakeFile({Receipt("1992/07/01", "A"), Receipt("1992/08/01", "B"), Receipt("1992/08/15", "C"),
              Receipt("1993/01/02", "D")});
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    // The typed characters add up to the start of a key. "1992/08" first fits position 1,
    // "1992/08/1" only 1992/08/15 at position 2, and Backspace shortens it to "1992/08/", which
    // goes back to position 1.
    Screen.Type("1992/08");
    Screen.Then([&] {
        EXPECT_EQ(w->List->Focused, 1);
        Screen.Type("/1");
    });
    Screen.Then([&] {
        EXPECT_EQ(w->List->Focused, 2);
        Screen.Key(kbBack);
    });
    Screen.Then([&] { EXPECT_EQ(w->List->Focused, 1); });
    RunProgram();
}

// The count is a global because CountJournal receives nothing but the collection. It lasts from
// one test to the next, so each test sets it to 0 before it prints.
int Journals = 0;
void CountJournal(TDataCollection&) { ++Journals; }

TEST_F(ListScenario, ReportsAndSaveActOnlyWhileTheListWindowIsActive) {
    MakeFile({Receipt("1992/07/01", "Alpha")});
    TListDialog* w = OpenWindow({.PrintJournal = CountJournal});
    ASSERT_TRUE(w);
    Journals = 0;
    // The command goes to the desktop and not to the window, so it arrives only if the list window
    // is the active one.
    Message(Desktop, evCommand, cmPrintList, nullptr);
    EXPECT_EQ(Journals, 1);
    // The new form is now in front, so the same command no longer reaches the list and the count
    // stays at 1.
    Message(w, evCommand, cmFormNew, nullptr);
    Message(Desktop, evCommand, cmPrintList, nullptr);
    EXPECT_EQ(Journals, 1);
    // The window answers for its own file only.
    std::string name = Name;
    // The broadcast carries a pointer to the file name and the window answers with itself. Names
    // are compared with their letter case, so the second name, in small letters, is another file.
    EXPECT_EQ(Message(Desktop, evBroadcast, cmEditingFile, &name), w);
    name = Dir + "at199207.RCT";
    EXPECT_EQ(Message(Desktop, evBroadcast, cmEditingFile, &name), nullptr);
}

// A file system on which the data file may only be read.
struct TReadOnlyFile : TFileSystem {
    std::string Name;
    int Open(const std::string& name, int flags, mode_t mode) override {
        // The access mode is a group of bits within the flags and has to be masked out before it
        // is compared. Opening for reading passes, and so does opening any other file, so only
        // writing to the data file itself fails.
        if (name == Name && (flags & O_ACCMODE) != O_RDONLY) {
            errno = EROFS;
            return -1;
        }
        return TFileSystem::Open(name, flags, mode);
    }
};

TEST_F(ListScenario, AFileThatCannotBeWrittenOpensForReadingOnlyAndRefusesChanges) {
    MakeFile({Receipt("1992/07/01", "Alpha")});
    const std::string before = FileText(Name);
    TReadOnlyFile readOnly;
    readOnly.Name = Name;
    // The guard is built inside the optional. A temporary one copied in would run its destructor
    // at once and take the read-only file system out again.
    std::optional<TFileSystemGuard> seam(std::in_place, &readOnly);
    const std::string why = "The file is open for reading only.\rRead-only file system";
    // Said once as it opens.
    Answer("Information: " + why, kbEnter);
    TListDialog* w = OpenWindow({.PrintJournal = CountJournal});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->List->Range, 1);
    // Its reports print.
    Journals = 0;
    Message(Desktop, evCommand, cmPrintList, nullptr);
    EXPECT_EQ(Journals, 1);
    // Deleting, a new receipt and saving are refused with the reason.
    Screen.Key(kbDel);
    Answer("Error: " + why, kbEnter);
    Screen.Then([&] { Screen.Key(kbIns); });
    Answer("Error: " + why, kbEnter);
    Screen.Then([&] { Screen.Key(kbAltS); });
    Answer("Error: " + why, kbEnter);
    // A receipt's form opens to be looked at; storing a change is refused.
    Screen.Then([&] { Screen.Key(kbEnter); });
    Screen.Then([&] {
        EXPECT_EQ(Forms().size(), 1u);
        Screen.Keys({kbTab, kbTab, kbEnd});
        Screen.Type("2");
        Screen.Key(kbEnter);
    });
    Answer("Error: " + why, kbEnter);
    RunProgram();
    seam.reset();
    // None of the refused attempts may leave a trace: no mark, no change in the collection, no
    // changed bytes and neither a temporary nor a backup file.
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(Names(*w->DataCollection), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(FileText(Name), before);
    EXPECT_FALSE(fs::exists(Dir + "AT199207.$$$"));
    EXPECT_FALSE(fs::exists(Dir + "AT199207.BAK"));
}

// A file system that keeps no locks: said once, and the file is changed
// and saved as anywhere else.
struct TNoLocks : TFileSystem {
    // ENOLCK means that no lock can be had at all, not that somebody else holds one. That is why
    // the window opens with a warning here, while a file locked by another opening is refused.
    int Lock(int, int) override {
        errno = ENOLCK;
        return -1;
    }
};

TEST_F(ListScenario, AFileSystemWithoutLocksSaysSoOnceAndTheFileChanges) {
    MakeFile({Receipt("1992/07/01", "Alpha")});
    TNoLocks noLocks;
    std::optional<TFileSystemGuard> seam(std::in_place, &noLocks);
    Answer("Warning: Other programs cannot be kept out of this file while it is open.\rNo locks "
           "available",
           kbEnter);
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    Screen.Key(kbDel);
    Answer("Warning: Are you sure you want to delete this item?", 'y');
    // No box follows the save: it would wait for input that never comes.
    Screen.Then([&] { Screen.Key(kbAltS); });
    RunProgram();
    seam.reset();
    EXPECT_FALSE(w->Modified);
    EXPECT_TRUE(NamesOnDisk().empty());
}

TEST_F(ListScenario, APipeIsRefusedWithoutWaitingForAWriter) {
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does so
    // here, so a plain open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(Name.c_str(), 0600), 0);
    Answer("Error: Error opening file (" + Name + ").\rIt is not a regular file.", kbEnter);
    EXPECT_EQ(OpenWindow(), nullptr);
}

} // namespace

namespace {

// The date line of the form in front, as it shows.
std::string FrontFormDate() {
    // The text comes from whichever line has the focus in the front form. It is the date only
    // while the form is newly opened, before a Tab moves on.
    auto* form = dynamic_cast<TForm*>(Desktop->Current);
    auto* line = form ? dynamic_cast<TInputLine*>(form->Current) : nullptr;
    return line ? line->Data : "(no form)";
}

} // namespace

TEST_F(ListScenario, ANewFormStartsWithTheLastStoredDateOrTodayInTheYear) {
    MakeFile();
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    // Today (December 2026) lies outside the fiscal year: no date.
    Screen.Key(kbIns);
    Screen.Then([&] {
        EXPECT_EQ(FrontFormDate(), "");
        TypeReceipt("8/1/1992", "12", "Jane Doe");
    });
    Screen.Then([&] { Screen.Key(kbIns); });
    Screen.Then([&] {
        EXPECT_EQ(FrontFormDate(), "08/01/1992");
        auto* date = static_cast<TInputLine*>(static_cast<TForm*>(Desktop->Current)->Current);
        EXPECT_EQ(date->SelStart, 0);
        // The selection covers all ten characters of "08/01/1992", so the first key typed replaces
        // the whole date.
        EXPECT_EQ(date->SelEnd, 10) << "typing replaces the date";
        // The date preset is no change: Esc closes at once.
        Screen.Key(kbEsc);
    });
    Screen.Then([&] {
        EXPECT_TRUE(Forms().empty());
        // Typing replaces the preset date.
        Screen.Key(kbIns);
    });
    // The form opens with 08/01/1992 again. Had the typing been added to that text, the receipt
    // could not be stored under the new date and the list would not end with Jim Beam.
    Screen.Then([&] { TypeReceipt("9/2/92", "13", "Jim Beam"); });
    Screen.Then([&] {
        EXPECT_EQ(Names(*w->DataCollection), (std::vector<std::string>{"Jane Doe", "Jim Beam"}));
    });
    RunProgram();
}

TEST_F(ListScenario, ANewFormOfAFreshWindowStartsWithTodayWithinTheYear) {
    // The date must stay fixed until RunProgram returns, so this variable has to last for the
    // whole test. September 10, 1992 lies in the year that began in July 1992, and no receipt has
    // been stored yet whose date could be taken instead.
    TFixedDate inYear{1992, 9, 10};
    MakeFile();
    ASSERT_TRUE(OpenWindow());
    Screen.Key(kbIns);
    Screen.Then([&] { EXPECT_EQ(FrontFormDate(), "09/10/1992"); });
    RunProgram();
}

TEST_F(ListScenario, TheTitleIsMarkedWhileTheFileHasUnsavedChanges) {
    MakeFile({Receipt("1992/07/01", "Alpha")});
    TListDialog* w = OpenWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->GetTitle(80), "AT199207");
    Screen.Key(kbDel);
    Answer("Warning: Are you sure you want to delete this item?", 'y');
    Screen.Then([&] {
        // The star shows as soon as the receipt is deleted, before anything is written.
        EXPECT_EQ(w->GetTitle(80), "AT199207 *");
        Screen.Key(kbAltS); // Save
    });
    // The title is read in a step of its own, because the key pressed in the step before is
    // handled only after that step has ended.
    Screen.Then([&] { EXPECT_EQ(w->GetTitle(80), "AT199207"); });
    RunProgram();
}
