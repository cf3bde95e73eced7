// The help viewer's keys, clicks and commands: moving the selection through
// the cross references and keeping it in view, following references, and
// going back through the topics shown.
#include "help_scenario.h"

#include "ids/commands.h"
#include "ids/help_contexts.h"

#include <functional>

namespace {

struct HelpViewerTest : HelpScenario {};

using TRows = std::vector<std::string>;

// "See Alpha and Beta." on the first line, its references to topics 2 and
// 3 at columns 4 to 8 and 14 to 17; topics 2 and 3 say their names.
THelpImage TwoRefs() {
    // The carriage return starts a second line, which gives the tests a row under Alpha that holds
    // no reference.
    const std::vector<THelpPara> text = {{"See Alpha and Beta.\rNothing here.", false}};
    THelpImage image;
    // Selected counts the places in this list from 1, not the topics: 1 is Alpha, leading to topic
    // 2, and 2 is Beta, leading to topic 3. With 0 no reference is selected.
    image.Topic(1, text, {RefOn(text, "Alpha", 2), RefOn(text, "Beta", 3)});
    image.Topic(2, {{"Topic Alpha"}});
    image.Topic(3, {{"Topic Beta"}});
    return image;
}

TEST_F(HelpViewerTest, TabAndShiftTabCycleThroughTheReferences) {
    const std::vector<THelpPara> text = {{"One two three", false}};
    THelpImage image;
    image.Topic(1, text, {RefOn(text, "One", 5), RefOn(text, "two", 6), RefOn(text, "three", 7)});
    image.Topic(2, {{"No references at all"}});
    struct TCase {
        int Topic;
        int From;
        std::uint16_t Key;
        int Selected;
    };
    // Both keys wrap at the ends, from 3 to 1 and from 1 to 3. In topic 2, which has no
    // references, Selected must stay at 1.
    const TCase cases[] = {
        {1, 1, kbTab, 2},      {1, 3, kbTab, 1}, {1, 2, kbShiftTab, 1},
        {1, 1, kbShiftTab, 3}, {2, 1, kbTab, 1}, {2, 1, kbShiftTab, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "topic " << c.Topic << " from " << c.From << " key " << c.Key);
        Open(image, c.Topic);
        Viewer->Selected = c.From;
        Screen.Keys({c.Key, kbEsc});
        EXPECT_EQ(Run(), cmClose);
        EXPECT_EQ(Viewer->Selected, c.Selected);
        EXPECT_EQ(Viewer->Delta, (TPoint{0, 0}));
    }
}

TEST_F(HelpViewerTest, TabScrollsTheSelectedReferenceIntoView) {
    // 40 lines that do not wrap: Alpha on line 2 at column 7, Beta on line
    // 30 at column 8, Gamma on line 31 at column 60.
    std::string lines;
    // The line numbers count from 1 but Delta counts from 0, so Alpha stands in row 1, Beta in row
    // 29 and Gamma in row 30.
    for (int i = 1; i <= 40; ++i) {
        std::string line = "Line " + std::to_string(i);
        if (i == 2)
            line += " Alpha";
        else if (i == 30)
            line += " Beta";
        else if (i == 31)
            line += std::string(60 - line.size(), '.') + "Gamma";
        lines += (i > 1 ? "\r" : "") + line;
    }
    const std::vector<THelpPara> text = {{lines, false}};
    THelpImage image;
    image.Topic(1, text,
                {RefOn(text, "Alpha", 2), RefOn(text, "Beta", 3), RefOn(text, "Gamma", 4)});
    Open(image, 1);
    struct TStep {
        std::uint16_t Key;
        int Selected;
        TPoint Delta;
    };
    // The view moves no further than it must to show the reference's first letter within 46
    // columns and 16 rows. Gamma in column 60 and row 30 needs 60 - 45 = 15 and 30 - 15 = 15.
    // Alpha lies left of and above that view, so its own column and row, 7 and 1, become the first
    // ones.
    const TStep steps[] = {
        {kbTab, 2, {0, 14}},  // below: its line becomes the last row
        {kbTab, 3, {15, 15}}, // right and below: the last column and row
        {kbTab, 1, {7, 1}},   // left and above: the first column and row
        {kbShiftTab, 3, {15, 15}}, {kbShiftTab, 2, {8, 15}}, // left only; the line is in view
        {kbShiftTab, 1, {7, 1}},
    };
    for (const TStep& s : steps) {
        Screen.Key(s.Key);
        // Runs later, inside Run, when the loop is over. By then s still refers to an element of
        // steps, which has to live until Run returns.
        Screen.Then([&] {
            SCOPED_TRACE(testing::Message() << "to reference " << s.Selected);
            EXPECT_EQ(Viewer->Selected, s.Selected);
            EXPECT_EQ(Viewer->Delta, s.Delta);
        });
    }
    Screen.Then([&] {
        // Alpha's line at the top, from Alpha on.
        EXPECT_EQ(ViewerText(1)[0], "Alpha");
        EXPECT_EQ(Screen.AttrAt(ViewerX, ViewerY), 0x1E);
        // The bars take the arrows: one column right cuts the reference at
        // the left edge.
        Screen.Keys({kbRight, kbDown});
    });
    // The keys queued in the step before are handled ahead of this one: from {7, 1}, one column
    // right and one row down make {8, 2}.
    Screen.Then([&] {
        EXPECT_EQ(Viewer->Delta, (TPoint{8, 2}));
        Screen.Key(kbUp);
    });
    Screen.Then([&] {
        EXPECT_EQ(ViewerText(1)[0], "lpha");
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Screen.AttrAt(ViewerX + x, ViewerY), 0x1E) << x;
        EXPECT_EQ(Screen.AttrAt(ViewerX + 4, ViewerY), 0x30);
        // Gamma, whose first letter shows in the last column.
        Screen.Key(kbShiftTab);
    });
    Screen.Then([&] {
        EXPECT_EQ(Viewer->Delta, (TPoint{15, 15}));
        // From column 15 on, the row shows the dots of columns 15 to 59, 45 of them, then the G in
        // column 60.
        EXPECT_EQ(ViewerText(16).back(), std::string(45, '.') + "G");
        EXPECT_EQ(Screen.AttrAt(ViewerX + 45, ViewerY + 15), 0x1E);
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(), cmClose);
}

TEST_F(HelpViewerTest, EnterAndDoubleClicksFollowReferencesAndClicksSelect) {
    const THelpImage image = TwoRefs();
    struct TCase {
        const char* Name;
        int Selected;  // before
        TPoint Scroll; // before
        std::function<void()> Act;
        int SelectedAfter; // on the first topic
        std::string Shown;
    };
    // Clicks and keys at columns and rows of the viewer.
    const auto click = [this](int col, int row) {
        // Copies col and row, since the inner lambda runs after the call that made it has
        // returned.
        return [this, col, row] { Screen.Click(ViewerX + col, ViewerY + row); };
    };
    const auto doubleClick = [this](int col) {
        return [this, col] {
            Screen.Click(ViewerX + col, ViewerY);
            Screen.Click(ViewerX + col, ViewerY);
        };
    };
    const auto key = [this](std::uint16_t k) { return [this, k] { Screen.Key(k); }; };
    // Alpha covers columns 4 to 8 and Beta 14 to 17, so a click at 17 still hits and one at 9
    // misses. Scrolled by 2, the viewer's column 2 shows text column 4, Alpha's first.
    const TCase cases[] = {
        {"Enter", 2, {0, 0}, key(kbEnter), 2, "Topic Beta"},
        {"Enter with no reference selected", 0, {0, 0}, key(kbEnter), 0, "See Alpha and Beta."},
        {"click on a reference's first cell", 2, {0, 0}, click(4, 0), 1, "See Alpha and Beta."},
        {"click on a reference's last cell", 1, {0, 0}, click(17, 0), 2, "See Alpha and Beta."},
        {"click just past a reference", 2, {0, 0}, click(9, 0), 2, "See Alpha and Beta."},
        {"click below a reference", 2, {0, 0}, click(4, 1), 2, "See Alpha and Beta."},
        {"click on a scrolled text", 2, {2, 0}, click(2, 0), 1, "e Alpha and Beta."},
        {"double click", 1, {0, 0}, doubleClick(15), 2, "Topic Beta"},
        {"double click past a reference", 1, {0, 0}, doubleClick(19), 1, "See Alpha and Beta."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(image, 1);
        Viewer->Selected = c.Selected;
        Viewer->ScrollTo(c.Scroll.X, c.Scroll.Y);
        c.Act();
        // The topics reached begin with "Topic" and the first one does not, so the expected text
        // also tells whether the reference is followed.
        const bool follows = c.Shown.starts_with("Topic");
        Screen.Then([&] {
            EXPECT_EQ(Shown(), c.Shown);
            if (!follows) {
                EXPECT_EQ(Viewer->Selected, c.SelectedAfter);
            }
            // Lets the clock run on, so that a click in the next case is not joined with this
            // one's into a double click.
            Screen.Advance(1000);
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(), cmClose);
        if (follows) {
            // Stack has the topic on show first and the one before it next. Both cases that follow
            // a reference go from topic 1 to topic 3.
            EXPECT_EQ(Viewer->Stack[0], 3);
            EXPECT_EQ(Viewer->Stack[1], 1);
            EXPECT_EQ(Viewer->Selected, 1) << "a new topic starts at its first reference";
        }
    }
}

TEST_F(HelpViewerTest, TheHistoryHoldsTheTopicOnShowAndTheSevenBefore) {
    // Topics 1 to 9 each lead on to the next; topic 0 is there too.
    THelpImage image;
    image.Topic(0, {{"Topic 0"}});
    // Topic 9 refers to a topic 10 that is not in the image. It is not reached, as eight Enters
    // from topic 1 stop at topic 9.
    for (int n = 1; n <= 9; ++n) {
        const std::vector<THelpPara> text = {{"Topic " + std::to_string(n) + " next"}};
        image.Topic(n, text, {RefOn(text, "next", n + 1)});
    }
    Open(image, 1);
    TRows shown;
    const auto record = [&] { shown.push_back(Shown()); };
    // With the opening one, nine topics are shown, one more than the history holds, so topic 1 is
    // pushed out.
    for (int i = 0; i < 8; ++i) {
        Screen.Key(kbEnter);
        Screen.Then(record);
    }
    // Seven steps go back from topic 9 to topic 2. The eighth finds no topic left and shows topic
    // 0.
    for (int i = 0; i < 8; ++i) {
        Screen.Key(kbAltF1);
        Screen.Then(record);
    }
    Screen.Key(kbEsc);
    EXPECT_EQ(Run(), cmClose);
    EXPECT_EQ(shown, (TRows{
                         "Topic 2 next",
                         "Topic 3 next",
                         "Topic 4 next",
                         "Topic 5 next",
                         "Topic 6 next",
                         "Topic 7 next",
                         "Topic 8 next",
                         "Topic 9 next",
                         // Back through seven; topic 1 has fallen out.
                         "Topic 8 next",
                         "Topic 7 next",
                         "Topic 6 next",
                         "Topic 5 next",
                         "Topic 4 next",
                         "Topic 3 next",
                         "Topic 2 next",
                         "Topic 0",
                     }));
}

TEST_F(HelpViewerTest, AltF1AndUndoGoBackToTopicZeroRightAfterOpening) {
    THelpImage withZero = TwoRefs();
    withZero.Topic(0, {{"Topic zero"}});
    const THelpImage withoutZero = TwoRefs();
    struct TCase {
        const char* Name;
        const THelpImage& Image;
        std::function<void()> Back;
        TRows Shown;
    };
    const auto altF1 = [&] { Screen.Key(kbAltF1); };
    const auto undo = [&] { App->PutEvent(TEvent::Message(evCommand, cmUndo)); };
    // What the viewer shows for a topic that the image lacks: an empty row, then the message.
    const TRows invalid{"", " No help available in this context."};
    const TCase cases[] = {
        {"Alt-F1", withZero, altF1, {"Topic zero", ""}},
        {"cmUndo", withZero, undo, {"Topic zero", ""}},
        {"Alt-F1 without a topic 0", withoutZero, altF1, invalid},
        {"cmUndo without a topic 0", withoutZero, undo, invalid},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.Image, 1);
        // Scrolls away from the start, as otherwise the check of Delta below would pass even if
        // going back left it alone.
        Viewer->ScrollTo(3, 0);
        // Queued as a step, so that the key or command arrives while the help window is running.
        Screen.Then(c.Back);
        Screen.Then([&] {
            EXPECT_EQ(ViewerText(2), c.Shown);
            EXPECT_EQ(Viewer->Delta, (TPoint{0, 0})) << "a new topic shows from its start";
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(), cmClose);
    }
}

TEST_F(HelpViewerTest, HelpOnHelpAndTheIndexSwitchTopicAndCanBeLeftAgain) {
    THelpImage image = TwoRefs();
    image.Topic(hcHelpHelp, {{"Using help"}});
    image.Topic(hcHelpIndex, {{"Index"}});
    struct TCase {
        std::uint16_t Command;
        const char* Shown;
        int Context;
    };
    for (const TCase& c :
         {TCase{cmHelpHelp, "Using help", hcHelpHelp}, TCase{cmHelpIndex, "Index", hcHelpIndex}}) {
        SCOPED_TRACE(c.Shown);
        // Starts from topic 2, whose text then proves that Alt-F1 returns to the topic that was
        // left and not to topic 0 or 1.
        Open(image, 2);
        Screen.Then([&] { App->PutEvent(TEvent::Message(evCommand, c.Command)); });
        Screen.Then([&] {
            EXPECT_EQ(Shown(), c.Shown);
            // The switch enters the history as a followed reference does, which is what lets
            // Alt-F1 undo it.
            EXPECT_EQ(Viewer->Stack[0], c.Context);
            Screen.Key(kbAltF1);
        });
        Screen.Then([&] {
            EXPECT_EQ(Shown(), "Topic Alpha");
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(), cmClose);
    }
}

} // namespace
