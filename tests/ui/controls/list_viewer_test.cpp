/*
 * Puts a list viewer in a dialog on a headless screen and checks its drawing, focus, scrolling,
 * selection broadcasts and link to its scroll bar. Build makes a fresh dialog and points the
 * fixture's fields at the new views, so a test calls it before it touches List or Bar. Drawing
 * tests insert the dialog into the desktop, flush and read screen cells. Input tests queue keys,
 * mouse events and check steps, then call Run, which works through them until kbEsc ends it with
 * cmCancel. The results are then read from the list, its bar and the listener.
 */
#include "ui/controls/list_viewer.h"

#include "ui/controls/scroll_bar.h"

#include "support/dialog_scenario.h"

#include <functional>

namespace {

// Items "Item 0", "Item 1", ...
struct TTestList : TListViewer {
    using TListViewer::TListViewer;
    // Clips to maxLen as GetText's callers ask; a negative maxLen would turn into a huge count and
    // give the whole text.
    std::string GetText(int item, int maxLen) const override {
        return ("Item " + std::to_string(item)).substr(0, static_cast<std::size_t>(maxLen));
    }
};

// Hears the list's selections.
struct TSelectListener : TView {
    TSelectListener() : TView(TRect(0, 0, 0, 0)) { EventMask |= evBroadcast; }
    // Reads Focused while the broadcast is being handled, so a later move of the focus does not
    // alter what was recorded. The cast relies on InfoPtr holding the list that sent the event.
    void HandleEvent(TEvent& event) override {
        if (event.What == evBroadcast && event.Command == cmListItemSelected)
            Selected.push_back(static_cast<TListViewer*>(event.InfoPtr)->Focused);
    }
    std::vector<int> Selected; // the focused item at each selection
};

// A dialog at screen (10,4) with a probe that has the focus first, then a
// list of 20 columns by 5 rows at screen columns 12 to 31, rows 6 to 10,
// and its vertical bar in screen column 32.
struct ListViewerTest : DialogScenario {
    // The raw pointers below refer to views in this dialog, so they are good until the next Build
    // replaces it.
    std::unique_ptr<TTestDialog> Dialog;
    TProbe* Probe = nullptr;
    TScrollBar* Bar = nullptr;
    TTestList* List = nullptr;
    TSelectListener* Listener = nullptr;

    // May run many times in one test: assigning Dialog destroys the one before, and each pointer
    // is set anew. The range comes last, when the list already has its bars. Dialog coordinates
    // start at screen (10,4), so the list's corner (2,2) is screen (12,6).
    void Build(int range = 20, int numCols = 1, TScrollBar* hBar = nullptr) {
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 17), "List");
        Listener = new TSelectListener;
        Dialog->Insert(Listener);
        Probe = new TProbe(TRect(2, 10, 10, 11));
        Dialog->Insert(Probe);
        Bar = new TScrollBar(TRect(22, 2, 23, 7));
        Dialog->Insert(Bar);
        List = new TTestList(TRect(2, 2, 22, 7), numCols, hBar, Bar);
        Dialog->Insert(List);
        if (hBar)
            Dialog->Insert(hBar);
        List->SetRange(range);
    }
    // 21 columns wide: the list's 20 and the vertical bar's one.
    std::vector<std::string> ListRows() const { return Rows(TRect(12, 6, 33, 11)); }
};

TEST_F(ListViewerTest, DrawsOneColumnWithTheFocusedItemLit) {
    Build();
    List->Select();
    // Five rows that must end with item 7 start at 7 - 4 = 3. The bar runs 0 to 19, and 7 lies
    // nearest the middle of the thumb's three places.
    List->FocusItem(7);
    Desktop->Insert(Dialog.get());
    App->Flush();
    // clang-format off
    EXPECT_EQ(ListRows(), (std::vector<std::string>{
                              " Item 3             ▲",
                              " Item 4             ▒",
                              " Item 5             ■",
                              " Item 6             ▒",
                              " Item 7             ▼",
                          }));
    // clang-format on
    EXPECT_EQ(Screen.AttrAt(12, 10), 0x2F) << "focused";
    EXPECT_EQ(Screen.AttrAt(31, 10), 0x2F) << "focused, the whole line";
    EXPECT_EQ(Screen.AttrAt(12, 9), 0x30) << "normal";
    // Without the focus the item shows as selected, not focused.
    Probe->Select();
    App->Flush();
    EXPECT_EQ(Screen.AttrAt(12, 10), 0x3E) << "selected";
    // Dialog still owns the object, so the desktop's result is released; otherwise it would be
    // deleted twice.
    Desktop->Remove(Dialog.get()).release();
}

