/*
 * Checks a one-line text field: editing keys, selection, scrolling, mouse, paste, the data record
 * and the stream format. Most fixture tests are tables of cases: Build makes a new dialog, the
 * case queues its input, and a callback copies or checks the line's state while the dialog still
 * runs. Nothing queued takes effect before Run plays it, and an Esc sent from a callback is what
 * ends the run. The record test and the stream tests work on the line directly, without running a
 * dialog.
 */
#include "ui/controls/input_line.h"

#include "support/dialog_scenario.h"
#include "support/stream_round_trip.h"
#include "ui/controls/register_controls.h"

#include <cstring>
#include <functional>
#include <memory>

namespace {

struct TKey {
    std::uint16_t Code;
    std::uint8_t Shift = 0;
};
TKey Shifted(std::uint16_t code) { return {code, kbShift}; }
// Appends the repeated key to the keys in before: Repeat(kbRight, 10, {{kbHome}}) yields eleven
// keys, Home and then ten times Right.
std::vector<TKey> Repeat(std::uint16_t code, int times, std::vector<TKey> before = {}) {
    before.insert(before.end(), static_cast<std::size_t>(times), TKey{code});
    return before;
}

// What a step saw of the line while the dialog ran.
struct TSeen {
    std::string Data;
    // No real position is -1, so a step that did not run shows up as a failed comparison.
    int CurPos = -1;
    int SelStart = -1;
    int SelEnd = -1;
    int FirstPos = -1;
    std::string Row;
};

// Dialog at screen (10,4): the line under test 12 columns wide (10 for the
// text) on screen row 6 from x 12, its first text column at x 13; a second
// line on row 8.
struct InputLineTest : DialogScenario {
    std::unique_ptr<TTestDialog> Dialog;
    TInputLine* Line = nullptr;
    TInputLine* Other = nullptr;

    // Replaces the dialog, so Line and Other from an earlier call must not be used any more.
    void Build(std::string_view text, int maxLen = 20) {
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 10), "Edit");
        Line = new TInputLine(TRect(2, 2, 14, 3), maxLen);
        Line->Data = text;
        Dialog->Insert(Line);
        Other = new TInputLine(TRect(2, 4, 14, 5), 10);
        Other->Data = "world";
        Dialog->Insert(Other);
    }
    std::string Row(int y = 6) const { return Rows(TRect(12, y, 24, y + 1)).front(); }
    void Send(const std::vector<TKey>& keys) {
        for (const TKey& k : keys)
            Screen.Key(k.Code, k.Shift);
    }
    // Runs the dialog over the input queued so far and returns what the
    // screen showed at its end.
    TSeen RunAndLook() {
        // Filled by the callback while the dialog is still running. The cmCancel below shows that
        // it was Esc, and no earlier key, that closed the dialog.
        TSeen seen;
        Screen.Then([&] {
            seen = {Line->Data, Line->CurPos, Line->SelStart, Line->SelEnd, Line->FirstPos, Row()};
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(*Dialog), cmCancel);
        return seen;
    }
};

struct TKeyCase {
    const char* Name;
    const char* Text;
    int MaxLen;
    std::vector<TKey> Keys;
    const char* Data;
    int CurPos;
};

