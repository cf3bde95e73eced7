/*
 * Checks the store of remembered texts and the arrow button that offers them beside an input line.
 * The first two tests call the store directly, while the fixture puts a whole dialog on a headless
 * screen. There the keys and clicks are queued first, Run plays them, and callbacks given to Then
 * look at the dialog between inputs and queue what follows, with Esc to end the run. The store is
 * shared by the whole program, so it is cleared before a test fills it and again afterwards.
 */
#include "ui/controls/history.h"

#include "support/dialog_scenario.h"
#include "support/stream_round_trip.h"
#include "ui/controls/button.h"
#include "ui/controls/history_list.h"
#include "ui/controls/history_window.h"
#include "ui/controls/input_line.h"
#include "ui/controls/register_controls.h"
#include "ui/views/register_views.h"

#include <functional>

namespace {

constexpr std::uint16_t hlNames = 7;
constexpr std::uint16_t hlCities = 8;

TEST(HistoryList, AddsMostRecentFirstWithoutDuplicates) {
    ClearHistory();
    // The empty text is not recorded, and the second "alpha" moves the existing entry to the
    // front, so the list ends as gamma, alpha, beta.
    for (const char* text : {"alpha", "beta", "", "alpha", "gamma"})
        HistoryAdd(hlNames, text);
    HistoryAdd(hlCities, "Paris");
    EXPECT_EQ(HistoryCount(hlNames), 3);
    EXPECT_EQ(HistoryStr(hlNames, 0), "gamma");
    EXPECT_EQ(HistoryStr(hlNames, 1), "alpha");
    EXPECT_EQ(HistoryStr(hlNames, 2), "beta");
    // An index equal to the count or below zero yields an empty text.
    EXPECT_EQ(HistoryStr(hlNames, 3), "");
    EXPECT_EQ(HistoryStr(hlNames, -1), "");
    // The same text in another list is another entry.
    HistoryAdd(hlCities, "gamma");
    EXPECT_EQ(HistoryCount(hlCities), 2);
    EXPECT_EQ(HistoryCount(hlNames), 3);
    ClearHistory();
    EXPECT_EQ(HistoryCount(hlNames), 0);
    EXPECT_EQ(HistoryCount(hlCities), 0);
}

TEST(HistoryList, DropsTheOldestOfAnyListWhenFull) {
    ClearHistory();
    // Each text costs a tenth of the room, so ten fit.
    const std::size_t len = HistoryCapacity / 10 - HistoryEntryOverhead;
    // The number runs from 10 to 25 here, so the texts differ but have the same length.
    auto text = [&](int i) { return std::string(len - 2, 'x') + std::to_string(10 + i); };
    for (int i = 0; i < 16; ++i)
        HistoryAdd(i % 2 ? hlCities : hlNames, text(i));
    // Both lists share the room. Of the 16 texts the six oldest, 0 to 5, are gone whichever list
    // they were in, which leaves 6, 8, 10, 12 and 14 as names and the odd ones from 7 to 15 as
    // cities.
    EXPECT_EQ(HistoryCount(hlNames) + HistoryCount(hlCities), 10);
    EXPECT_EQ(HistoryStr(hlCities, 0), text(15));
    EXPECT_EQ(HistoryStr(hlNames, 0), text(14));
    EXPECT_EQ(HistoryStr(hlNames, HistoryCount(hlNames) - 1), text(6));
    // An overlong text is kept cut to the length a line can hold.
    HistoryAdd(hlNames, std::string(300, 'y'));
    EXPECT_EQ(HistoryStr(hlNames, 0), std::string(255, 'y'));
    ClearHistory();
}

// Dialog at screen (10,4). The names line on row 6 from x 12 to 29 with its
// history button at x 30 to 32; a city line without history on row 8; OK,
// the default button, on row 12. The history window opens on rows 7 to 13,
// x 11 to 32, its scroll bar on its right edge.
struct HistoryTest : DialogScenario {
    std::unique_ptr<TTestDialog> Dialog;
    // Line, City and History point into the dialog of the latest Build; a pointer kept from an
    // earlier one must not be used.
    TInputLine* Line = nullptr;
    TInputLine* City = nullptr;
    THistory* History = nullptr;

    void SetUp() override {
        DialogScenario::SetUp();
        Build();
    }
    // Starts from a known state: two remembered names, "beta" the more recent, and "gamma" in the
    // line but not yet remembered. SetUp has called it once already when a test with several cases
    // calls it again.
    void Build() {
        ClearHistory();
        HistoryAdd(hlNames, "alpha");
        HistoryAdd(hlNames, "beta");
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 14), "History");
        Line = new TInputLine(TRect(2, 2, 20, 3), 20);
        Line->Data = "gamma";
        Dialog->Insert(Line);
        History = new THistory(TRect(20, 2, 23, 3), Line, hlNames);
        Dialog->Insert(History);
        City = new TInputLine(TRect(2, 4, 20, 5), 20);
        Dialog->Insert(City);
        Dialog->Insert(new TButton(TRect(2, 8, 12, 10), "O~K~", cmOK, bfDefault));
    }
    void TearDown() override {
        ClearHistory();
        DialogScenario::TearDown();
    }
    // An open history window is the dialog's current view, so the cast yields null once the focus
    // is back on a line.
    bool WindowOpen() const { return dynamic_cast<THistoryWindow*>(Dialog->Current) != nullptr; }
};

