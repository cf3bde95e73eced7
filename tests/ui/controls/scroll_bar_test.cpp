/*
 * Checks how a scroll bar draws its thumb, keeps its value in range, answers keys and mouse, and
 * tells its owner of changes. Build puts a listener and two bars into a new dialog, and the
 * listener keeps the value at each change, so tests can compare the whole course of a gesture and
 * not just where it ended. Input is queued on the headless driver and handled by Run until kbEsc
 * closes the dialog. Drawing is read back from the screen cells.
 */
#include "ui/controls/scroll_bar.h"

#include "support/dialog_scenario.h"

#include <functional>

namespace {

// Hears the bars' broadcasts to their owner.
struct TBarListener : TView {
    TBarListener() : TView(TRect(0, 0, 0, 0)) { EventMask |= evBroadcast; }
    // Other broadcasts return early, so From keeps the sender of the last change or click. The
    // value is read at once, because the bar may move again before the test looks.
    void HandleEvent(TEvent& event) override {
        if (event.What != evBroadcast)
            return;
        if (event.Command == cmScrollBarChanged)
            Changed.push_back(static_cast<TScrollBar*>(event.InfoPtr)->Value);
        else if (event.Command == cmScrollBarClicked)
            ++Clicked;
        else
            return;
        From = event.InfoPtr;
    }
    std::vector<int> Changed; // the bar's value at each change
    int Clicked = 0;
    void* From = nullptr;
};

// A dialog at screen (10,4) with a vertical bar of 10 rows at screen column
// 40, rows 5 to 14 (the thumb's places are rows 6 to 13), and a horizontal
// bar of 20 columns on screen row 14, columns 12 to 31. Both run 0 to 70
// with page steps of 10.
struct ScrollBarTest : DialogScenario {
    // Build replaces this dialog and sets the pointers below to the views of the new one.
    std::unique_ptr<TTestDialog> Dialog;
    TScrollBar* V = nullptr;
    TScrollBar* H = nullptr;
    TBarListener* Listener = nullptr;

    void Build(int value = 0) {
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 15), "Bars");
        Listener = new TBarListener;
        Dialog->Insert(Listener);
        V = new TScrollBar(TRect(30, 1, 31, 11));
        H = new TScrollBar(TRect(2, 10, 22, 11));
        for (TScrollBar* bar : {V, H}) {
            // Done before the bar has an owner, so the starting value is not broadcast to the
            // listener and Changed begins empty.
            bar->SetParams(value, 0, 70, 10, 1);
            Dialog->Insert(bar);
        }
    }
    // Joins the one-cell rows from top to bottom, so a vertical bar can be compared as a single
    // string.
    std::string Column() const {
        std::string s;
        for (const std::string& row : Rows(TRect(40, 5, 41, 15)))
            s += row;
        return s;
    }
};

// Keeps the button held for n auto-repeat events.
void Hold(THeadlessDriver& s, int n) {
    // Each advance is a queued step of its own, so the bar can handle one repeat before the clock
    // moves again. The driver is captured by reference and must outlive the queue.
    for (int i = 0; i < n; ++i)
        s.Then([&s] { s.Advance(500); });
}

TEST_F(ScrollBarTest, ShowsTheValueAsTheThumbsPlace) {
    // Ten rows leave eight places, seven steps apart: 35 of 70 is 3.5 steps, rounded up to 4, the
    // fifth place. The horizontal bar has 18 places, so half of 17 steps rounds to 9, the tenth.
    // -3 in -10 to 4 is also half way. With Min equal to Max the thumb stays at the first place.
    struct TCase {
        int Value, Min, Max;
        const char* Vertical;
        const char* Horizontal;
    } const cases[] = {
        {0, 0, 70, "▲■▒▒▒▒▒▒▒▼", "◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►"},
        {35, 0, 70, "▲▒▒▒▒■▒▒▒▼", "◄▒▒▒▒▒▒▒▒▒■▒▒▒▒▒▒▒▒►"},
        {70, 0, 70, "▲▒▒▒▒▒▒▒■▼", "◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒■►"},
        {5, 5, 5, "▲■▒▒▒▒▒▒▒▼", "◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►"},
        {-3, -10, 4, "▲▒▒▒▒■▒▒▒▼", "◄▒▒▒▒▒▒▒▒▒■▒▒▒▒▒▒▒▒►"},
    };
    Build();
    Desktop->Insert(Dialog.get());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        V->SetParams(c.Value, c.Min, c.Max, 1, 1);
        H->SetParams(c.Value, c.Min, c.Max, 1, 1);
        App->Flush();
        EXPECT_EQ(Column(), c.Vertical);
        EXPECT_EQ(Rows(TRect(12, 14, 32, 15))[0], c.Horizontal);
    }
    EXPECT_EQ(Screen.AttrAt(40, 5), 0x13) << "arrow";
    // The last case leaves the thumb at its fifth place, row 10, so row 7 shows the page area.
    EXPECT_EQ(Screen.AttrAt(40, 7), 0x13) << "page";
    Desktop->Remove(Dialog.get()).release();
}

