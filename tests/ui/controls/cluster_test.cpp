/*
 * Drives radio buttons and check boxes in a real dialog through scripted keys and mouse events,
 * then compares the drawn cells, the focus, and each cluster's Sel and Value. Build makes a fresh
 * dialog, the test queues input on Screen, and Run plays it until Esc ends the dialog with
 * cmCancel. Checks of the screen sit in Screen.Then callbacks, which take their turn among the
 * queued input, while checks of the final state follow Run. The last two tests need no dialog:
 * they store clusters as bytes and load them back, whole or damaged.
 */
#include "streams/stream.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/radio_buttons.h"
#include "ui/controls/register_controls.h"

#include "support/dialog_scenario.h"
#include "support/stream_round_trip.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

// The dialog stands at screen (10,4). A probe has the focus; then, in Tab
// order:
//   Sizes    radio buttons, five items in two rows and three columns, at
//            screen (12,6); columns start at x 12, 21 and 32
//   Style    check boxes, three items in two rows, at screen (12,9);
//            columns start at x 12 and 24
//   Paid by  radio buttons, four items in one column, at screen (12,12)
struct ClusterTest : DialogScenario {
    std::unique_ptr<TTestDialog> Dialog;
    // These pointers do not own their views. Build gives the views to the dialog, so the pointers
    // are good only until the next Build replaces it.
    TProbe* Probe = nullptr;
    TRadioButtons* Sizes = nullptr;
    TCheckBoxes* Style = nullptr;
    TRadioButtons* PaidBy = nullptr;

    // The order of the Insert calls matters: it sets the Tab order and the order of the values in
    // SetData and GetData. With probeTakesLetters the probe consumes plain letters, which then
    // never reach the clusters.
    void Build(bool probeTakesLetters = false) {
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 70, 16), "Clusters");
        Probe = new TProbe(TRect(2, 1, 20, 2), probeTakesLetters);
        Dialog->Insert(Probe);
        Sizes =
            new TRadioButtons(TRect(2, 2, 40, 4), {"~O~ne", "Two", "Th~r~ee", "Four", "Fiv~e~"});
        Dialog->Insert(Sizes);
        Style = new TCheckBoxes(TRect(2, 5, 40, 7), {"~B~old", "~I~talic", "~U~nder"});
        Dialog->Insert(Style);
        PaidBy = new TRadioButtons(TRect(2, 8, 20, 12),
                                   {"Chec~k~", "Cas~h~", "Mone~y~ Order", "Credi~t~ Card"});
        Dialog->Insert(PaidBy);
    }
    // Maps the cluster numbers in the case tables to views. Only 0 to 2 are valid; -1, which the
    // hot key cases use for the probe, must be handled by the caller.
    TCluster* Nth(int i) const {
        TCluster* all[] = {Sizes, Style, PaidBy};
        return all[i];
    }
};