// The line has the focus from the start, so its whole text is selected with
// the cursor after it.
TEST_F(InputLineTest, EditingKeys) {
    const std::uint8_t ctrlShift = kbShift | kbCtrlShift;
    // Cursor positions count the characters before the cursor. In "one two three" the words start
    // at 0, 4 and 8, so Ctrl-Right twice from Home reaches 8 and the typed X leaves the cursor at
    // 9. Three Shift-Lefts from the end of "hello" select 2 to 5, one Shift-Right shrinks that to
    // 3 to 5, and Del leaves "hel". Typing into a full line is refused unless it overwrites or
    // first deletes a selection.
    const TKeyCase cases[] = {
        {"typing replaces the text selected on focus", "hello", 20, {{'a'}, {'b'}}, "ab", 2},
        {"Home, then typing inserts", "hello", 20, {{kbHome}, {'X'}}, "Xhello", 1},
        {"End, then typing appends", "hi", 20, {{kbEnd}, {kbSpace}, {'!'}}, "hi !", 4},
        {"Left drops the selection", "hello", 20, {{kbLeft}, {kbLeft}, {kbBack}}, "helo", 2},
        {"Backspace at the start", "hello", 20, {{kbHome}, {kbBack}}, "hello", 0},
        {"Del under the cursor", "hello", 20, {{kbHome}, {kbDel}}, "ello", 0},
        {"Del at the end", "hello", 20, {{kbEnd}, {kbDel}}, "hello", 5},
        {"Backspace deletes the selection", "hello", 20, {{kbBack}}, "", 0},
        {"Del deletes the selection", "hello", 20, {{kbDel}}, "", 0},
        {"Ins overwrites", "hello", 20, {{kbHome}, {kbIns}, {'X'}, {'Y'}}, "XYllo", 2},
        {"overwriting past the end appends", "hi", 20, {{kbEnd}, {kbIns}, {'a'}, {'b'}}, "hiab", 4},
        {"Ins twice inserts again", "hello", 20, {{kbHome}, {kbIns}, {kbIns}, {'X'}}, "Xhello", 1},
        {"Ctrl-Right to the next word",
         "one two three",
         20,
         {{kbHome}, {kbCtrlRight}, {kbCtrlRight}, {'X'}},
         "one two Xthree",
         9},
        {"Ctrl-Left to the start of a word",
         "one two three",
         20,
         {{kbEnd}, {kbCtrlLeft}, {kbCtrlLeft}, {'X'}},
         "one Xtwo three",
         5},
        {"Ctrl-Backspace deletes the word before",
         "one two",
         20,
         {{kbEnd}, {kbCtrlBack}},
         "one ",
         4},
        {"Shift-Right selects",
         "hello",
         20,
         {{kbHome}, Shifted(kbRight), Shifted(kbRight), {'X'}},
         "Xllo",
         1},
        {"Shift-Home selects to the start",
         "hello",
         20,
         {{kbEnd}, {kbLeft}, Shifted(kbHome), {kbDel}},
         "o",
         0},
        {"Shift-End selects to the end",
         "hello",
         20,
         {{kbHome}, {kbRight}, Shifted(kbEnd), {kbBack}},
         "h",
         1},
        {"Shift-Right after Shift-Left gives back a character",
         "hello",
         20,
         {{kbEnd}, Shifted(kbLeft), Shifted(kbLeft), Shifted(kbLeft), Shifted(kbRight), {kbDel}},
         "hel",
         3},
        {"Shift-Ctrl-Left selects a word",
         "one two",
         20,
         {{kbEnd}, {kbCtrlLeft, ctrlShift}, {'X'}},
         "one X",
         5},
        {"MaxLen refuses more", "abc", 5, {{kbEnd}, {'w'}, {'x'}, {'y'}, {'z'}}, "abcwx", 5},
        {"overwriting a full line", "abcde", 5, {{kbHome}, {kbIns}, {'X'}, {'Y'}}, "XYcde", 2},
        {"a selection makes room in a full line", "abcde", 5, {{'X'}}, "X", 1},
        {"Alt with a character types nothing", "hi", 20, {{kbEnd}, {'x', kbAltShift}}, "hi", 2},
        {"Ctrl letters type nothing", "hi", 20, {{kbEnd}, {kbCtrlA}}, "hi", 2},
        {"code page 437 characters", "", 20, {{0x82}, {0xE1}}, "\x82\xE1", 2},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new dialog selects the text on focus again and drops the overwrite mode an earlier
        // case may have left on.
        Build(c.Text, c.MaxLen);
        Send(c.Keys);
        const TSeen seen = RunAndLook();
        EXPECT_EQ(seen.Data, c.Data);
        EXPECT_EQ(seen.CurPos, c.CurPos);
    }
}

