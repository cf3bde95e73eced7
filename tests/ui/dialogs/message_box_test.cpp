/*
 * Checks what message boxes look like and which command each way of closing them returns.
 * MessageBox does not return until its box is closed, so the checks are queued with Screen.Then
 * beforehand and run while the box is on the screen. Each callback reads the screen first and then
 * feeds the key or click that closes the box; without that input the call would not come back.
 */
#include "ui/dialogs/message_box.h"

#include "support/dialog_scenario.h"

#include <functional>

namespace {

using MessageBoxTest = DialogScenario;

// The out-of-memory message: the default 40 by 9 box centred on the 80 by 23
// desktop (desktop 20,7 is screen 20,8), the text wrapped inside, the one
// button centred, and the shadow two columns wide on the right and one row
// below.
TEST_F(MessageBoxTest, ErrorBoxIsCentredAndWrapsItsText) {
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(18, 7, 62, 18)), (std::vector<std::string>{
                                                  "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
                                                  "▒▒╔═[■]═══════════ Error ════════════════╗▒▒",
                                                  "▒▒║                                      ║▒▒",
                                                  "▒▒║  Not enough memory available to      ║▒▒",
                                                  "▒▒║  complete operation. Please remove   ║▒▒",
                                                  "▒▒║  some programs from memory and try   ║▒▒",
                                                  "▒▒║  again.                              ║▒▒",
                                                  "▒▒║                 OK    ▄              ║▒▒",
                                                  "▒▒║               ▀▀▀▀▀▀▀▀▀              ║▒▒",
                                                  "▒▒╚══════════════════════════════════════╝▒▒",
                                                  "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
                                              }));
        // clang-format on
        // The shadow darkens what lies beside and below the box, not the
        // box itself.
        EXPECT_EQ(Screen.AttrAt(60, 9), 0x08);
        // The box covers columns 20 to 59 and rows 8 to 16, so the right-hand shadow is columns 60
        // and 61 and the lower one is row 17, starting at column 22. The shadow changes attributes
        // and leaves the characters, which is why the picture above cannot show it.
        EXPECT_EQ(Screen.AttrAt(61, 16), 0x08);
        EXPECT_EQ(Screen.AttrAt(22, 17), 0x08);
        // One column left of where the lower shadow starts, so still plain desktop.
        EXPECT_NE(Screen.AttrAt(21, 17), 0x08);
        EXPECT_NE(Screen.AttrAt(59, 8), 0x08);
        Screen.Key(kbEnter);
    });
    EXPECT_EQ(
        MessageBox("Not enough memory available to complete operation. Please remove some programs "
                   "from memory and try again.",
                   mfError | mfOKButton),
        cmOK);
}

// The about box: 40 by 10 at ((80 - 40) / 2, (23 - 10) / 2) on the desktop,
// which is screen row 7; four centred lines separated by carriage returns.
TEST_F(MessageBoxTest, AboutBoxInItsRectangle) {
    // On the 80 by 23 desktop this gives (20, 6, 60, 16): 13 / 2 is rounded down to 6, and the
    // desktop starts one row below the top of the screen.
    const TRect r((Desktop->Size.X - 40) / 2, (Desktop->Size.Y - 10) / 2,
                  (Desktop->Size.X - 40) / 2 + 40, (Desktop->Size.Y - 10) / 2 + 10);
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(20, 7, 60, 17)), (std::vector<std::string>{
                                                  "╔═[■]════════ Information ═════════════╗",
                                                  "║                                      ║",
                                                  "║            Tillwright 1.1            ║",
                                                  "║  Cash receipts for a small business  ║",
                                                  "║                                      ║",
                                                  "║        by the Tillwright team        ║",
                                                  "║                                      ║",
                                                  "║                 OK    ▄              ║",
                                                  "║               ▀▀▀▀▀▀▀▀▀              ║",
                                                  "╚══════════════════════════════════════╝",
                                              }));
        // clang-format on
        Screen.Key(kbEnter);
    });
    // The character \x03 at the start of a line centres it, and "\r\x03\r" makes the empty line.
    // The literal is split after \x03 because a hex escape takes every hex digit that follows: in
    // one piece, the "Ca" of "Cash" and the "b" of "by" would become part of the escape.
    EXPECT_EQ(MessageBoxRect(r,
                             "\x03Tillwright 1.1\r\x03"
                             "Cash receipts for a small business\r\x03\r\x03"
                             "by the Tillwright team",
                             mfInformation | mfOKButton),
              cmOK);
}

