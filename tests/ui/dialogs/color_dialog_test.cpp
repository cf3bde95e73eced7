/*
 * Drives the colour dialog with keys and mouse and checks both the screen and the palette it hands
 * back. The group and item lists choose a palette entry; the selectors change the halves of that
 * entry, and the sample shows the result. Most tests queue their input, then let Execute build and
 * run the dialog on a copy of Source, so Source stays as the reference to compare with. Dialog is
 * set during that call, which is why checks on it sit in callbacks that run while the dialog is
 * open.
 */
#include "ui/dialogs/color_dialog.h"

#include "ui/dialogs/color_display.h"
#include "ui/dialogs/color_item_list.h"
#include "ui/dialogs/color_selector.h"
#include "ui/dialogs/mono_selector.h"

#include "support/dialog_scenario.h"

#include <functional>

namespace {

// Sets the screen mode the dialog is built for, and restores it.
struct TModeGuard {
    // Saved is filled before the body overwrites AppPalette, so the old mode is what comes back.
    explicit TModeGuard(int mode) : Saved(AppPalette) { AppPalette = mode; }
    ~TModeGuard() { AppPalette = Saved; }
    int Saved;
};

// The dialog is centred on the desktop: its inside (x, y) is the screen's
// (9 + x, 3 + y). On the screen: groups from (13,6) a row each, items from
// (31,6), the foreground grid at (53,6) (colour c at x 53 + 3 * (c % 4),
// y 6 + c / 4), the background grid at (53,11), the sample's text at
// (53,15).
struct ColorDialogTest : DialogScenario {
    // Null until Build runs. Callbacks queued before Execute may name it, because they read it
    // only once the dialog is running.
    TColorDialog* Dialog = nullptr;
    TPalette Source = StandardAppPalette(apColor);

    // The palette passed to the constructor is a blank one; the entries to edit arrive through
    // SetData or through the data pointer of ExecuteDialog. The numbers in the items are indexes
    // into that palette.
    TColorDialog* Build() {
        Dialog = new TColorDialog(
            TPalette{}, {
                            ColorGroup("Desktop", {ColorItem("Color", 32)}),
                            ColorGroup("Menus", {ColorItem("Normal", 2), ColorItem("Disabled", 3),
                                                 ColorItem("Shortcut", 4)}),
                        });
        return Dialog;
    }
    // Runs the dialog as the program runs it, on a copy of Source.
    std::uint16_t Execute(TPalette& edited) {
        // OK writes the edited entries back through this pointer, and Cancel leaves it untouched,
        // so edited tells the two endings apart.
        edited = Source;
        return App->ExecuteDialog(Build(), &edited);
    }
    // Gives the left cell of a colour's three-cell block. Colour 14 is in column 14 % 4 = 2 and
    // row 14 / 4 = 3, so at (59, 9).
    static TPoint Fore(int c) { return {53 + 3 * (c % 4), 6 + c / 4}; }
    static TPoint Back(int c) { return {53 + 3 * (c % 4), 11 + c / 4}; }
    // The colour whose block carries the mark, or -1.
    int Marked(TPoint (*at)(int), int count) const {
        // The mark is character 8 in the middle cell of a block, hence the + 1: colour 0 starts at
        // column 53 and carries its mark at 54.
        for (int c = 0; c < count; ++c) {
            const TPoint p = at(c);
            if (Screen.At(p.X + 1, p.Y).Ch == 0x08)
                return c;
        }
        return -1;
    }
};

TEST_F(ColorDialogTest, OpensOnTheFirstGroupsFirstItem) {
    TPalette edited;
    // Entry 32 is 0x70, so the marks sit on foreground 0 and background 7. The latter is at column
    // 53 + 3 * 3 = 62 and row 11 + 7 / 4 = 12, with the mark one cell further right.
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(9, 3, 70, 21)),
                  (std::vector<std::string>{
                      "╔═[■]═════════════════════ Colors ══════════════════════════╗",
                      "║                                                           ║",
                      "║  Group             Item                   Foreground      ║",
                      "║   Desktop      ▲    Color             ▲   █◘██████████    ║",
                      "║   Menus        ■                      ■   ████████████    ║",
                      "║                ▒                      ▒   ████████████    ║",
                      "║                ▒                      ▒   ████████████    ║",
                      "║                ▒                      ▒   Background      ║",
                      "║                ▒                      ▒   ████████████    ║",
                      "║                ▒                      ▒   ██████████◘█    ║",
                      "║                ▒                      ▒                   ║",
                      "║                ▒                      ▒                   ║",
                      "║                ▒                      ▒   Text Text Text  ║",
                      "║                ▒                      ▒                   ║",
                      "║                ▼                      ▼                   ║",
                      "║                                      OK    ▄   Cancel  ▄  ║",
                      "║                                    ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀  ║",
                      "╚═══════════════════════════════════════════════════════════╝",
                  }));
        // clang-format on
        // Entry 32 is black on light grey; every block shows its colour.
        EXPECT_EQ(Screen.AttrAt(53, 15), 0x70) << "sample";
        EXPECT_EQ(Screen.AttrAt(52, 14), 0x70) << "sample's blank rows";
        // The blocks are solid characters, so their colour is the low half of the cell's
        // attribute.
        EXPECT_EQ(Screen.AttrAt(Fore(14).X, Fore(14).Y) & 0x0F, 14);
        EXPECT_EQ(Screen.AttrAt(Back(1).X, Back(1).Y) & 0x0F, 1);
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Execute(edited), cmCancel);
}