TEST_F(HistoryTest, ButtonLook) {
    Screen.Then([&] {
        EXPECT_EQ(Rows(TRect(30, 6, 33, 7)).front(), "▐↓▌");
        EXPECT_EQ(Screen.AttrAt(30, 6), 0x72);
        EXPECT_EQ(Screen.AttrAt(31, 6), 0x20);
        EXPECT_EQ(Screen.AttrAt(32, 6), 0x72);
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
}

TEST_F(HistoryTest, DownOpensTheListAndEnterPicks) {
    Screen.Key(kbDown);
    Screen.Then([&] {
        ASSERT_TRUE(WindowOpen());
        // The line's own text heads the list; the one before it has the focus.
        // clang-format off
        EXPECT_EQ(Rows(TRect(11, 7, 33, 14)), (std::vector<std::string>{
                                                  "╔═[■]════════════════╗",
                                                  "║ gamma              ▲",
                                                  "║ beta               ▒",
                                                  "║ alpha              ■",
                                                  "║                    ▒",
                                                  "║                    ▼",
                                                  "╚════════════════════╝",
                                              }));
        // clang-format on
        EXPECT_EQ(Screen.AttrAt(13, 9), 0x1F) << "focused text";
        EXPECT_EQ(Screen.AttrAt(13, 8), 0x30) << "other texts";
        Screen.Keys({kbDown, kbEnter});
        Screen.Then([&] {
            EXPECT_FALSE(WindowOpen());
            EXPECT_EQ(Dialog->Current, Line);
            EXPECT_EQ(Line->Data, "alpha");
            EXPECT_EQ(Line->SelStart, 0);
            EXPECT_EQ(Line->SelEnd, 5);
            // The dialog's default button never saw the Enter.
            Screen.Key(kbEsc);
        });
    });
    // An Enter passed on to the default button would have ended the dialog with cmOK.
    EXPECT_EQ(Run(*Dialog), cmCancel);
    // Opening the list recorded "gamma" beside the two names from Build.
    EXPECT_EQ(HistoryCount(hlNames), 3);
}

struct TPickCase {
    const char* Name;
    std::function<void(THeadlessDriver&)> Open;
    // Null marks the case that starts on the city line, which the loop handles in its own branch.
    std::function<void(THeadlessDriver&)> Pick;
    const char* Data;
};

TEST_F(HistoryTest, OpensAndCloses) {
    auto keys = [](std::initializer_list<std::uint16_t> k) {
        std::vector<std::uint16_t> v(k);
        return [v](THeadlessDriver& s) {
            for (std::uint16_t key : v)
                s.Key(key);
        };
    };
    auto click = [](int x, int y) { return [x, y](THeadlessDriver& s) { s.Click(x, y); }; };
    const TPickCase cases[] = {
        {"Esc leaves the line", keys({kbDown}), keys({kbEsc}), "gamma"},
        {"a click on the button opens it", click(31, 6), keys({kbEnter}), "beta"},
        {"a click from another line focuses the line", keys({kbTab}), nullptr, "beta"},
        {"a double click picks", click(31, 6),
         [](THeadlessDriver& s) {
             // Row 7 is the window's frame, so row 10 holds the third text, "alpha".
             s.Click(14, 10);
             s.Click(14, 10);
         },
         "alpha"},
        {"a click outside closes it", keys({kbDown}), click(45, 6), "gamma"},
        {"the close icon closes it", keys({kbDown}), click(14, 7), "gamma"},
    };
    for (const TPickCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build();
        c.Open(Screen);
        if (!c.Pick) {
            // From the city line: the click moves the focus to the names line.
            Screen.Then([&] {
                EXPECT_EQ(Dialog->Current, City);
                Screen.Click(31, 6);
                Screen.Then([&] {
                    EXPECT_TRUE(WindowOpen());
                    Screen.Key(kbEnter);
                });
            });
        } else {
            Screen.Then([&] {
                EXPECT_TRUE(WindowOpen());
                c.Pick(Screen);
            });
        }
        // Queued before Run starts, yet it expects the pick to be over. It relies on input sent
        // from inside a callback being played ahead of the steps already waiting.
        Screen.Then([&] {
            EXPECT_FALSE(WindowOpen());
            EXPECT_EQ(Line->Data, c.Data);
            Screen.Key(kbEsc);
        });
        EXPECT_EQ(Run(*Dialog), cmCancel);
    }
}

TEST_F(HistoryTest, DownElsewhereOpensNothing) {
    Screen.Keys({kbTab, kbDown});
    Screen.Then([&] {
        EXPECT_FALSE(WindowOpen());
        EXPECT_EQ(Dialog->Current, City);
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
}

TEST_F(HistoryTest, PressingAButtonRecordsTheText) {
    // The focus has selected "gamma", so typing replaces it and it is not recorded.
    Screen.Type("alpha");
    Screen.Key(kbEnter);
    EXPECT_EQ(Run(*Dialog), cmOK);
    // The text was already there, so it moved to the front.
    EXPECT_EQ(HistoryCount(hlNames), 2);
    EXPECT_EQ(HistoryStr(hlNames, 0), "alpha");
    EXPECT_EQ(HistoryStr(hlNames, 1), "beta");
}

TEST_F(HistoryTest, StreamRoundTrip) {
    ASSERT_TRUE(RegisterViews());
    ASSERT_TRUE(RegisterControls());
    TGroup group(TRect(0, 0, 40, 5));
    auto* line = new TInputLine(TRect(1, 1, 20, 2), 20);
    group.Insert(line);
    group.Insert(new THistory(TRect(20, 1, 23, 2), line, hlCities));
    std::unique_ptr<TGroup> back = LoadAs<TGroup>(StoredBytes(group));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Count(), 2);
    auto* history = dynamic_cast<THistory*>(back->At(1));
    ASSERT_NE(history, nullptr);
    // The link has to lead to the loaded line, not to the one in the original group.
    EXPECT_EQ(history->Link, back->At(0));
    EXPECT_EQ(history->HistoryId, hlCities);
    EXPECT_EQ(history->GetBounds(), TRect(20, 1, 23, 2));
}

} // namespace