TEST_F(ListViewerTest, DrawsColumnsWithDividersAndShiftsByTheHorizontalBar) {
    // Lies on the row just under the list. Build passes it to the list and then inserts it into
    // the dialog.
    auto* hBar = new TScrollBar(TRect(2, 7, 22, 8));
    // Items run down a column before the next one starts: with five rows, item 5 heads the second
    // column and items 5 and 6 are all it holds.
    Build(7, 2, hBar);
    Desktop->Insert(Dialog.get());
    App->Flush();
    // clang-format off
    EXPECT_EQ(Rows(TRect(12, 6, 32, 11)), (std::vector<std::string>{
                                              " Item 0   │ Item 5  ",
                                              " Item 1   │ Item 6  ",
                                              " Item 2   │         ",
                                              " Item 3   │         ",
                                              " Item 4   │         ",
                                          }));
    // clang-format on
    EXPECT_EQ(Screen.AttrAt(22, 6), 0x31) << "divider";
    // A value of 3 drops the first three characters of each text, so "Item 0" shows as "m 0"; the
    // divider stays where it is.
    hBar->SetParams(3, 0, 10, 1, 1);
    App->Flush();
    EXPECT_EQ(Rows(TRect(12, 6, 32, 7))[0], " m 0      │ m 5     ");
    // An empty list says so.
    List->SetRange(0);
    App->Flush();
    EXPECT_EQ(Rows(TRect(12, 6, 32, 7))[0], " <empty>  │         ");
    Desktop->Remove(Dialog.get()).release();
}

// One key pressed in a list of 20 items and five rows, with the focused item and the top item
// expected after it.
struct TKeyCase {
    int NumCols;
    int Start;
    std::uint16_t Key;
    int Focused, Top;
};

TEST_F(ListViewerTest, Keys) {
    // One column scrolls just far enough: from 4, down gives 5 with top 1. Home and End stay on
    // the page: from 10 the top is 6, so Home gives 6. Two columns scroll by whole columns of
    // five: item 17 is in the column that starts at 15, so the top is 15 - 5 = 10. Left and right
    // move by five when there are two columns, held at the last item (17 + 5 becomes 19), and do
    // nothing when there is one.
    const TKeyCase cases[] = {
        {1, 0, kbDown, 1, 0},      {1, 0, kbUp, 0, 0},         {1, 4, kbDown, 5, 1},
        {1, 0, kbPgDn, 5, 1},      {1, 10, kbPgUp, 5, 5},      {1, 10, kbHome, 6, 6},
        {1, 0, kbEnd, 4, 0},       {1, 3, kbCtrlPgDn, 19, 15}, {1, 19, kbCtrlPgUp, 0, 0},
        {1, 19, kbDown, 19, 15},   {1, 3, kbRight, 3, 0},      {1, 3, kbLeft, 3, 0},
        {2, 0, kbRight, 5, 0},     {2, 7, kbLeft, 2, 0},       {2, 0, kbPgDn, 10, 5},
        {2, 12, kbCtrlPgUp, 0, 0}, {2, 0, kbCtrlPgDn, 19, 10}, {2, 17, kbRight, 19, 10},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.NumCols << " columns, from " << c.Start << ", key " << c.Key);
        Build(20, c.NumCols);
        List->FocusItem(c.Start);
        List->Select();
        // kbEsc follows the tested key, so Run returns once that key has been handled.
        Keys({c.Key, kbEsc});
        EXPECT_EQ(Run(*Dialog), cmCancel);
        EXPECT_EQ(List->Focused, c.Focused);
        EXPECT_EQ(List->TopItem, c.Top);
        EXPECT_EQ(Bar->Value, c.Focused) << "the bar follows";
    }
}

TEST_F(ListViewerTest, SpaceSelectsTheFocusedItemUnlessTheListIsEmpty) {
    for (const int range : {20, 0}) {
        Build(range);
        // The empty list is asked for item 2 as well, and space must still broadcast nothing.
        List->FocusItemNum(2);
        List->Select();
        Keys({kbSpace, kbEsc});
        EXPECT_EQ(Run(*Dialog), cmCancel);
        EXPECT_EQ(Listener->Selected, range ? std::vector<int>{2} : std::vector<int>{});
    }
}

// Gesture queues the input; the fields after it are what the list and the listener must hold once
// Run is over.
struct TMouseCase {
    const char* Name;
    int Range, NumCols;
    std::function<void(THeadlessDriver&)> Gesture;
    int Focused, Top;
    std::vector<int> Selected;
};