TEST_F(InputLineTest, FocusSelectsAllAndShowsTheCursor) {
    Build("hello");
    Screen.Then([&] {
        // The outer two of the twelve columns are kept for the scroll arrows, so the text covers
        // columns 13 to 17 and the cursor stands after it at 18.
        EXPECT_EQ(Row(), " hello      ");
        EXPECT_EQ(Screen.AttrAt(12, 6), 0x30);
        for (int x = 13; x < 18; ++x)
            EXPECT_EQ(Screen.AttrAt(x, 6), 0x1F) << "selected at " << x;
        EXPECT_EQ(Screen.AttrAt(18, 6), 0x30);
        EXPECT_TRUE(Screen.CursorVisible());
        EXPECT_EQ(Screen.CursorPos(), (TPoint{18, 6}));
        Screen.Key(kbTab);
        Screen.Then([&] {
            // The line that lost the focus shows no selection and its start.
            EXPECT_EQ(Screen.AttrAt(13, 6), 0x30);
            EXPECT_EQ(Line->CurPos, 0);
            EXPECT_EQ(Screen.AttrAt(13, 8), 0x1F);
            EXPECT_EQ(Screen.CursorPos(), (TPoint{18, 8}));
            // Z replaces "world" and, after Shift-Tab, Y replaces "hello", because gaining the
            // focus selects the whole text again.
            Screen.Keys({'Z', kbShiftTab, 'Y', kbIns});
            Screen.Then([&] {
                EXPECT_EQ(Other->Data, "Z");
                EXPECT_EQ(Line->Data, "Y");
                EXPECT_TRUE(Line->GetState(sfCursorIns)) << "overwrite shows the block cursor";
                Screen.Key(kbEsc);
            });
        });
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
}

struct TScrollCase {
    const char* Name;
    std::vector<TKey> Keys;
    const char* Row;
    int CursorX;
};

TEST_F(InputLineTest, ScrollsWithArrowsWhereTextIsHidden) {
    // The cursor's column is 13 + CurPos - FirstPos. On focus CurPos is 20 and FirstPos 10, which
    // gives 23. Ten Rights from Home put CurPos at 10, one past the last text column, so the text
    // scrolls by one and the cursor shows at 13 + 10 - 1 = 22. Five deletions at the end leave 15
    // characters, and FirstPos falls from 10 to 5 to keep the field filled.
    const TScrollCase cases[] = {
        // After the last character the cursor may stand on the arrow's
        // column: nothing is hidden on the right.
        {"cursor after the end on focus", {}, "◄klmnopqrst ", 23},
        {"Home", {{kbHome}}, " abcdefghij►", 13},
        {"one past the right edge", Repeat(kbRight, 10, {{kbHome}}), "◄bcdefghijk►", 22},
        {"deleting at the end scrolls the text back",
         {{kbEnd}, {kbBack}, {kbBack}, {kbBack}, {kbBack}, {kbBack}},
         "◄fghijklmno ",
         23},
    };
    for (const TScrollCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build("abcdefghijklmnopqrst");
        Send(c.Keys);
        // Without the flag, a callback that did not run would let the case pass unnoticed.
        bool checked = false;
        Screen.Then([&] {
            checked = true;
            EXPECT_EQ(Row(), c.Row);
            EXPECT_EQ(Screen.CursorPos().X, c.CursorX);
            // The arrows have their own colour.
            if (Line->FirstPos > 0) {
                EXPECT_EQ(Screen.AttrAt(12, 6), 0x3A);
            }
            // Ten columns show text, so something is hidden on the right when more than ten
            // characters follow FirstPos: 20 after Home, but just 10 on focus.
            if (static_cast<int>(Line->Data.size()) - Line->FirstPos > 10) {
                EXPECT_EQ(Screen.AttrAt(23, 6), 0x3A);
            }
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(*Dialog), cmCancel);
        EXPECT_TRUE(checked);
    }
}

TEST_F(InputLineTest, TextAsWideAsTheFieldShowsWhole) {
    Build("abcdefghij");
    Screen.Then([&] {
        // Ten characters fill the text columns exactly, so the cursor moves onto the right arrow's
        // column and nothing scrolls.
        EXPECT_EQ(Row(), " abcdefghij ");
        EXPECT_EQ(Screen.CursorPos().X, 23);
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
}

struct TMouseCase {
    const char* Name;
    const char* Text;
    std::function<void(THeadlessDriver&)> Gesture;
    // SelStart is the lower end whichever way the mouse was dragged, and equal ends mean that
    // nothing is selected.
    int CurPos, SelStart, SelEnd;
};

TEST_F(InputLineTest, Mouse) {
    // A click at column x means position x - 13 + FirstPos, held to the length of the text: column
    // 16 gives 3, while column 21 would give 8 and is cut to 5 in "hello".
    const TMouseCase cases[] = {
        {"a click places the cursor", "hello", [](THeadlessDriver& s) { s.Click(16, 6); }, 3, 3, 3},
        {"a click past the text", "hello", [](THeadlessDriver& s) { s.Click(21, 6); }, 5, 5, 5},
        {"a drag selects", "hello",
         [](THeadlessDriver& s) {
             s.MouseDown(14, 6);
             s.MouseMove(17, 6, 1);
             s.MouseUp(17, 6);
         },
         4, 1, 4},
        {"a drag to the left", "hello",
         [](THeadlessDriver& s) {
             s.MouseDown(17, 6);
             s.MouseMove(14, 6, 1);
             s.MouseUp(14, 6);
         },
         1, 1, 4},
        {"a double click selects all", "hello",
         [](THeadlessDriver& s) {
             s.Click(14, 6);
             s.Click(14, 6);
         },
         5, 0, 5},
        {"a click on the line without the focus", "hello",
         [](THeadlessDriver& s) {
             // The click that brings the focus back places the cursor at 2 and leaves no
             // selection, unlike a Shift-Tab back to the line.
             s.Key(kbTab);
             s.Click(15, 6);
         },
         2, 2, 2},
        {"a drag past the right end scrolls", "abcdefghijklmnopqrst",
         [](THeadlessDriver& s) {
             // The focus has scrolled the text to its end, so Home is needed to make column 14
             // mean position 1. That end of the selection stays put while the drag scrolls the
             // other end on to 12.
             s.Key(kbHome);
             s.MouseDown(14, 6);
             s.MouseMove(23, 6, 1);
             s.MouseMove(24, 6, 1);
             s.MouseMove(25, 6, 1);
             s.MouseUp(25, 6);
         },
         12, 1, 12},
    };
    for (const TMouseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build(c.Text);
        c.Gesture(Screen);
        const TSeen seen = RunAndLook();
        EXPECT_EQ(Dialog->Current, Line);
        EXPECT_EQ(seen.CurPos, c.CurPos);
        EXPECT_EQ(seen.SelStart, c.SelStart);
        EXPECT_EQ(seen.SelEnd, c.SelEnd);
    }
}

TEST_F(InputLineTest, DataRecord) {
    Build("abc", 8);
    // A line takes one length byte and MaxLen bytes of text: 8 + 1 here and 10 + 1 for the other
    // line.
    EXPECT_EQ(Dialog->DataSize(), 9u + 11u);

    unsigned char rec[9];
    // The fill exposes bytes that GetData leaves unwritten; those after the text must come out as
    // zero.
    std::memset(rec, 0xEE, sizeof rec);
    Line->GetData(rec);
    const unsigned char expected[9] = {3, 'a', 'b', 'c', 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(rec, expected, sizeof rec));

    // The length byte 5 decides where the text ends, so x, y and z are ignored.
    const unsigned char in[9] = {5, 'h', 'e', 'l', 'l', 'o', 'x', 'y', 'z'};
    Line->SetData(in);
    EXPECT_EQ(Line->Data, "hello");
    EXPECT_EQ(Line->SelStart, 0);
    EXPECT_EQ(Line->SelEnd, 5);
    EXPECT_EQ(Line->CurPos, 5);

    // A length byte beyond the field takes no more than the field holds.
    const unsigned char tooLong[9] = {200, '1', '2', '3', '4', '5', '6', '7', '8'};
    Line->SetData(tooLong);
    EXPECT_EQ(Line->Data, "12345678");
}

struct TPasteCase {
    const char* Name;
    const char* Text;
    int MaxLen;
    std::vector<TKey> Keys;
    std::string Pasted;
    const char* Data;
    int CurPos;
};

TEST_F(InputLineTest, Paste) {
    // Keys are played before the paste. With none, the text is still selected from the focus and
    // is replaced; after Home and Right the cursor is at 1, so "bc" lands between a and d and the
    // cursor ends at 3. With room for six, "abc" takes just "def" of the pasted text.
    const TPasteCase cases[] = {
        {"replaces the selection", "old", 20, {}, "new text", "new text", 8},
        {"inserts at the cursor", "ad", 20, {{kbHome}, {kbRight}}, "bc", "abcd", 3},
        {"a line break ends it", "", 20, {}, "first\r\nsecond", "first", 5},
        {"a line feed ends it", "", 20, {}, "ab\ncd", "ab", 2},
        {"MaxLen cuts it", "abc", 6, {{kbEnd}}, "defghij", "abcdef", 6},
        {"control characters are dropped",
         "",
         20,
         {},
         "a\tb\x1b"
         "c\x7F",
         "abc",
         3},
    };
    for (const TPasteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build(c.Text, c.MaxLen);
        Send(c.Keys);
        bool cleared = false;
        Screen.Then([&] {
            // The event carries a pointer to the string, which has to stay valid while HandleEvent
            // runs; the case table keeps it alive.
            TEvent e = TEvent::Message(evCommand, cmPaste, const_cast<std::string*>(&c.Pasted));
            Dialog->HandleEvent(e);
            cleared = e.What == evNothing;
        });
        const TSeen seen = RunAndLook();
        EXPECT_TRUE(cleared);
        EXPECT_EQ(seen.Data, c.Data);
        EXPECT_EQ(seen.CurPos, c.CurPos);
    }
}

TEST_F(InputLineTest, PasteWithoutTextIsLeftAlone) {
    Build("abc");
    Screen.Then([&] {
        TEvent e = TEvent::Message(evCommand, cmPaste);
        Dialog->HandleEvent(e);
        // With no text to paste, the command must stay uncleared, which tells the sender that it
        // was not used.
        EXPECT_EQ(e.What, evCommand);
        EXPECT_EQ(Line->Data, "abc");
    });
    // Plays the callback queued above and supplies the Esc that ends the dialog; the returned
    // state is not needed.
    RunAndLook();
}

TEST(InputLineStream, RoundTrip) {
    ASSERT_TRUE(RegisterControls());
    TInputLine line(TRect(2, 3, 22, 4), 30);
    line.Data = "stored text";
    // Values other than zero, so that the zeros expected after loading show that cursor, scroll
    // position and selection are not carried over.
    line.CurPos = 4;
    line.FirstPos = 2;
    line.SelStart = 1;
    line.SelEnd = 3;
    std::unique_ptr<TInputLine> back = LoadAs<TInputLine>(StoredBytes(line));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBounds(), TRect(2, 3, 22, 4));
    EXPECT_EQ(back->MaxLen, 30);
    EXPECT_EQ(back->Data, "stored text");
    EXPECT_EQ(back->Options, line.Options);
    EXPECT_TRUE(back->GetState(sfCursorVis));
    EXPECT_EQ(back->CurPos, 0);
    EXPECT_EQ(back->FirstPos, 0);
    EXPECT_EQ(back->SelStart, 0);
    EXPECT_EQ(back->SelEnd, 0);
}

TEST(InputLineStream, DamagedBytesFail) {
    ASSERT_TRUE(RegisterControls());
    TInputLine line(TRect(0, 0, 10, 1), 8);
    line.Data = "hello";
    const Bytes bytes = StoredBytes(line);
    // The line's own part is the 16-bit MaxLen, the length byte and "hello".
    const std::size_t maxLenAt = bytes.size() - 8;
    struct TDamage {
        const char* Name;
        std::function<void(Bytes&)> Edit;
    };
    // MaxLen is stored low byte first. A high byte of 1 turns 8 into 256 + 8 = 264, a low byte of
    // 4 makes MaxLen smaller than the five characters stored, and dropping two bytes ends the data
    // after "hel".
    const TDamage damages[] = {
        {"MaxLen over 255", [&](Bytes& b) { b[maxLenAt + 1] = 1; }},
        {"text longer than MaxLen", [&](Bytes& b) { b[maxLenAt] = 4; }},
        {"cut short", [&](Bytes& b) { b.resize(b.size() - 2); }},
    };
    for (const TDamage& d : damages) {
        SCOPED_TRACE(d.Name);
        Bytes damaged = bytes;
        d.Edit(damaged);
        // Starts as success, so the error code has to come from the load itself.
        int status = stOk;
        EXPECT_EQ(LoadAs<TInputLine>(damaged, &status), nullptr);
        EXPECT_EQ(status, stReadError);
    }
}

} // namespace