TEST_F(ClusterTest, ItemsFillColumnsAsWideAsTheirLongestText) {
    Build();
    // Writing Value directly does not move Sel, so the mark goes to Four while the highlight stays
    // on One. For radio buttons Value is the index of the chosen item; for check boxes it has one
    // bit per item, so 0b101 checks Bold and Under.
    Sizes->Value = 3;
    Style->Value = 0b101;
    PaidBy->Value = 2;
    PaidBy->SetState(sfDisabled, true);
    Screen.Key(kbTab);
    // Items run down a column before starting the next. A column is as wide as its longest text
    // plus 6 cells for the box and spacing, not counting the ~ marks: 3 + 6 = 9 takes Sizes from x
    // 12 to 21, and 5 + 6 = 11 from there to 32.
    Screen.Then([&] {
        // clang-format off
        EXPECT_EQ(Rows(TRect(12, 6, 50, 8)), (std::vector<std::string>{
                                                 " ( ) One  ( ) Three  ( ) Five         ",
                                                 " ( ) Two  (•) Four                    ",
                                             }));
        // clang-format on
        // clang-format off
        EXPECT_EQ(Rows(TRect(12, 9, 50, 11)), (std::vector<std::string>{
                                                  " [X] Bold    [X] Under                ",
                                                  " [ ] Italic                           ",
                                              }));
        // clang-format on
        // clang-format off
        EXPECT_EQ(Rows(TRect(12, 12, 30, 16)), (std::vector<std::string>{
                                                   " ( ) Check        ",
                                                   " ( ) Cash         ",
                                                   " (•) Money Order  ",
                                                   " ( ) Credit Card  ",
                                               }));
        // clang-format on
        // The focused cluster lights the text of its highlighted item, and
        // keeps its cursor on that item's mark.
        EXPECT_EQ(Screen.AttrAt(12, 6), 0x30) << "box";
        // Text starts 5 cells into its column, so x 17 is the marked O of One and x 18 its plain
        // n.
        EXPECT_EQ(Screen.AttrAt(17, 6), 0x3E) << "shortcut letter";
        EXPECT_EQ(Screen.AttrAt(18, 6), 0x3F) << "highlighted text";
        EXPECT_EQ(Screen.AttrAt(18, 7), 0x30) << "other text";
        EXPECT_EQ(Screen.AttrAt(18, 9), 0x30) << "unfocused cluster";
        EXPECT_EQ(Screen.AttrAt(17, 9), 0x3E) << "unfocused shortcut letter";
        EXPECT_EQ(Screen.AttrAt(12, 12), 0x78) << "disabled box";
        // The marked letter is the last of "Check", 4 cells after x 17. A disabled cluster gives
        // it the same colour as the rest.
        EXPECT_EQ(Screen.AttrAt(21, 12), 0x78) << "disabled shortcut letter";
        EXPECT_TRUE(Screen.CursorVisible());
        // The mark lies 2 cells into the column, at 12 + 2.
        EXPECT_EQ(Screen.CursorPos(), TPoint(14, 6));
        Screen.Keys({kbRight, kbDown});
        // The new keys need a callback of their own, since they are handled only after the current
        // one returns. Right goes from One to Three and Down to Four, in the column at x 21, so
        // the cursor lands on 21 + 2 in the second row.
        Screen.Then([&] {
            EXPECT_EQ(Screen.CursorPos(), TPoint(23, 7));
            EXPECT_EQ(Screen.AttrAt(18, 6), 0x30);
            EXPECT_EQ(Screen.AttrAt(27, 7), 0x3F);
            Screen.Key(kbEsc);
        });
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
}

struct TKeysCase {
    const char* Name;
    int Cluster; // 0 Sizes, 1 Style, 2 Paid by; Tab focuses it first
    std::vector<std::uint16_t> Keys;
    // Sel is the highlighted item. Value is an index for radio buttons and a bit mask for check
    // boxes.
    int Sel;
    std::uint16_t Value;
};

TEST_F(ClusterTest, ArrowsMoveTheHighlightAndSpacePresses) {
    // With two rows, Right adds 2 to the index, and past the end of a row it moves to the start of
    // the next. Five presses in Sizes go 0, 2, 4, 1, 3 and back to 0; three Lefts go 3, 1, 4.
    // Style has only item 1 in its second row, so two Rights go 2, 1 and two Lefts 1, 2.
    const TKeysCase cases[] = {
        // Radio buttons choose the item the arrows move to.
        {"Down", 0, {kbDown}, 1, 1},
        {"Up wraps to the last item", 0, {kbUp}, 4, 4},
        {"Down wraps to the first item", 0, {kbUp, kbDown}, 0, 0},
        {"Right goes along the row", 0, {kbRight, kbRight}, 4, 4},
        {"Right past the row's end starts the next row", 0, {kbRight, kbRight, kbRight}, 1, 1},
        {"Right past the last row wraps to the first item",
         0,
         {kbRight, kbRight, kbRight, kbRight, kbRight},
         0,
         0},
        {"Left from the first item goes to the end of the last row", 0, {kbLeft}, 3, 3},
        {"Left from a row's start goes to the end of the row above",
         0,
         {kbLeft, kbLeft, kbLeft},
         4,
         4},
        {"Right in one column is Down", 2, {kbRight, kbRight}, 2, 2},
        {"Left in one column wraps like Up", 2, {kbLeft}, 3, 3},
        // Check boxes only move; Space toggles the highlighted item.
        {"check boxes: Down moves only", 1, {kbDown}, 1, 0},
        {"check boxes: Space toggles", 1, {kbDown, kbSpace}, 1, 0b010},
        {"check boxes: Space twice", 1, {kbSpace, kbRight, kbSpace, kbSpace}, 2, 0b001},
        {"check boxes: Right from a short column", 1, {kbRight, kbRight}, 1, 0},
        {"check boxes: Left", 1, {kbLeft, kbLeft}, 2, 0},
    };
    for (const TKeysCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build();
        // The probe has the focus at first, so cluster 0 takes one Tab, cluster 1 two and cluster
        // 2 three.
        for (int i = 0; i <= c.Cluster; ++i)
            Screen.Key(kbTab);
        for (std::uint16_t k : c.Keys)
            Screen.Key(k);
        Screen.Key(kbEsc);
        EXPECT_EQ(Run(*Dialog), cmCancel);
        EXPECT_EQ(Dialog->Current, Nth(c.Cluster));
        EXPECT_EQ(Nth(c.Cluster)->Sel, c.Sel);
        EXPECT_EQ(Nth(c.Cluster)->Value, c.Value);
    }
}

struct THotKeyCase {
    const char* Name;
    bool ProbeTakesLetters;
    std::vector<std::uint16_t> Keys;
    int Focused; // -1: the probe keeps the focus
    int Sel;     // of the focused cluster
    // Values of all three clusters, so that a key reaching the wrong one is noticed.
    std::uint16_t Values[3];
};

TEST_F(ClusterTest, HotKeysFocusAndPress) {
    // A hot key both focuses the cluster and presses the item. Pressing u twice therefore checks
    // Under and unchecks it again: the highlight stays on item 2 and Value returns to 0. Alt with
    // the letter works even when the focused control takes letters.
    const THotKeyCase cases[] = {
        {"Alt with a hot letter", false, {kbAltR}, 0, 2, {2, 0, 0}},
        {"the hot letter alone", false, {'r'}, 0, 2, {2, 0, 0}},
        {"the hot letter alone, upper case", false, {'R'}, 0, 2, {2, 0, 0}},
        {"the hot letter alone, taken by the focused control", true, {'r'}, -1, 0, {0, 0, 0}},
        {"Alt past a control that takes letters", true, {kbAltI}, 1, 1, {0, 0b010, 0}},
        {"a check box's letter twice, the second time while it has the focus",
         false,
         {'u', 'u'},
         1,
         2,
         {0, 0, 0}},
        {"a letter in a one-column cluster", false, {kbAltY}, 2, 2, {0, 0, 2}},
        {"no hot key without a ~ mark", false, {kbAltW, 'w'}, -1, 0, {0, 0, 0}},
    };
    for (const THotKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build(c.ProbeTakesLetters);
        for (std::uint16_t k : c.Keys)
            Screen.Key(k);
        Screen.Key(kbEsc);
        EXPECT_EQ(Run(*Dialog), cmCancel);
        // The cast gives both branches a common type, since a probe and a cluster are different
        // classes.
        EXPECT_EQ(Dialog->Current, c.Focused < 0 ? static_cast<TView*>(Probe) : Nth(c.Focused));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Nth(i)->Value, c.Values[i]) << "cluster " << i;
        // Without this test Nth would be called with -1 and read before its array.
        if (c.Focused >= 0) {
            EXPECT_EQ(Nth(c.Focused)->Sel, c.Sel);
        }
    }
}

struct TMouseCase {
    const char* Name;
    std::function<void(THeadlessDriver&)> Gesture;
    int Cluster;
    int Sel;
    std::uint16_t Value;
};

TEST_F(ClusterTest, ClickPressesTheItemUnderThePointer) {
    // The coordinates are captured by value because the returned lambda runs after this call has
    // ended.
    auto click = [](int x, int y) { return [x, y](THeadlessDriver& s) { s.Click(x, y); }; };
    // The columns of Sizes start at x 12, 21 and 32, and its rows are 6 and 7. So (25,6) is Three,
    // and (20,7) is the last cell belonging to Two. At (45,7) the third column has no item: the
    // cluster gets the focus but nothing changes.
    const TMouseCase cases[] = {
        {"an item in the second column", click(25, 6), 0, 2, 2},
        {"the gap after an item belongs to it", click(20, 7), 0, 1, 1},
        {"the last column reaches the right edge", click(45, 6), 0, 4, 4},
        {"below the last column's items", click(45, 7), 0, 0, 0},
        {"released over another item",
         [](THeadlessDriver& s) {
             s.MouseDown(25, 6);
             // This is over Two. The press has already moved the highlight to Three, where it
             // stays, but releasing here chooses nothing, so Value remains 0.
             s.MouseMove(14, 7, 1);
             s.MouseUp(14, 7);
         },
         0, 2, 0},
        {"moved off and back before the release",
         [](THeadlessDriver& s) {
             s.MouseDown(25, 6);
             s.MouseMove(14, 7, 1);
             // Another cell of Three: the release must be over the same item, not the same cell.
             s.MouseMove(27, 6, 1);
             s.MouseUp(27, 6);
         },
         0, 2, 2},
        {"a check box", click(14, 10), 1, 1, 0b010},
        {"a check box twice",
         [](THeadlessDriver& s) {
             // The first click sets bit 0 and the second clears it.
             s.Click(14, 9);
             s.Click(14, 9);
         },
         1, 0, 0},
        {"an item of a one-column cluster", click(16, 15), 2, 3, 3},
    };
    for (const TMouseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build();
        c.Gesture(Screen);
        Screen.Key(kbEsc);
        EXPECT_EQ(Run(*Dialog), cmCancel);
        EXPECT_EQ(Dialog->Current, Nth(c.Cluster)) << "a click focuses the cluster";
        EXPECT_EQ(Nth(c.Cluster)->Sel, c.Sel);
        EXPECT_EQ(Nth(c.Cluster)->Value, c.Value);
    }
}

TEST_F(ClusterTest, DataIsSixteenBitsACluster) {
    Build();
    // One 16-bit value for each cluster in the order of insertion; the probe adds nothing.
    ASSERT_EQ(Dialog->DataSize(), 3 * sizeof(std::uint16_t));
    // Paid by gets a value that names no item: nothing is marked and the
    // highlight stays.
    const std::uint16_t in[3] = {3, 0b110, 9};
    Dialog->SetData(in);
    // SetData moves the highlight of radio buttons to the chosen item, but check boxes keep
    // theirs, as several of them can be checked at once.
    EXPECT_EQ(Sizes->Sel, 3) << "radio buttons highlight the chosen item";
    EXPECT_EQ(Style->Sel, 0);
    EXPECT_EQ(PaidBy->Sel, 0);
    Screen.Then([&] {
        EXPECT_EQ(Rows(TRect(12, 7, 31, 8)), std::vector<std::string>{" ( ) Two  (•) Four "});
        // clang-format off
        EXPECT_EQ(Rows(TRect(12, 9, 30, 11)), (std::vector<std::string>{
                                                  " [ ] Bold    [X] U",
                                                  " [X] Italic       ",
                                              }));
        // clang-format on
        EXPECT_EQ(Rows(TRect(12, 12, 16, 16)),
                  (std::vector<std::string>{" ( )", " ( )", " ( )", " ( )"}));
        // Tab focuses Sizes and Down moves from item 3 to 4, which is the value read back below.
        // The other two clusters must return exactly what was set, even the 9 that names no item.
        Screen.Keys({kbTab, kbDown, kbEsc});
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
    std::uint16_t out[3] = {};
    Dialog->GetData(out);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 0b110);
    EXPECT_EQ(out[2], 9);
}

TEST(ClusterStream, RoundTripKeepsItemsValueAndHighlight) {
    // The types must be registered before anything is stored or loaded.
    ASSERT_TRUE(RegisterControls());
    TRadioButtons radio(TRect(1, 13, 26, 20), {"Accounts Receivable", "Cash ~S~ales", "Other"});
    radio.Value = 2;
    // Differs from Value, so a load that derived one from the other would fail.
    radio.Sel = 1;
    const std::unique_ptr<TRadioButtons> r = LoadAs<TRadioButtons>(StoredBytes(radio));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Strings, radio.Strings);
    EXPECT_EQ(r->Value, 2);
    EXPECT_EQ(r->Sel, 1);
    EXPECT_EQ(r->GetBounds(), radio.GetBounds());
    EXPECT_EQ(r->Options, radio.Options);

    TCheckBoxes check(TRect(3, 6, 30, 7), {"~R~everse mouse buttons"});
    check.Value = 1;
    const std::unique_ptr<TCheckBoxes> c = LoadAs<TCheckBoxes>(StoredBytes(check));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Strings, check.Strings);
    EXPECT_EQ(c->Value, 1);
}