// The stream error text: centred, the numbers already right-aligned by the
// caller.
TEST_F(MessageBoxTest, CentredStreamErrorText) {
    Screen.Then([&] {
        // The text has 27 characters and the box 38 columns inside. Of the 11 spare columns, 6
        // come before the text and 5 after it.
        EXPECT_EQ(Screen.Region(TRect(20, 10, 60, 11)), "║      Stream error:    -2 (    0)     ║");
        Screen.Key(kbEsc);
    });
    // Esc returns cmCancel although the box has no Cancel button.
    EXPECT_EQ(MessageBox("\x03Stream error:    -2 (    0)", mfError | mfOKButton), cmCancel);
}

// One box with its expected looks, the input that closes it and the command that results. The two
// text pointers do not own anything: ButtonRow points into strings of the test, which have to
// outlive the table.
struct TKindCase {
    const char* Name;
    std::uint16_t Options;
    const char* Title;     // as the top line of the frame shows it
    const char* ButtonRow; // screen row 14, columns 21 to 58
    // A function and not a list of keys, so that a row can click with the mouse too. It is called
    // once the box is on the screen.
    std::function<void(THeadlessDriver&)> Input;
    std::uint16_t Result;
};

TEST_F(MessageBoxTest, KindsButtonsAndResults) {
    // Copies the keys into a vector held by the returned lambda. An initializer_list does not own
    // its elements, and they would be gone by the time the lambda runs.
    auto keys = [](std::initializer_list<std::uint16_t> ks) {
        return [ks = std::vector<std::uint16_t>(ks)](THeadlessDriver& s) {
            for (std::uint16_t k : ks)
                s.Key(k);
        };
    };
    // Each string is the full inside width of the box, 38 columns, so the comparison also fixes
    // where every button stands.
    const std::string yesNoCancel = "     Yes   ▄     No    ▄   Cancel  ▄  ";
    const std::string okOnly = "                 OK    ▄              ";
    const std::string okCancel = "           OK    ▄   Cancel  ▄        ";
    // The clicks follow from the layout: "No" starts 17 columns into its row, at screen column 21
    // + 17 = 38, and the middle of the close icon is at column 23 of the frame's top row, row 8.
    const TKindCase cases[] = {
        {"Enter presses the first button", mfWarning | mfYesNoCancel, " Warning ",
         yesNoCancel.c_str(), keys({kbEnter}), cmYes},
        {"Alt and a hot letter", mfWarning | mfYesNoCancel, " Warning ", yesNoCancel.c_str(),
         keys({kbAltN}), cmNo},
        {"a hot letter alone", mfWarning | mfYesNoCancel, " Warning ", yesNoCancel.c_str(),
         keys({'n'}), cmNo},
        {"Tab to the third button", mfWarning | mfYesNoCancel, " Warning ", yesNoCancel.c_str(),
         keys({kbTab, kbTab, kbEnter}), cmCancel},
        {"Esc", mfWarning | mfYesNoCancel, " Warning ", yesNoCancel.c_str(), keys({kbEsc}),
         cmCancel},
        {"click on No", mfWarning | mfYesNoCancel, " Warning ", yesNoCancel.c_str(),
         [](THeadlessDriver& s) { s.Click(38, 14); }, cmNo},
        {"the close icon", mfError | mfOKButton, " Error ", okOnly.c_str(),
         [](THeadlessDriver& s) { s.Click(23, 8); }, cmCancel},
        {"the OK hot letter", mfInformation | mfOKButton, " Information ", okOnly.c_str(),
         keys({'k'}), cmOK},
        {"Space on Cancel", mfConfirmation | mfOKCancel, " Confirm ", okCancel.c_str(),
         keys({kbTab, kbSpace}), cmCancel},
        {"Enter on OK of OK and Cancel", mfConfirmation | mfOKCancel, " Confirm ", okCancel.c_str(),
         keys({kbEnter}), cmOK},
    };
    // Each box has to be off the desktop again when its call returns, whichever way it was closed.
    const int before = Desktop->Count();
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Capturing c by reference works because the callback runs inside the MessageBox call
        // below, while c still exists.
        Screen.Then([&] {
            EXPECT_NE(Screen.Line(8).find(c.Title), std::string::npos) << Screen.Line(8);
            EXPECT_EQ(Screen.Region(TRect(21, 14, 59, 15)), c.ButtonRow);
            c.Input(Screen);
        });
        EXPECT_EQ(MessageBox("Text", c.Options), c.Result);
        EXPECT_EQ(Desktop->Count(), before);
    }
}

} // namespace