TEST_F(ScrollBarTest, SetParamsKeepsTheValueInRangeAndTellsOnlyOfChanges) {
    Build(20);
    // 90 is cut to the new maximum of 50, which is the first change heard.
    V->SetParams(90, 10, 50, 5, 2);
    EXPECT_EQ(V->Value, 50);
    V->SetRange(30, 20); // Max is raised to Min
    EXPECT_EQ(V->Min, 30);
    EXPECT_EQ(V->Max, 30);
    EXPECT_EQ(V->Value, 30);
    // The value is 30 already, and SetStep below leaves it alone, so neither adds a third entry to
    // Changed.
    V->SetValue(30);
    V->SetStep(7, 3);
    EXPECT_EQ(V->PgStep, 7);
    EXPECT_EQ(V->ArStep, 3);
    EXPECT_EQ(Listener->Changed, (std::vector<int>{50, 30}));
    EXPECT_EQ(Listener->From, V);
}

// One key sent to a focused bar that runs 0 to 70, with its value before and after.
struct TKeyCase {
    bool Vertical;
    std::uint16_t Key;
    int Start, Result;
};

TEST_F(ScrollBarTest, KeysWhenFocused) {
    // Each bar leaves the other direction's keys alone: the vertical one ignores Home and left,
    // the horizontal one up and Ctrl-PgDn. Both take the plain page keys. Steps stop at the ends:
    // PgUp from 5 gives 0, not -5.
    const TKeyCase cases[] = {
        {true, kbDown, 35, 36},  {true, kbUp, 35, 34},      {true, kbPgDn, 35, 45},
        {true, kbPgUp, 35, 25},  {true, kbCtrlPgUp, 35, 0}, {true, kbCtrlPgDn, 35, 70},
        {true, kbHome, 35, 35},  {true, kbLeft, 35, 35},    {true, kbDown, 70, 70},
        {true, kbPgUp, 5, 0},    {false, kbRight, 35, 36},  {false, kbLeft, 35, 34},
        {false, kbPgDn, 35, 45}, {false, kbPgUp, 35, 25},   {false, kbHome, 35, 0},
        {false, kbEnd, 35, 70},  {false, kbUp, 35, 35},     {false, kbCtrlPgDn, 35, 35},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Vertical ? "vertical " : "horizontal ") << c.Key);
        Build(c.Start);
        TScrollBar* bar = c.Vertical ? V : H;
        // Set before Select, so that the bar can take the focus.
        bar->Options |= ofSelectable;
        bar->Select();
        Keys({c.Key, kbEsc});
        EXPECT_EQ(Run(*Dialog), cmCancel);
        EXPECT_EQ(bar->Value, c.Result);
        // A key that moves the value is told once; one that is ignored or held at an end is not
        // told at all.
        EXPECT_EQ(Listener->Changed.size(), c.Start == c.Result ? 0u : 1u);
    }
}

// A window's standard bars that take the keys the focused view leaves: with
// a vertical bar beside it the horizontal one leaves it the page keys,
// whichever of them came first.
TEST_F(ScrollBarTest, PageKeysGoToTheVerticalOfAWindowsTwoKeyboardBars) {
    struct TCase {
        const char* Bars; // the standard bars made, in order
        std::uint16_t Key;
        // The 0 for V in the cases with one bar is a filler that is not compared.
        int H, V; // the values after the key, from 35 each
    };
    const TCase cases[] = {
        {"hv", kbPgDn, 35, 45}, {"hv", kbPgUp, 35, 25},  {"vh", kbPgDn, 35, 45},
        {"vh", kbPgUp, 35, 25}, {"hv", kbRight, 36, 35}, {"hv", kbHome, 0, 35},
        {"hv", kbDown, 35, 36}, {"vh", kbEnd, 70, 35},   {"vh", kbCtrlPgDn, 35, 70},
        {"h", kbPgDn, 45, 0},   {"h", kbPgUp, 25, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Bars << " key " << c.Key);
        TTestDialog dialog(TRect(10, 3, 50, 15), "Bars");
        TScrollBar* h = nullptr;
        TScrollBar* v = nullptr;
        for (const char* b = c.Bars; *b; ++b) {
            // A reference to the pointer, so the assignment below sets h or v itself.
            TScrollBar*& bar = *b == 'h' ? h : v;
            bar = dialog.StandardScrollBar((*b == 'h' ? sbHorizontal : sbVertical) |
                                           sbHandleKeyboard);
            bar->SetParams(35, 0, 70, 10, 1);
        }
        Keys({c.Key, kbEsc});
        EXPECT_EQ(Run(dialog), cmCancel);
        // Not tested for null as v is, so each case must name an h.
        EXPECT_EQ(h->Value, c.H);
        if (v) {
            EXPECT_EQ(v->Value, c.V);
        }
    }
}