TEST(ClusterStream, DamagedBytesAreAReadError) {
    ASSERT_TRUE(RegisterControls());
    const TCheckBoxes check(TRect(0, 0, 20, 2), {"~B~old", "~I~talic"});
    const Bytes good = StoredBytes(check);
    // The cluster's own part ends the bytes: the count, the two texts, then
    // Value and Sel.
    const std::size_t sel = good.size() - 2;
    // Counts back from Sel over the two-byte Value, the two texts, each with a length byte and its
    // ~ marks included, and the count itself: 2 + 7 + 9 + 2 = 20 bytes before Sel.
    const std::size_t count = sel - 2 - (1 + 6) - (1 + 8) - 2;
    // Guards the arithmetic above: if the stored layout changes, the test stops here instead of
    // damaging the wrong bytes.
    ASSERT_EQ(good[count], 2);
    struct TDamage {
        const char* Name;
        std::function<void(Bytes&)> Damage;
    };
    // The count is stored low byte first. With two items the highlight may be 0 or 1, so 2 is the
    // first bad value. Cutting at count + 4 leaves the count, the first text's length and one of
    // its six characters; cutting at sel drops only the last field.
    const TDamage cases[] = {
        {"a count over the limit",
         [&](Bytes& b) {
             b[count] = (TCluster::MaxItems + 1) & 0xFF;
             b[count + 1] = (TCluster::MaxItems + 1) >> 8;
         }},
        {"a huge count", [&](Bytes& b) { b[count] = b[count + 1] = 0xFF; }},
        {"a highlight past the last item", [&](Bytes& b) { b[sel] = 2; }},
        {"cut in the texts", [&](Bytes& b) { b.resize(count + 4); }},
        {"cut before the highlight", [&](Bytes& b) { b.resize(sel); }},
    };
    for (const TDamage& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes bytes = good;
        c.Damage(bytes);
        int status = stOk;
        // A damaged cluster must yield no object at all, not one that is partly filled, and the
        // stream has to report the error as well.
        EXPECT_EQ(LoadAs<TCheckBoxes>(bytes, &status), nullptr);
        EXPECT_NE(status, stOk);
    }
}

} // namespace
