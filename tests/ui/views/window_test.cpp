// Windows on the desktop: the frame's look, moving and resizing by keyboard
// and mouse, the close and zoom icons, window numbers, cycling through the
// windows, the window commands, terminal resizes and deferred destruction.
#include "support/headless_scenario.h"
#include "ui/menus/status_line.h"
#include "ui/program/desktop.h"
#include "ui/program/program.h"
#include "ui/views/frame.h"
#include "ui/views/window.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A window's bounds on the desktop as {ax, ay, bx, by}.
using TBox = std::array<int, 4>;

TBox BoxOf(const TView* v) {
    const TRect r = v->GetBounds();
    return {r.A.X, r.A.Y, r.B.X, r.B.Y};
}

// The headless screen, also counting the cells the program sends and any
// sent outside the screen.
struct TCountingDriver : TTestScreen {
    using TTestScreen::TTestScreen;
    void WriteRun(int x, int y, const TCell* cells, int count) override {
        const TPoint s = ScreenSize();
        if (x < 0 || y < 0 || y >= s.Y || x + count > s.X)
            ++Outside;
        Sent += count;
        TTestScreen::WriteRun(x, y, cells, count);
    }
    int Sent = 0;
    int Outside = 0;
};

// A 40 by 12 application: row 0 empty (no menu bar), the desktop on rows 1
// to 10 and a status line on row 11 with the window keys.
struct TWindowApp : TApplication {
    TWindowApp() { InitProgram(); }
    TStatusLine* InitStatusLine(TRect r) override {
        r.A.Y = r.B.Y - 1;
        return new TStatusLine(
            r, NewStatusDef(0, 0xFFFF,
                            NewStatusKey("~Alt-F3~ Close", kbAltF3, cmClose,
                                         NewStatusKey("~F6~ Next", kbF6, cmNext,
                                                      NewStatusKey("", kbCtrlF5, cmResize,
                                                                   NewStatusKey("", kbShiftF6,
                                                                                cmPrev, nullptr)))),
                            nullptr));
    }
};

const TCommandSet WindowCommands{cmClose, cmZoom, cmResize, cmNext, cmPrev};

class WindowScenario : public ProgramScenario<TWindowApp, TCountingDriver> {
protected:
    WindowScenario() : ProgramScenario(40, 12) {}

    static TWindow* Open(const TRect& r, std::string_view title, std::int16_t number = wnNoNumber) {
        auto* w = new TWindow(r, title, number);
        Desktop->Insert(w);
        return w;
    }
    // The windows' titles from the back to the front; the selected one is
    // marked with a star.
    static std::string Stack() {
        std::string s;
        for (const auto& v : Desktop->Subviews())
            if (auto* w = dynamic_cast<TWindow*>(v.get())) {
                if (!s.empty())
                    s += ' ';
                s += w->Title;
                if (w->GetState(sfSelected))
                    s += '*';
            }
        return s;
    }
};

// ---------------------------------------------------------------- the look