struct TChoiceCase {
    const char* Name;
    std::function<void(THeadlessDriver&)> Input;
    std::uint8_t Entry; // the palette entry being edited afterwards
};

TEST_F(ColorDialogTest, GroupAndItemChooseTheEntry) {
    // The list is copied into a vector because the array behind an initializer_list is gone by the
    // time the returned function runs.
    auto keys = [](std::initializer_list<std::uint16_t> k) {
        const std::vector<std::uint16_t> v(k);
        return [v](THeadlessDriver& s) {
            for (std::uint16_t key : v)
                s.Key(key);
        };
    };
    // Moving within the items changes the entry, and so does changing the group. Menus holds
    // entries 2 to 4, so two Downs in its items give 4, while Down in Desktop, which has a single
    // item, stays on 32.
    const TChoiceCase cases[] = {
        {"the first item of the first group", keys({}), 32},
        {"Down in the group list", keys({kbDown}), 2},
        {"a click on a group", [](THeadlessDriver& s) { s.Click(15, 7); }, 2},
        {"an item chosen with the keys", keys({kbDown, kbTab, kbDown, kbDown}), 4},
        {"a click on an item",
         [](THeadlessDriver& s) {
             // The click needs the Menus group shown first. Items start at row 6, so row 7 is the
             // second one, entry 3.
             s.Key(kbDown);
             s.Click(33, 7);
         },
         3},
        {"a group shows again the item it had",
         keys({kbDown, kbAltI, kbDown, kbAltG, kbUp, kbDown}), 3},
        {"a group of one item", keys({kbAltI, kbDown}), 32},
    };
    for (const TChoiceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Input(Screen);
        // The checks sit in a callback; without this flag a callback that was not run would let
        // the case pass unnoticed.
        bool checked = false;
        Screen.Then([&] {
            checked = true;
            EXPECT_EQ(Dialog->EditIndex(), c.Entry);
            // The selectors and the sample show the entry.
            const std::uint8_t attr = Source[c.Entry];
            // The low four bits are the foreground and the next three the background. The top bit
            // is masked off below, since the grid has eight background colours and no place for
            // it.
            EXPECT_EQ(Marked(Fore, 16), attr & 0x0F);
            EXPECT_EQ(Marked(Back, 8), (attr >> 4) & 0x07);
            EXPECT_EQ(Screen.AttrAt(53, 15), attr);
            Screen.Key(kbEsc);
        });
        TPalette edited;
        EXPECT_EQ(Execute(edited), cmCancel);
        EXPECT_TRUE(checked);
    }
}