// Changes holds each value broadcast during the gesture, in order; an empty list means the value
// did not move.
struct TMouseCase {
    const char* Name;
    int Start;
    std::function<void(THeadlessDriver&)> Gesture;
    std::vector<int> Changes;
};

TEST_F(ScrollBarTest, Mouse) {
    const TMouseCase cases[] = {
        {"a click on the down arrow", 0, [](THeadlessDriver& s) { s.Click(40, 14); }, {1}},
        {"a click on the up arrow at the top", 0, [](THeadlessDriver& s) { s.Click(40, 5); }, {}},
        {"the down arrow held repeats",
         0,
         [](THeadlessDriver& s) {
             s.MouseDown(40, 14);
             // The press itself makes the first step and the three repeats the others, which gives
             // 1 to 4.
             Hold(s, 3);
             s.MouseUp(40, 14);
         },
         {1, 2, 3, 4}},
        {"held, then moved off the arrow, stops repeating",
         0,
         [](THeadlessDriver& s) {
             s.MouseDown(40, 14);
             Hold(s, 1);
             // Column 45 is off the bar, so the two repeats after this add nothing to the 1 and 2
             // already heard.
             s.MouseMove(45, 14, 1);
             Hold(s, 2);
             s.MouseUp(45, 14);
         },
         {1, 2}},
        {"a click on the page below the thumb",
         0,
         [](THeadlessDriver& s) { s.Click(40, 12); },
         {10}},
        {"a click on the page above the thumb",
         70,
         [](THeadlessDriver& s) { s.Click(40, 7); },
         {60}},
        {"the page held repeats until the thumb reaches the pointer",
         0,
         [](THeadlessDriver& s) {
             s.MouseDown(40, 12);
             // More repeats than are needed: row 12 is six places below the first, and the thumb
             // gets there at 6 * 70 / 7 = 60, where paging stops.
             Hold(s, 10);
             s.MouseUp(40, 12);
         },
         {10, 20, 30, 40, 50, 60}},
        {"the thumb dragged down three rows",
         0,
         [](THeadlessDriver& s) {
             s.MouseDown(40, 6);
             // Each row is worth 70 / 7 = 10, so three rows give 30.
             s.MouseMove(40, 9, 1);
             s.MouseUp(40, 9);
         },
         {30}},
        {"the thumb dragged past both ends",
         35,
         [](THeadlessDriver& s) {
             // The value 35 puts the thumb on row 10, so this press takes hold of the thumb and
             // not the page area.
             s.MouseDown(40, 10);
             s.MouseMove(40, 20, 1);
             s.MouseMove(40, 0, 1);
             s.MouseUp(40, 0);
         },
         {70, 0}},
        {"the horizontal thumb dragged to the middle",
         0,
         [](THeadlessDriver& s) {
             s.MouseDown(13, 14);
             // Column 21 is eight places past the first at 13: 8 * 70 / 17 is 32.9, rounded to 33.
             s.MouseMove(21, 14, 1);
             s.MouseUp(21, 14);
         },
         {33}},
        {"a click on the horizontal right arrow",
         0,
         [](THeadlessDriver& s) { s.Click(31, 14); },
         {1}},
    };
    for (const TMouseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build(c.Start);
        Screen.Advance(1000); // no double click with the last case
        c.Gesture(Screen);
        Keys({kbEsc});
        EXPECT_EQ(Run(*Dialog), cmCancel);
        EXPECT_EQ(Listener->Changed, c.Changes);
        EXPECT_EQ(Listener->Clicked, 1) << "the press is announced";
    }
}

TEST_F(ScrollBarTest, TheThumbFollowsADrag) {
    Build();
    Screen.MouseDown(40, 6);
    Screen.MouseMove(40, 10, 1);
    // Runs with the button still down, so it sees the thumb move during the drag and not just
    // after the release.
    Screen.Then([&] { EXPECT_EQ(Column(), "▲▒▒▒▒■▒▒▒▼"); });
    Screen.MouseUp(40, 10);
    Keys({kbEsc});
    Run(*Dialog);
    // Row 10 is four places below row 6, and 4 * 10 = 40.
    EXPECT_EQ(V->Value, 40);
}

} // namespace
