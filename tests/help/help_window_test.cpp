// The help window: its look and colours, the commands it enables, how it
// closes, and the viewer's re-wrapping when the window changes size.
#include "help_scenario.h"

#include "ids/help_contexts.h"
#include "ui/program/desktop.h"

namespace {

// The tests build a THelpImage, open a topic from it, queue keys and Screen.Then() steps, and only
// then enter the event loop. The queued steps run in order inside that loop, so an expectation in
// a Then() sees the effect of the keys queued before it, while one outside sees the state before
// or after the run.
struct HelpWindowTest : HelpScenario {};

using TRows = std::vector<std::string>;

TEST_F(HelpWindowTest, WindowDrawnWithTheHelpColours) {
    const std::vector<THelpPara> text = {
        {"\rTillwright keeps the cash receipts of a year. See Receipts to enter them, or "
         "Reports to print them.\r",
         true},
        {"\r  F1      Help on help\r  Alt-F1  Previous topic", false},
    };
    THelpImage image;
    image.Topic(1, text,
                {RefOn(text, "Receipts", 2), RefOn(text, "Reports", 3), RefOn(text, "Alt-F1", 4)});
    Open(image, 1);
    Screen.Then([&] {
        EXPECT_EQ(Window->GetBounds(), TRect(5, 2, 55, 20)) << "centred on the screen";
        // The viewer leaves two columns free at each side of the window and one row at top and
        // bottom, so a window of 50 by 18 holds 46 by 16 cells of text.
        EXPECT_EQ(Viewer->GetBounds(), TRect(2, 1, 48, 17));
        // clang-format off
        const TRows expected{
            "╔═[■]═════════════════ Help ═════════════════[↑]═╗",
            "║                                                ▲",
            "║ Tillwright keeps the cash receipts of a year.  ■",
            "║ See Receipts to enter them, or Reports to      ▒",
            "║ print them.                                    ▒",
            "║                                                ▒",
            "║   F1      Help on help                         ▒",
            "║   Alt-F1  Previous topic                       ▒",
            "║                                                ▒",
            "║                                                ▒",
            "║                                                ▒",
            "║                                                ▒",
            "║                                                ▒",
            "║                                                ▒",
            "║                                                ▒",
            "║                                                ▒",
            "║                                                ▼",
            "╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘",
        };
        // clang-format on
        EXPECT_EQ(Screen.Rows(TRect(5, 2, 55, 20)), expected);

        struct TColour {
            int X, Y;
            std::uint8_t Attr;
            const char* What;
        };
        // These are screen cells: the viewer's first cell is at 5 + 2 = 7 across and 2 + 1 = 3
        // down. "Receipts" follows "See " in the third row, so it covers 7 + 4 = 11 to 18 in row
        // 5. Checking both ends and the blanks beside them catches a highlight that is one cell
        // too long or too short.
        const TColour colours[] = {
            {5, 3, 0x3F, "frame, active"},
            {8, 2, 0x3A, "close icon"},
            {6, 3, 0x3F, "inside the frame"},
            {54, 4, 0x13, "vertical bar's thumb"},
            {54, 5, 0x13, "vertical bar's page"},
            {9, 19, 0x13, "horizontal bar's page"},
            {7, 4, 0x30, "normal text"},
            {10, 5, 0x30, "blank before a reference"},
            {11, 5, 0x1E, "selected reference, first cell"},
            {18, 5, 0x1E, "selected reference, last cell"},
            {19, 5, 0x30, "blank after it"},
            {38, 5, 0x3E, "reference"},
            {44, 5, 0x3E, "reference, last cell"},
            {45, 5, 0x30, "after the reference"},
            {9, 9, 0x3E, "reference in a paragraph that does not wrap"},
            {7, 18, 0x30, "an empty row"},
        };
        for (const TColour& c : colours)
            EXPECT_EQ(Screen.AttrAt(c.X, c.Y), c.Attr) << c.What;
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmClose);
}

TEST_F(HelpWindowTest, TheViewerEnablesZoomAndUndoWhileItLives) {
    // The enabled commands are state shared by all views, so both are switched off first.
    // Otherwise the expectations after Open() could pass on what an earlier test left enabled.
    TView::DisableCommands(TCommandSet{cmUndo, cmZoom});
    THelpImage image;
    image.Topic(1, {{"Text"}});
    Open(image, 1);
    EXPECT_TRUE(TView::CommandEnabled(cmUndo));
    EXPECT_TRUE(TView::CommandEnabled(cmZoom));
    EXPECT_EQ(Viewer->HelpCtx, hcHelp);
    Screen.Then([&] {
        // The status line goes by the focused view's context.
        EXPECT_EQ(App->GetHelpCtx(), hcHelp);
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmClose);
    // Ending the modal run does not destroy the window, which the fixture still owns. The viewer
    // goes with it here, and only then must cmUndo be off.
    Window.reset();
    EXPECT_FALSE(TView::CommandEnabled(cmUndo));
}

TEST_F(HelpWindowTest, EscAndTheCloseCommandsEndTheModalRun) {
    THelpImage image;
    image.Topic(1, {{"Text"}});
    struct TCase {
        const char* Name;
        std::function<void()> Close;
    };
    // The click hits the square in "[■]", the fourth cell of the top row: 5 + 3 = 8 across, row 2.
    const TCase cases[] = {
        {"Esc", [&] { Screen.Key(kbEsc); }},
        {"cmClose, as the status line sends it",
         [&] { App->PutEvent(TEvent::Message(evCommand, cmClose)); }},
        {"the close icon", [&] { Screen.Click(8, 2); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each way of closing needs a newly opened window. After the run the window still exists
        // but must have left its owner, hence the null Owner below.
        Open(image, 1);
        Screen.Then(c.Close);
        EXPECT_EQ(Run(), cmClose);
        EXPECT_EQ(Window->Owner, nullptr);
    }
}

TEST_F(HelpWindowTest, EscClosesAHelpWindowThatIsNotModal) {
    THelpImage image;
    image.Topic(1, {{"Text"}});
    Open(image, 1);
    // The desktop takes over the window here, so the fixture's Window is null from now on. Closing
    // destroys the window and its viewer, which is why the checks ask the desktop and the command
    // set instead of following the old pointers.
    Desktop->Insert(Window.release());
    Screen.Key(kbEsc);
    Screen.Then([&] {
        EXPECT_EQ(Desktop->FirstThat([](TView* v) { return dynamic_cast<THelpWindow*>(v); }),
                  nullptr);
        EXPECT_FALSE(TView::CommandEnabled(cmUndo)) << "the viewer is gone";
    });
    // App->Run() is the program's own loop, not a modal run of the window, so closing the window
    // does not end it. The interrupt has to be queued after the checks.
    Screen.Interrupt();
    App->Run();
}

TEST_F(HelpWindowTest, PgUpAndPgDnPageUpAndDownThoughBothBarsTakeKeys) {
    // 40 lines of 60 columns that do not wrap: longer and wider than the
    // viewer's 46 by 16, so both bars can move. A page is 15 lines.
    std::string lines;
    for (int i = 1; i <= 40; ++i) {
        std::string line = "Line " + std::to_string(i);
        line += std::string(59 - line.size(), '.') + "|";
        lines += (i > 1 ? "\r" : "") + line;
    }
    THelpImage image;
    image.Topic(1, {{lines, false}});
    Open(image, 1);
    struct TStep {
        std::uint16_t Key;
        TPoint Delta;
        const char* Top; // the start of the viewer's first row
    };
    const TStep steps[] = {
        {kbPgDn, {0, 15}, "Line 16."}, {kbPgDn, {0, 24}, "Line 25."}, // the last page
        {kbPgUp, {0, 9}, "Line 10."},  {kbPgUp, {0, 0}, "Line 1."},
        {kbRight, {1, 0}, "ine 1."},   {kbPgDn, {1, 15}, "ine 16."}, // sideways stays put
        {kbPgUp, {1, 0}, "ine 1."},
    };
    for (const TStep& s : steps) {
        Screen.Key(s.Key);
        // The step runs after this loop has ended, yet s stays usable because it refers to an
        // element of steps, which lives until Run() returns.
        Screen.Then([&] {
            SCOPED_TRACE(testing::Message() << "key " << s.Key << " to " << s.Delta.Y);
            EXPECT_EQ(Viewer->Delta, s.Delta);
            EXPECT_EQ(Viewer->HScrollBar->Value, s.Delta.X);
            EXPECT_EQ(Viewer->VScrollBar->Value, s.Delta.Y);
            EXPECT_EQ(Shown().rfind(s.Top, 0), 0u) << Shown();
        });
    }
    Screen.Then([&] { Screen.Key(kbEsc); });
    EXPECT_EQ(Run(), cmClose);
}

TEST_F(HelpWindowTest, ResizingRewrapsTheTextAndResetsTheVerticalLimit) {
    // Words of seven characters with their blank: six to a line at 46
    // columns, eight at 56, three at 26; then 21 lines that do not wrap.
    std::string words, rows;
    // The padding zero keeps the words equally long, so the line counts below follow from the
    // width alone.
    for (int i = 1; i <= 24; ++i)
        words += (i > 1 ? " word" : "word") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    for (int i = 1; i <= 20; ++i)
        rows += "\rrow " + std::to_string(i);
    THelpImage image;
    image.Topic(1, {{words, true}, {rows, false}});
    Open(image, 1);
    // 24 words at six to a line give 4 lines. The second paragraph starts with a return, so its 20
    // rows come after an empty line and make 21. That is 25 lines over 16 rows, and Ctrl-PgDn must
    // stop at 9.
    ASSERT_EQ(Viewer->Limit, (TPoint{78, 4 + 21}));
    Screen.Key(kbCtrlPgDn); // the vertical bar takes it: to the end
    Screen.Then([&] {
        EXPECT_EQ(Viewer->Delta.Y, 9);
        App->PutEvent(TEvent::Message(evCommand, cmZoom));
    });
    // Zoomed, eight words fit in a line, as 8 * 7 = 56, and 3 + 21 = 24 lines over 20 rows leave a
    // maximum of 4. The old position 9 lies beyond that and has to come down with it.
    Screen.Then([&] {
        EXPECT_EQ(Viewer->Size, (TPoint{56, 20}));
        EXPECT_EQ(Viewer->Limit, (TPoint{78, 3 + 21}));
        EXPECT_EQ(Viewer->VScrollBar->Max, 4);
        EXPECT_EQ(Viewer->Delta.Y, 4) << "kept within the new limit";
        Window->Locate(TRect(5, 2, 35, 20));
    });
    // At 26 columns a fourth word would end at column 27, so three fit and 24 words take 8 lines:
    // 29 lines less 16 rows is 13. The horizontal limit stays 78 at each width, so only the bar's
    // maximum changes.
    Screen.Then([&] {
        EXPECT_EQ(Viewer->Size, (TPoint{26, 16}));
        EXPECT_EQ(Viewer->Limit, (TPoint{78, 8 + 21}));
        EXPECT_EQ(Viewer->VScrollBar->Max, 13);
        EXPECT_EQ(Viewer->HScrollBar->Max, 78 - 26);
        // The text has to be back at its top before the next step compares the first four rows.
        Screen.Key(kbCtrlPgUp);
    });
    Screen.Then([&] {
        EXPECT_EQ(ViewerText(4, 26), (TRows{"word01 word02 word03", "word04 word05 word06",
                                            "word07 word08 word09", "word10 word11 word12"}));
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmClose);
}

} // namespace