TEST_F(ListViewerTest, Mouse) {
    // Queues n steps that each move the clock on by 500, so the repeats come between other queued
    // events. The driver is captured by reference and must outlive the queue.
    auto hold = [](THeadlessDriver& s, int n) {
        for (int i = 0; i < n; ++i)
            s.Then([&s] { s.Advance(500); });
    };
    const TMouseCase cases[] = {
        {"a click focuses the item", 20, 1, [](THeadlessDriver& s) { s.Click(15, 9); }, 3, 0, {}},
        {"a click under the last item focuses the last",
         2,
         1,
         [](THeadlessDriver& s) { s.Click(15, 10); },
         1,
         0,
         {}},
        {"a click in the second column",
         20,
         2,
         [](THeadlessDriver& s) { s.Click(24, 7); },
         6,
         0,
         {}},
        {"dragging follows the pointer",
         20,
         1,
         [](THeadlessDriver& s) {
             s.MouseDown(15, 6);
             s.MouseMove(15, 8, 1);
             s.MouseMove(16, 9, 1);
             s.MouseUp(16, 9);
         },
         3,
         0,
         {}},
        {"held below the list, it scrolls",
         20,
         1,
         [&hold](THeadlessDriver& s) {
             s.MouseDown(15, 6);
             s.MouseMove(15, 12, 1);
             // Row 12 is below the list, which ends at row 10. Seven repeats take the focus from 0
             // to 7, and the top follows to 7 - 4 = 3.
             hold(s, 7);
             s.MouseUp(15, 12);
         },
         7,
         3,
         {}},
        {"a double click selects",
         20,
         1,
         [](THeadlessDriver& s) {
             // The clock does not move between the clicks and both hit row 8, so they count as a
             // double click on item 2.
             s.Click(15, 8);
             s.Click(15, 8);
         },
         2,
         0,
         {2}},
        {"two clicks on different items select nothing",
         20,
         1,
         [](THeadlessDriver& s) {
             s.Click(15, 8);
             s.Click(15, 9);
         },
         3,
         0,
         {}},
    };
    for (const TMouseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build(c.Range, c.NumCols);
        // The driver's clock runs on from case to case; the gap keeps this click from pairing with
        // the last one of the case before.
        Screen.Advance(1000);
        c.Gesture(Screen);
        // Queued behind the gesture, so the focus is checked while the dialog still runs; kbEsc
        // then closes it.
        Screen.Then([&] {
            EXPECT_EQ(Dialog->Current, List) << "a click takes the focus";
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(*Dialog), cmCancel);
        EXPECT_EQ(List->Focused, c.Focused);
        EXPECT_EQ(List->TopItem, c.Top);
        EXPECT_EQ(Listener->Selected, c.Selected);
    }
}

TEST_F(ListViewerTest, TheScrollBarMovesTheFocus) {
    Build();
    // The down arrow, then the page below the thumb; the list takes the
    // focus from the probe.
    Screen.Click(32, 10);
    Screen.Then([&] {
        EXPECT_EQ(List->Focused, 1);
        EXPECT_EQ(Dialog->Current, List);
        // Parts the two clicks in time, so that the second is not taken as a double click. Input
        // queued inside a step comes before what was already waiting, so this click is handled
        // ahead of the kbEsc below.
        Screen.Advance(1000);
        Screen.Click(32, 9);
    });
    Keys({kbEsc});
    EXPECT_EQ(Run(*Dialog), cmCancel);
    EXPECT_EQ(List->Focused, 1 + Bar->PgStep);
    EXPECT_EQ(Bar->PgStep, 4) << "a page is the height less one";
    // The focus is at 1 + 4 = 5, the sixth item, so five rows start at 1.
    EXPECT_EQ(List->TopItem, 1);
}

TEST_F(ListViewerTest, SetRangeKeepsTheFocusInTheList) {
    Build();
    List->FocusItem(18);
    // Twelve items end at 11, so the focus drops from 18 to 11 and the top to 12 - 5 = 7.
    List->SetRange(12);
    EXPECT_EQ(List->Focused, 11);
    EXPECT_EQ(List->TopItem, 7) << "no blank rows while items are above";
    EXPECT_EQ(Bar->Max, 11);
    EXPECT_EQ(Bar->Value, 11);
    List->SetRange(0);
    EXPECT_EQ(List->Focused, 0);
    // An empty range gives a maximum of 0, not -1.
    EXPECT_EQ(Bar->Max, 0);
}

TEST_F(ListViewerTest, TheBarShowsOnlyWhileTheListIsActive) {
    Build();
    Desktop->Insert(Dialog.get());
    EXPECT_TRUE(Bar->GetState(sfVisible));
    auto other = std::make_unique<TDialog>(TRect(0, 0, 10, 5), "Other");
    // The newly inserted dialog becomes the active one, which takes the active state from the
    // list's dialog and hides the bar.
    Desktop->Insert(other.get());
    EXPECT_FALSE(Bar->GetState(sfVisible));
    Desktop->Remove(other.get()).release();
    Dialog->Select();
    EXPECT_TRUE(Bar->GetState(sfVisible));
    Desktop->Remove(Dialog.get()).release();
}

} // namespace

namespace {

// The wheel over the list moves the focus three items a step, held at the
// ends, whether the list has the focus or not.
TEST_F(ListViewerTest, TheWheelMovesTheFocusThreeItemsAStep) {
    Build();
    // The probe has the focus here, so this also covers a list without it. Two steps are 2 * 3 = 6
    // items, and item 6 on the last row puts the top at 2.
    Screen.Wheel(15, 7, 2);
    Screen.Then([&] {
        EXPECT_EQ(List->Focused, 6);
        EXPECT_EQ(List->TopItem, 2);
        Screen.Wheel(15, 7, -1);
    });
    Screen.Then([&] {
        EXPECT_EQ(List->Focused, 3);
        // 40 steps would be 120 items; the focus stops at 19.
        Screen.Wheel(15, 7, 40);
    });
    Screen.Then([&] {
        EXPECT_EQ(List->Focused, 19);
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
}

} // namespace