TEST_F(WindowScenario, ActiveAndPassiveFramesWithShadows) {
    Open(TRect(1, 1, 23, 7), "Doc", 1);
    Open(TRect(16, 3, 38, 9), "Notes", 2);
    App->Flush();
    // clang-format off
    const std::vector<std::string> expected{
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒┌─────── Doc ──1─────┐▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒│                    │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒│              ╔═[■]══ Notes ═2═[↑]═╗▒▒",
        "▒│              ║                    ║▒▒",
        "▒│              ║                    ║▒▒",
        "▒└──────────────║                    ║▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║                    ║▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒╚═══════════════════─┘▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
    };
    // clang-format on
    EXPECT_EQ(Rows(TRect(0, 1, 40, 11)), expected);

    // Frame colours: passive, active, and the icons and resize corner.
    EXPECT_EQ(Screen.AttrAt(1, 2), 0x17);
    EXPECT_EQ(Screen.AttrAt(16, 4), 0x1F);
    EXPECT_EQ(Screen.AttrAt(19, 4), 0x1A); // ■
    EXPECT_EQ(Screen.AttrAt(18, 4), 0x1F); // [
    EXPECT_EQ(Screen.AttrAt(34, 4), 0x1A); // ↑
    EXPECT_EQ(Screen.AttrAt(36, 9), 0x1A); // ─ of the corner
    EXPECT_EQ(Screen.AttrAt(37, 9), 0x1A); // ┘
    EXPECT_EQ(Screen.AttrAt(35, 9), 0x1F);

    // The front window's shadow: two columns right from one row down, and
    // the row below from two columns in; the character under it stays.
    for (int y = 5; y <= 10; ++y)
        for (int x = 38; x <= 39; ++x)
            EXPECT_EQ(Screen.AttrAt(x, y), 0x08) << x << "," << y;
    for (int x = 18; x <= 37; ++x)
        EXPECT_EQ(Screen.AttrAt(x, 10), 0x08) << x;
    EXPECT_EQ(Screen.AttrAt(38, 4), 0x71);
    EXPECT_EQ(Screen.AttrAt(17, 10), 0x71);
    // The back window's shadow falls partly on the front window, which
    // covers it.
    EXPECT_EQ(Screen.AttrAt(24, 3), 0x08);
    EXPECT_EQ(Screen.AttrAt(3, 8), 0x08);
    EXPECT_EQ(Screen.AttrAt(2, 8), 0x71);
    EXPECT_EQ(Screen.AttrAt(24, 5), 0x1F);
}

