#include "ui/controls/scroller.h"

#include "ui/controls/scroll_bar.h"

#include "support/dialog_scenario.h"

namespace {

// Shows which part of the area it looks at: each line says its row of the
// area and the first column shown.
struct TAreaView : TScroller {
    using TScroller::TScroller;
    void Draw() override {
        TDrawBuffer b;
        for (int y = 0; y < Size.Y; ++y) {
            b.MoveChar(0, ' ', MapColor(1), Size.X);
            b.MoveStr(0, "r" + std::to_string(y + Delta.Y) + " c" + std::to_string(Delta.X),
                      MapColor(1));
            WriteLine(0, y, Size.X, 1, b);
        }
    }
};

// A dialog at screen (10,4) with a probe, an area view of 20 by 5 at
// screen columns 12 to 31, rows 6 to 10, its vertical bar in column 32 and
// its horizontal bar on row 11; the area is 100 by 50.
struct ScrollerTest : DialogScenario {
    std::unique_ptr<TTestDialog> Dialog;
    TProbe* Probe = nullptr;
    TScrollBar* H = nullptr;
    TScrollBar* V = nullptr;
    TAreaView* Area = nullptr;

    void SetUp() override {
        DialogScenario::SetUp();
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 15), "Area");
        Probe = new TProbe(TRect(2, 9, 10, 10));
        Dialog->Insert(Probe);
        H = new TScrollBar(TRect(2, 7, 22, 8));
        V = new TScrollBar(TRect(22, 2, 23, 7));
        Dialog->Insert(H);
        Dialog->Insert(V);
        Area = new TAreaView(TRect(2, 2, 22, 7), H, V);
        Dialog->Insert(Area);
        Area->SetLimit(100, 50);
    }
};

TEST_F(ScrollerTest, TheLimitSetsTheBars) {
    EXPECT_EQ(H->Max, 80);
    EXPECT_EQ(H->PgStep, 19);
    EXPECT_EQ(V->Max, 45);
    EXPECT_EQ(V->PgStep, 4);
    // A smaller area cannot be scrolled, and a scrolled view comes back.
    Area->ScrollTo(30, 40);
    EXPECT_EQ(Area->Delta, (TPoint{30, 40}));
    Area->SetLimit(10, 3);
    EXPECT_EQ(H->Max, 0);
    EXPECT_EQ(Area->Delta, (TPoint{0, 0}));
}

TEST_F(ScrollerTest, ScrollToStaysInsideTheAreaAndMovesTheCursorAlong) {
    Area->SetCursor(5, 2);
    Area->ScrollTo(200, 3);
    EXPECT_EQ(Area->Delta, (TPoint{80, 3}));
    EXPECT_EQ(H->Value, 80);
    EXPECT_EQ(V->Value, 3);
    EXPECT_EQ(Area->Cursor, (TPoint{-75, -1}));
    Area->ScrollTo(-4, 1);
    EXPECT_EQ(Area->Delta, (TPoint{0, 1}));
}

TEST_F(ScrollerTest, FollowsItsBars) {
    Area->Select();
    Screen.Click(32, 10); // the vertical bar's down arrow
    Screen.Then([&] {
        EXPECT_EQ(Rows(TRect(12, 6, 32, 7))[0], "r1 c0               ");
        Screen.Advance(1000);
        Screen.Click(30, 11); // the horizontal bar's page right of the thumb
    });
    Screen.Then([&] {
        EXPECT_EQ(Rows(TRect(12, 6, 32, 7))[0], "r1 c19              ");
        EXPECT_TRUE(V->GetState(sfVisible));
        // The bars go with the selection.
        Probe->Select();
        EXPECT_FALSE(V->GetState(sfVisible));
        EXPECT_FALSE(H->GetState(sfVisible));
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
    EXPECT_EQ(Area->Delta, (TPoint{19, 1}));
}

// The wheel goes to the view under the pointer, focused or not: three rows
// a step over the area or its vertical bar, held at either end; over
// another view it scrolls nothing.
TEST_F(ScrollerTest, TheWheelScrollsWhereThePointerIs) {
    Probe->Select();
    Screen.Wheel(15, 7, 2);
    Screen.Then([&] {
        EXPECT_EQ(Area->Delta, (TPoint{0, 6}));
        Area->Select(); // which shows its bars
        Screen.Wheel(32, 8, -1);
    });
    Screen.Then([&] {
        EXPECT_EQ(Area->Delta, (TPoint{0, 3}));
        Screen.Wheel(15, 7, -5);
    });
    Screen.Then([&] {
        EXPECT_EQ(Area->Delta, (TPoint{0, 0}));
        Screen.Wheel(15, 7, 40);
    });
    Screen.Then([&] {
        EXPECT_EQ(Area->Delta, (TPoint{0, 45}));
        Screen.Wheel(13, 12, 3); // over the probe
    });
    Screen.Then([&] {
        EXPECT_EQ(Area->Delta, (TPoint{0, 45}));
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
}

} // namespace