TEST_F(ColorDialogTest, ItemListShowsTheGroupsItems) {
    // Down picks the Menus group, Tab moves to its items, and the second Down focuses Disabled.
    Screen.Keys({kbDown, kbTab, kbDown});
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(30, 6, 49, 10)), (std::vector<std::string>{
                                                  " Normal            ",
                                                  " Disabled          ",
                                                  " Shortcut          ",
                                                  "                   ",
                                              }));
        // clang-format on
        EXPECT_EQ(Screen.AttrAt(31, 7), 0x2F) << "the focused item";
        Screen.Key(kbEsc);
    });
    TPalette edited;
    EXPECT_EQ(Execute(edited), cmCancel);
}

struct TColorCase {
    const char* Name;
    std::function<void(THeadlessDriver&)> Input;
    std::uint8_t Attr; // entry 32 afterwards; it starts as 0x70
};

TEST_F(ColorDialogTest, SelectorsSetTheEntryAndTheSampleFollows) {
    auto keys = [](std::initializer_list<std::uint16_t> k) {
        const std::vector<std::uint16_t> v(k);
        return [v](THeadlessDriver& s) {
            for (std::uint16_t key : v)
                s.Key(key);
        };
    };
    auto click = [](TPoint p) { return [p](THeadlessDriver& s) { s.Click(p.X, p.Y); }; };
    // The entry starts as 0x70, so moves begin at foreground 0 and background 7. Up from 0 wraps
    // within its column to 12, giving 0x7C; Down from 7, the last of the second row, wraps to 3,
    // giving 0x30; Right from 7 goes on to 0.
    const TColorCase cases[] = {
        {"foreground Right", keys({kbAltF, kbRight}), 0x71},
        {"foreground Left wraps to white", keys({kbAltF, kbLeft}), 0x7F},
        {"foreground Down a row", keys({kbAltF, kbDown}), 0x74},
        {"foreground Up wraps to the last row", keys({kbAltF, kbUp}), 0x7C},
        {"background Left", keys({kbAltB, kbLeft}), 0x60},
        {"background Down wraps to the first row", keys({kbAltB, kbDown}), 0x30},
        {"background Right wraps to black on black", keys({kbAltB, kbRight}), 0x00},
        {"a click on a foreground colour", click(Fore(14)), 0x7E},
        {"a click on the right cell of a block", click({Fore(9).X + 2, Fore(9).Y}), 0x79},
        {"dragging over the foreground grid",
         [](THeadlessDriver& s) {
             // Fore(5) is (56, 7), column 1 of the second row. The press picks 0, and the drag
             // with the button held ends on 5, giving 0x75.
             s.MouseDown(Fore(0).X, Fore(0).Y);
             s.MouseMove(Fore(5).X, Fore(5).Y, 1);
             s.MouseMove(Fore(5).X, 30, 1); // off the grid: no colour
             s.MouseUp(Fore(5).X, Fore(5).Y);
         },
         0x75},
        {"a click on a background colour", click(Back(1)), 0x10},
        {"both",
         [](THeadlessDriver& s) {
             // The two clicks set separate halves: background 1 turns 0x70 into 0x10, then
             // foreground 14 makes it 0x1E without disturbing the background.
             s.Click(Back(1).X, Back(1).Y);
             s.Click(Fore(14).X, Fore(14).Y);
         },
         0x1E},
    };
    for (const TColorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Input(Screen);
        Screen.Then([&] {
            EXPECT_EQ(Screen.AttrAt(53, 15), c.Attr) << "the sample changes at once";
            // This cell is past the text's last column and one row below it: the blank part of the
            // sample must change as well.
            EXPECT_EQ(Screen.AttrAt(67, 16), c.Attr);
            EXPECT_EQ(Marked(Fore, 16), c.Attr & 0x0F);
            // No mask is needed here, as no case sets the top bit.
            EXPECT_EQ(Marked(Back, 8), c.Attr >> 4);
            EXPECT_EQ(Screen.AttrAt(10, 4), Source[33]) << "the frame keeps the program's colour";
            Screen.Key(kbEnter);
        });
        TPalette edited;
        EXPECT_EQ(Execute(edited), cmOK);
        // Whole palettes are compared, so a write to an entry other than 32 fails the case as
        // well.
        TPalette expected = Source;
        expected[32] = c.Attr;
        EXPECT_EQ(edited, expected);
    }
}