TEST_F(WindowScenario, TopAndBottomLines) {
    struct TCase {
        const char* Name;
        const char* Title;
        std::int16_t Number;
        std::uint8_t Flags;
        bool Active;
        bool Zoomed;
        const char* Top;
        const char* Bottom;
    };
    constexpr std::uint8_t all = wfMove | wfGrow | wfClose | wfZoom;
    const TCase cases[] = {
        {"active", "Notes", 2, all, true, false, "╔═[■]══ Notes ═2═[↑]═╗",
         "╚═══════════════════─┘"},
        {"passive", "Notes", 2, all, false, false, "┌────── Notes ─2─────┐",
         "└────────────────────┘"},
        {"no number", "Notes", wnNoNumber, all, true, false, "╔═[■]══ Notes ═══[↑]═╗",
         "╚═══════════════════─┘"},
        {"long title cut", "Receipts 1993", 1, all, true, false, "╔═[■]═ Receip ═1═[↑]═╗",
         "╚═══════════════════─┘"},
        {"no icons, no corner", "Notes", 2, wfMove, true, false, "╔══════ Notes ═════2═╗",
         "╚════════════════════╝"},
        {"zoomed", "Notes", 2, all, true, true, "╔═[■]═══════════ Notes ══════════2═[↕]═╗",
         "╚═════════════════════════════════════─┘"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWindow* back = Open(TRect(0, 6, 20, 9), "Back");
        TWindow* w = Open(TRect(2, 1, 24, 6), c.Title, c.Number);
        w->Flags = c.Flags;
        if (c.Zoomed)
            w->Zoom();
        if (!c.Active)
            back->Select();
        App->Flush();
        const TRect r = w->GetBounds();
        const std::string top(c.Top), bottom(c.Bottom);
        EXPECT_EQ(Screen.Region(TRect(r.A.X, r.A.Y + 1, r.B.X, r.A.Y + 2)), top);
        EXPECT_EQ(Screen.Region(TRect(r.A.X, r.B.Y, r.B.X, r.B.Y + 1)), bottom);
        std::unique_ptr<TView> gone = Desktop->Remove(w);
        gone = Desktop->Remove(back);
    }
}

// ------------------------------------------------------ keyboard move/size

TEST_F(WindowScenario, KeyboardMoveAndResize) {
    struct TKey {
        std::uint16_t Code;
        std::uint8_t Shift;
        int Times;
    };
    struct TCase {
        const char* Name;
        std::vector<TKey> Keys;
        TBox Expected;
    };
    // The window starts at 5,2 with 20 by 6 cells on the 40 by 10 desktop.
    const TCase cases[] = {
        {"arrows move", {{kbRight, 0, 2}, {kbDown, 0, 1}, {kbEnter, 0, 1}}, {7, 3, 27, 9}},
        {"shift arrows resize",
         {{kbRight, kbShift, 2}, {kbDown, kbShift, 1}, {kbEnter, 0, 1}},
         {5, 2, 27, 9}},
        {"shift left shrinks", {{kbLeft, kbShift, 1}, {kbEnter, 0, 1}}, {5, 2, 24, 8}},
        {"esc restores", {{kbRight, 0, 3}, {kbDown, kbShift, 2}, {kbEsc, 0, 1}}, {5, 2, 25, 8}},
        {"not above the desktop", {{kbUp, 0, 5}, {kbEnter, 0, 1}}, {5, 0, 25, 6}},
        {"at least 16 by 6",
         {{kbLeft, kbShift, 10}, {kbUp, kbShift, 3}, {kbEnter, 0, 1}},
         {5, 2, 21, 8}},
        {"at most the desktop",
         {{kbRight, kbShift, 30}, {kbDown, kbShift, 10}, {kbEnter, 0, 1}},
         {5, 2, 45, 12}},
        {"one column stays on the left", {{kbLeft, 0, 30}, {kbEnter, 0, 1}}, {-19, 2, 1, 8}},
        {"one column stays on the right", {{kbRight, 0, 40}, {kbEnter, 0, 1}}, {39, 2, 59, 8}},
        {"the top row stays on the desktop", {{kbDown, 0, 20}, {kbEnter, 0, 1}}, {5, 9, 25, 15}},
        {"other keys are ignored",
         {{'a', 0, 1}, {kbF6, 0, 1}, {kbRight, 0, 1}, {kbEnter, 0, 1}},
         {6, 2, 26, 8}},
    };
    TWindow* w = Open(TRect(5, 2, 25, 8), "Doc", 1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        w->Locate(TRect(5, 2, 25, 8));
        Screen.Key(kbCtrlF5);
        for (const TKey& k : c.Keys)
            for (int i = 0; i < k.Times; ++i)
                Screen.Key(k.Code, k.Shift);
        Run();
        EXPECT_EQ(BoxOf(w), c.Expected);
        EXPECT_FALSE(w->GetState(sfDragging));
    }
}

TEST_F(WindowScenario, KeyboardDragShowsTheDraggingFrameAndEndsAsBefore) {
    TWindow* w = Open(TRect(1, 1, 23, 7), "Doc", 1);
    // A command event starts it as well as the key does.
    App->PutEvent(TEvent::Message(evCommand, cmResize));
    Screen.Then([&] {
        // Single lines in the icon colour.
        EXPECT_EQ(Screen.Line(2), "▒┌─[■]─── Doc ──1─[↑]─┐▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
        EXPECT_EQ(Screen.AttrAt(1, 2), 0x1A);
        EXPECT_TRUE(w->GetState(sfDragging));
    });
    Keys({kbRight});
    Screen.Then([&] {
        EXPECT_EQ(Screen.Line(2), "▒▒┌─[■]─── Doc ──1─[↑]─┐▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
        EXPECT_EQ(Screen.Line(7), "▒▒└────────────────────┘▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
    });
    Keys({kbEnter});
    Screen.Then([&] {
        EXPECT_EQ(Screen.Line(2), "▒▒╔═[■]═══ Doc ══1═[↑]═╗▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
        EXPECT_EQ(Screen.AttrAt(2, 2), 0x1F);
    });
    Run();
    EXPECT_EQ(BoxOf(w), (TBox{2, 1, 24, 7}));
}

// ------------------------------------------------------------------ mouse

TEST_F(WindowScenario, DraggingTheTopLineMovesTheWindow) {
    TWindow* w = Open(TRect(5, 2, 25, 8), "Doc", 1);
    // The top line is on screen row 3; take it by the title.
    Screen.MouseDown(14, 3);
    Screen.MouseMove(17, 5, mbLeftButton);
    Screen.Then([&] {
        EXPECT_EQ(BoxOf(w), (TBox{8, 4, 28, 10}));
        EXPECT_TRUE(w->GetState(sfDragging));
    });
    // Up to the screen's top row: the window stays on the desktop.
    Screen.MouseMove(10, 0, mbLeftButton);
    Screen.Then([&] { EXPECT_EQ(BoxOf(w), (TBox{1, 0, 21, 6})); });
    Screen.MouseMove(12, 2, mbLeftButton);
    Screen.MouseUp(12, 2);
    Run();
    EXPECT_EQ(BoxOf(w), (TBox{3, 1, 23, 7}));
    EXPECT_FALSE(w->GetState(sfDragging));
}

TEST_F(WindowScenario, DraggingTheCornerResizesTheWindow) {
    TWindow* w = Open(TRect(5, 2, 25, 8), "Doc", 1);
    // The corner is at columns 23 and 24 of screen row 8.
    Screen.MouseDown(24, 8);
    Screen.MouseMove(28, 10, mbLeftButton);
    Screen.Then([&] { EXPECT_EQ(BoxOf(w), (TBox{5, 2, 29, 10})); });
    // Not below 16 by 6.
    Screen.MouseMove(6, 4, mbLeftButton);
    Screen.Then([&] { EXPECT_EQ(BoxOf(w), (TBox{5, 2, 21, 8})); });
    Screen.MouseMove(26, 9, mbLeftButton);
    Screen.MouseUp(26, 9);
    Screen.Then([&] {
        EXPECT_EQ(Screen.Line(8), "▒▒▒▒▒║                    ║▒▒▒▒▒▒▒▒▒▒▒▒▒");
        EXPECT_EQ(Screen.Line(9), "▒▒▒▒▒╚═══════════════════─┘▒▒▒▒▒▒▒▒▒▒▒▒▒");
    });
    // The corner of the other side does nothing.
    Screen.MouseDown(5, 9);
    Screen.MouseMove(3, 10, mbLeftButton);
    Screen.MouseUp(3, 10);
    Run();
    EXPECT_EQ(BoxOf(w), (TBox{5, 2, 27, 9}));
}

TEST_F(WindowScenario, CloseIconClosesOnReleaseOverIt) {
    Open(TRect(0, 0, 20, 6), "Back", 1);
    Open(TRect(5, 2, 25, 8), "Front", 2);
    // Pressed on the icon but released elsewhere: nothing.
    Screen.MouseDown(8, 3);
    Screen.MouseMove(12, 3, mbLeftButton);
    Screen.MouseUp(12, 3);
    Screen.Then([&] { EXPECT_EQ(Stack(), "Back Front*"); });
    // Pressed and released over it (after moving off and back).
    Screen.Advance(1000);
    Screen.MouseDown(7, 3);
    Screen.MouseMove(12, 3, mbLeftButton);
    Screen.MouseMove(9, 3, mbLeftButton);
    Screen.MouseUp(9, 3);
    Screen.Then([&] {
        EXPECT_EQ(Stack(), "Back*");
        EXPECT_EQ(Screen.Line(1), "╔═[■]═ Back ═1═[↑]═╗▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
        EXPECT_EQ(Screen.Line(3), "║                  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
    });
    Run();
}

TEST_F(WindowScenario, ZoomIconAndDoubleClickOnTheTitleZoomAndUnzoom) {
    TWindow* w = Open(TRect(5, 2, 25, 8), "Doc", 1);
    const TBox normal{5, 2, 25, 8}, zoomed{0, 0, 40, 10};
    // The zoom icon is at columns 21 to 23 of screen row 3.
    Screen.Click(22, 3);
    Screen.Then([&] {
        EXPECT_EQ(BoxOf(w), zoomed);
        EXPECT_EQ(Screen.Line(1), "╔═[■]════════════ Doc ═══════════1═[↕]═╗");
    });
    // Now it is at columns 35 to 37 of row 1.
    Screen.Click(36, 1);
    Screen.Then([&] { EXPECT_EQ(BoxOf(w), normal); });
    Screen.Advance(1000);
    Screen.Click(15, 3);
    Screen.Click(15, 3);
    Screen.Then([&] { EXPECT_EQ(BoxOf(w), zoomed); });
    Screen.Advance(1000);
    Screen.Click(19, 1);
    Screen.Click(19, 1);
    Screen.Then([&] { EXPECT_EQ(BoxOf(w), normal); });
    // Two clicks too far apart in time are no double click.
    Screen.Advance(1000);
    Screen.Click(15, 3);
    Screen.Advance(1000);
    Screen.Click(15, 3);
    Run();
    EXPECT_EQ(BoxOf(w), normal);
}

TEST_F(WindowScenario, ClickingAWindowBehindBringsItToTheFront) {
    TWindow* a = Open(TRect(0, 0, 20, 6), "A", 1);
    Open(TRect(10, 2, 30, 8), "B", 2);
    Open(TRect(20, 4, 40, 10), "C", 3);
    // A's visible part, its close icon position included: the click only
    // selects it.
    Screen.Click(3, 1);
    Screen.Then([&] {
        EXPECT_EQ(Stack(), "B C A*");
        EXPECT_EQ(Screen.Line(1), "╔═[■]═══ A ══1═[↑]═╗▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
        EXPECT_EQ(Screen.Line(3), "║                  ║ ──2─────┐▒▒▒▒▒▒▒▒▒▒");
    });
    // B's inside, where C lies over it: C is hit.
    Screen.Click(25, 6);
    Screen.Then([&] { EXPECT_EQ(Stack(), "B A C*"); });
    Screen.Click(25, 3);
    Run();
    EXPECT_EQ(Stack(), "A C B*");
    EXPECT_EQ(BoxOf(a), (TBox{0, 0, 20, 6}));
}

// ------------------------------------------------- numbers, next and prev

TEST_F(WindowScenario, AltNumberSelectsThatWindow) {
    Open(TRect(0, 0, 20, 6), "A", 1);
    Open(TRect(5, 1, 25, 7), "B", 2);
    Open(TRect(10, 2, 30, 8), "C", 3);
    Open(TRect(15, 3, 35, 9), "D");
    struct TCase {
        std::uint16_t Key;
        const char* Stack;
    };
    const TCase cases[] = {
        {kbAlt2, "A C D B*"}, {kbAlt1, "C D B A*"}, {kbAlt1, "C D B A*"}, // already in front
        {kbAlt9, "C D B A*"},                                             // no such window
        {kbAlt3, "D B A C*"},
    };
    for (const TCase& c : cases) {
        Screen.Key(c.Key);
        Screen.Then([&] { EXPECT_EQ(Stack(), c.Stack) << std::hex << c.Key; });
    }
    Run();
}

TEST_F(WindowScenario, NextAndPrevCycleThroughAllWindows) {
    Open(TRect(0, 0, 20, 6), "A", 1);
    Open(TRect(5, 1, 25, 7), "B", 2);
    Open(TRect(10, 2, 30, 8), "C", 3);
    struct TCase {
        std::uint16_t Key;
        const char* Stack;
    };
    const TCase cases[] = {
        {kbF6, "C A B*"},      {kbF6, "B C A*"},      {kbF6, "A B C*"},
        {kbShiftF6, "B C A*"}, {kbShiftF6, "C A B*"}, {kbShiftF6, "A B C*"},
    };
    for (const TCase& c : cases) {
        Screen.Key(c.Key);
        Screen.Then([&] { EXPECT_EQ(Stack(), c.Stack) << std::hex << c.Key; });
    }
    Screen.Then([&] { EXPECT_EQ(Screen.Line(3), "│    │    ╔═[■]═══ C ══3═[↑]═╗▒▒▒▒▒▒▒▒▒▒"); });
    Run();
}

TEST_F(WindowScenario, CloseClosesTheActiveWindowAndWindowCommandsFollowTheSelection) {
    auto enabled = [] {
        std::string s;
        for (std::uint16_t c : {cmClose, cmZoom, cmResize, cmNext, cmPrev})
            s += TView::CommandEnabled(c) ? '1' : '0';
        return s;
    };
    const std::uint8_t dimmed = StandardAppPalette(AppPalette)[3];
    EXPECT_EQ(enabled(), "00000");
    Open(TRect(0, 0, 20, 6), "A", 1);
    EXPECT_EQ(enabled(), "11111");
    TWindow* b = new TWindow(TRect(5, 1, 25, 7), "B", 2);
    b->Flags = wfMove | wfClose; // no zoom; moving alone still allows cmResize
    Desktop->Insert(b);
    EXPECT_EQ(enabled(), "10111");
    Keys({kbAlt1});
    Screen.Then([&] {
        EXPECT_EQ(Stack(), "B A*");
        EXPECT_EQ(enabled(), "11111");
    });
    Keys({kbAltF3});
    Screen.Then([&] {
        EXPECT_EQ(Stack(), "B*");
        EXPECT_EQ(enabled(), "10111");
        EXPECT_NE(Screen.AttrAt(1, 11), dimmed);
    });
    Keys({kbAltF3});
    Screen.Then([&] {
        EXPECT_EQ(Stack(), "");
        EXPECT_EQ(enabled(), "00000");
        // The status line shows Close and Next dimmed.
        EXPECT_EQ(Screen.AttrAt(1, 11), dimmed);
        EXPECT_EQ(Screen.AttrAt(15, 11), dimmed);
    });
    // With no window the keys do nothing.
    Keys({kbAltF3, kbF6, kbShiftF6, kbCtrlF5, kbRight, kbEnter});
    Run();
    EXPECT_EQ(enabled(), "00000");
}

// ------------------------------------------------------- terminal resize

TEST_F(WindowScenario, TerminalResizeLaysOutAgainAndRedrawsEverything) {
    TWindow* rel = Open(TRect(2, 1, 24, 7), "Rel", 1);
    TWindow* right = Open(TRect(20, 4, 38, 10), "Right", 2);
    right->GrowMode = gfGrowLoX | gfGrowHiX; // keeps its distance from the right edge
    TWindow* fixed = Open(TRect(1, 3, 21, 9), "Fix", 3);
    fixed->GrowMode = 0;
    Screen.Then([&] { Screen.Sent = 0; });
    Screen.Resize(60, 16);
    Screen.Then([&] {
        EXPECT_EQ(Screen.Sent, 60 * 16);
        EXPECT_EQ(Screen.Outside, 0);
        EXPECT_EQ(BoxOf(Desktop), (TBox{0, 1, 60, 15}));
        EXPECT_EQ(BoxOf(StatusLine), (TBox{0, 15, 60, 16}));
        EXPECT_EQ(BoxOf(rel), (TBox{3, 1, 36, 10}));
        EXPECT_EQ(BoxOf(right), (TBox{40, 4, 58, 10}));
        EXPECT_EQ(BoxOf(fixed), (TBox{1, 3, 21, 9}));
        EXPECT_EQ(Screen.Line(15), " Alt-F3 Close  F6 Next                                      ");
        Screen.Sent = 0;
    });
    // Down to the windows' least size: they keep it and come back up onto
    // the desktop, the front one over the others; nothing lands outside the
    // screen.
    Screen.Resize(30, 8);
    Screen.Then([&] {
        EXPECT_EQ(Screen.Sent, 30 * 8);
        EXPECT_EQ(Screen.Outside, 0);
        EXPECT_EQ(BoxOf(Desktop), (TBox{0, 1, 30, 7}));
        EXPECT_EQ(BoxOf(StatusLine), (TBox{0, 7, 30, 8}));
        EXPECT_EQ(BoxOf(rel), (TBox{2, 0, 18, 6}));
        EXPECT_EQ(BoxOf(right), (TBox{10, 0, 28, 6}));
        EXPECT_EQ(BoxOf(fixed), (TBox{1, 0, 21, 6}));
        // clang-format off
        const std::vector<std::string> expected{
            "                              ",
            "▒╔═[■]══ Fix ═3═[↑]═╗2─────┐▒▒",
            "▒║                  ║      │▒▒",
            "▒║                  ║      │▒▒",
            "▒║                  ║      │▒▒",
            "▒║                  ║      │▒▒",
            "▒╚═════════════════─┘──────┘▒▒",
            " Alt-F3 Close  F6 Next        ",
        };
        // clang-format on
        EXPECT_EQ(Rows(TRect(0, 0, 30, 8)), expected);
        // Right's shadow stops at the desktop's edge, above the status line.
        EXPECT_EQ(Screen.AttrAt(28, 6), 0x08);
        EXPECT_EQ(Screen.AttrAt(28, 7), StandardAppPalette(AppPalette)[2]);
    });
    // Grown again, every window has the bounds it had at that size, however
    // small the screen was in between.
    Screen.Resize(60, 16);
    Screen.Then([&] {
        EXPECT_EQ(BoxOf(rel), (TBox{3, 1, 36, 10}));
        EXPECT_EQ(BoxOf(right), (TBox{40, 4, 58, 10}));
        EXPECT_EQ(BoxOf(fixed), (TBox{1, 3, 21, 9}));
    });
    Run();
}

TEST_F(WindowScenario, ViewsKeepTheirSizeThroughAShrinkAndCentredOnesStayCentred) {
    auto* dialog = new TWindow(TRect(0, 0, 30, 8), "Box", wnNoNumber);
    dialog->GrowMode = 0;
    dialog->Options |= ofCentered;
    Desktop->Insert(dialog);
    const TBox start = BoxOf(dialog);
    // A window moved by the user starts from where it was put.
    TWindow* moved = Open(TRect(2, 2, 22, 8), "Moved", 1);
    moved->GrowMode = 0;
    Screen.Resize(20, 5);
    Screen.Then([&] {
        // Clipped, not squeezed, from the desktop's top left corner.
        EXPECT_EQ(BoxOf(dialog), (TBox{0, 0, 30, 8}));
        EXPECT_EQ(BoxOf(moved), (TBox{0, 0, 20, 6}));
        moved->MoveTo(1, 1);
    });
    Screen.Resize(40, 12);
    Screen.Then([&] {
        EXPECT_EQ(BoxOf(dialog), start);
        EXPECT_EQ(BoxOf(moved), (TBox{1, 1, 21, 7}));
    });
    Screen.Resize(80, 25);
    Screen.Then([&] {
        EXPECT_EQ(dialog->Origin, (TPoint{(Desktop->Size.X - 30) / 2, (Desktop->Size.Y - 8) / 2}));
        EXPECT_EQ(dialog->Size, (TPoint{30, 8}));
    });
    Run();
}

TEST_F(WindowScenario, TerminalResizeBringsWindowsBackOntoTheDesktop) {
    struct TCase {
        const char* Name;
        TBox Start; // on the 40 by 10 desktop
        TPoint Screen;
        TBox Expected;
        TBox Back; // once the screen is 40 by 12 again
    };
    // The desktop is the screen less its top and bottom rows. Grown back, a
    // window that was brought in has its old place again.
    const TCase cases[] = {
        {"wholly inside stays", {2, 1, 18, 7}, {30, 9}, {2, 1, 18, 7}, {2, 1, 18, 7}},
        {"partly off the right", {20, 0, 36, 6}, {30, 9}, {14, 0, 30, 6}, {20, 0, 36, 6}},
        {"partly off the bottom", {2, 3, 18, 9}, {30, 9}, {2, 1, 18, 7}, {2, 3, 18, 9}},
        {"off the lower right", {22, 4, 38, 10}, {30, 9}, {14, 1, 30, 7}, {22, 4, 38, 10}},
        {"wholly off and taller", {24, 4, 40, 10}, {22, 5}, {6, 0, 22, 6}, {24, 4, 40, 10}},
        {"wider than the desktop", {20, 1, 36, 7}, {12, 9}, {0, 1, 16, 7}, {20, 1, 36, 7}},
        {"larger than the desktop", {20, 3, 36, 9}, {12, 5}, {0, 0, 16, 6}, {20, 3, 36, 9}},
        // Dragged partly off the desktop, it is brought in by any resize.
        {"dragged off the left", {-10, 2, 6, 8}, {41, 12}, {0, 2, 16, 8}, {0, 2, 16, 8}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWindow* w = Open(TRect(c.Start[0], c.Start[1], c.Start[2], c.Start[3]), "Calc");
        w->GrowMode = 0;
        Screen.Resize(c.Screen.X, c.Screen.Y);
        Screen.Then([&] {
            EXPECT_EQ(BoxOf(w), c.Expected);
            // Seen where it is, active.
            EXPECT_EQ(Screen.Region(TRect(c.Expected[0], c.Expected[1] + 1, c.Expected[0] + 1,
                                          c.Expected[1] + 2)),
                      "╔");
        });
        Screen.Resize(40, 12);
        Screen.Then([&] { EXPECT_EQ(BoxOf(w), c.Back); });
        Run();
        std::unique_ptr<TView> gone = Desktop->Remove(w);
    }
}

// ---------------------------------------------------- deferred destruction

int Destructions = 0;

// A modal view that ends on Esc and, on F9, sends cmClose to its target.
struct TModal : TGroup {
    explicit TModal(TView* target) : TGroup(TRect(0, 0, 10, 3)), Target(target) {}
    void HandleEvent(TEvent& event) override {
        TGroup::HandleEvent(event);
        if (event.What != evKeyDown)
            return;
        if (event.KeyCode == kbEsc)
            EndModal(cmCancel);
        else if (event.KeyCode == kbF9)
            Message(Target, evCommand, cmClose, Target); // destroys the target
        else
            return;
        ClearEvent(event);
    }
    TView* Target;
};

// A window that closes itself from inside its handler and goes on using
// its own fields: on F9 at once; on F8 and then runs a modal view; on F7
// it runs a modal view, in which it is closed by a nested call of its own
// handler.
struct TSelfCloser : TWindow {
    explicit TSelfCloser(const TRect& r) : TWindow(r, "Self", 1) {}
    ~TSelfCloser() override { ++Destructions; }

    void HandleEvent(TEvent& event) override {
        TWindow::HandleEvent(event);
        if (event.What != evKeyDown || event.KeyCode < kbF7 || event.KeyCode > kbF9)
            return;
        const std::uint16_t key = event.KeyCode;
        ClearEvent(event);
        if (key != kbF7)
            Close(); // this window is destroyed after the current event
        if (key != kbF9) {
            TModal modal(this);
            Application->ExecView(&modal);
        }
        // Still ours to use until the event has been dispatched.
        Uses += 1;
        AliveAtEnd = Destructions == 0 && Owner == nullptr;
    }

    int Uses = 0;
    static inline bool AliveAtEnd = false;
};

TEST_F(WindowScenario, AWindowThatClosesItselfLivesUntilItsEventIsDone) {
    struct TCase {
        const char* Name;
        std::vector<std::uint16_t> Keys; // the last one ends the event
    };
    const TCase cases[] = {
        {"at once", {kbF9}},
        {"then runs a modal view", {kbF8, kbEsc}},
        {"from a modal view it runs", {kbF7, kbF9, kbEsc}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Destructions = 0;
        TSelfCloser::AliveAtEnd = false;
        Open(TRect(0, 0, 20, 6), "Other", 2);
        Desktop->Insert(new TSelfCloser(TRect(5, 1, 25, 7)));
        for (std::size_t i = 0; i < c.Keys.size(); ++i) {
            if (i + 1 == c.Keys.size() && i > 0) {
                Screen.Then([&] {
                    // Off the desktop, the other window selected, but alive.
                    EXPECT_EQ(Destructions, 0);
                    EXPECT_EQ(Stack(), "Other*");
                });
            }
            Screen.Key(c.Keys[i]);
        }
        Screen.Then([&] {
            EXPECT_EQ(Destructions, 1);
            EXPECT_EQ(Stack(), "Other*");
        });
        Run();
        EXPECT_TRUE(TSelfCloser::AliveAtEnd);
        EXPECT_EQ(Destructions, 1);
        while (Desktop->First() != Desktop->Background) {
            std::unique_ptr<TView> gone = Desktop->Remove(Desktop->First());
        }
    }
}

} // namespace
