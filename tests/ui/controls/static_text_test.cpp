/*
 * Draws static texts in a dialog on the desktop and compares the screen with the expected rows.
 * The cases share one path: put the text into a fresh dialog, insert that into the desktop, flush,
 * read the rows, take the dialog out. Expected rows are padded with blanks to 20 columns, so stray
 * characters beside the text show up too.
 */
#include "ui/controls/static_text.h"

#include "support/dialog_scenario.h"

namespace {

using StaticTextTest = DialogScenario;

struct TTextCase {
    const char* Name;
    const char* Text;
    std::vector<std::string> Rows; // the 20 by 4 view on the screen
};

TEST_F(StaticTextTest, WrapsCentresAndBreaksLines) {
    const TTextCase cases[] = {
        {"words wrap at the last blank that fits",
         "The quick brown fox jumps over the lazy dog",
         {"The quick brown fox ", "jumps over the lazy ", "dog                 ",
          "                    "}},
        {"carriage returns break lines, a line feed after one is skipped",
         "one\rtwo\r\nthree\r\rfive",
         {"one                 ", "two                 ", "three               ",
          "                    "}},
        {"the mark 3 centres its line and the lines it wraps into",
         "\x03one two three four five six\rleft",
         {" one two three four ", "      five six      ", "left                ",
          "                    "}},
        {"a word longer than the line is cut",
         "abcdefghijklmnopqrstuvwxyz end",
         {"abcdefghijklmnopqrst", "uvwxyz end          ", "                    ",
          "                    "}},
        {"leading blanks indent a paragraph; blanks at a wrap are dropped",
         "  indented text here     next",
         {"  indented text here", "next                ", "                    ",
          "                    "}},
        {"lines past the bottom are not shown",
         "1\r2\r3\r4\r5",
         {"1                   ", "2                   ", "3                   ",
          "4                   "}},
    };
    for (const TTextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestDialog dialog(TRect(0, 0, 30, 8), "Text");
        dialog.Insert(new TStaticText(TRect(2, 2, 22, 6), c.Text));
        Desktop->Insert(&dialog);
        App->Flush();
        // The desktop starts one screen row down, so the view's row 2 is screen row 3. Centring in
        // numbers: "five six" has 8 characters, and (20 - 8) / 2 gives 6 blanks before it.
        EXPECT_EQ(Rows(TRect(2, 3, 22, 7)), c.Rows);
        EXPECT_EQ(Screen.AttrAt(2, 3), 0x70);
        // The dialog lives on the stack; release gives up the owning pointer that Remove returns,
        // which would otherwise delete it.
        Desktop->Remove(&dialog).release();
    }
}

} // namespace