TEST_F(ColorDialogTest, CancelLeavesThePaletteAsItWas) {
    const TPalette before = Source;
    // Both halves are changed before Esc: foreground 0 to 1 to 5, background 7 to 6. The dialog's
    // entry is then 0x65, and none of it may reach edited.
    Screen.Keys({kbAltF, kbRight, kbDown, kbAltB, kbLeft, kbEsc});
    TPalette edited;
    EXPECT_EQ(Execute(edited), cmCancel);
    EXPECT_EQ(edited, before);
    EXPECT_EQ(Source, before);
}

TEST_F(ColorDialogTest, SetDataShowsTheNewEntryAndKeepsTheBlinkBit) {
    // Built without Execute, so that the test itself can call SetData and GetData around the run.
    Build();
    TPalette pal = Source;
    pal[32] = 0x9E; // yellow on blue, blinking
    Dialog->SetData(&pal);
    pal[32] = 0; // the dialog holds its own copy
    EXPECT_EQ(Dialog->ForeSel->Color, 14);
    EXPECT_EQ(Dialog->BackSel->Color, 1);
    EXPECT_EQ(Dialog->Display->Attr, 0x9E);
    // Right moves the background from 1 to 2. With the blink bit 0x80 and the foreground 0x0E
    // kept, the entry becomes 0x80 + 0x20 + 0x0E = 0xAE.
    Screen.Keys({kbAltB, kbRight, kbEnter});
    EXPECT_EQ(Run(*Dialog), cmOK);
    Dialog->GetData(&pal);
    EXPECT_EQ(pal[32], 0xAE);
    // Run is lent the dialog by reference, so the test frees it.
    delete Dialog;
}

TEST_F(ColorDialogTest, MonochromeScreensOfferFourLooks) {
    // Must be in place before Execute builds the dialog, because the mode decides whether colour
    // grids or the list of styles are created.
    TModeGuard mode(apMonochrome);
    Source = StandardAppPalette(apMonochrome);
    ASSERT_EQ(Source[32], 0x70);
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(52, 5, 68, 10)), (std::vector<std::string>{
                                                  " Style          ",
                                                  " ( ) Normal     ",
                                                  " ( ) Highlight  ",
                                                  " ( ) Underline  ",
                                                  " (•) Inverse    ",
                                              }));
        // clang-format on
        EXPECT_EQ(Dialog->ForeSel, nullptr);
        EXPECT_EQ(Dialog->BackSel, nullptr);
        Screen.Keys({kbAltU});
        // Queued from inside the callback so that it runs after Alt-U has been handled. The final
        // 0x70 equals the starting value, so this look at 0x01 is what shows that the keys change
        // the entry.
        Screen.Then([&] {
            EXPECT_EQ(Screen.AttrAt(53, 15), 0x01);
            Screen.Keys({kbDown, kbEnter});
        });
    });
    TPalette edited;
    EXPECT_EQ(Execute(edited), cmOK);
    TPalette expected = Source;
    expected[32] = 0x70; // Underline, then Down to Inverse
    EXPECT_EQ(edited, expected);
}

} // namespace
