#include "ui/controls/list_box.h"

#include "streams/memory.h"
#include "streams/string_collection.h"
#include "ui/controls/button.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/sorted_list_box.h"

#include "support/dialog_scenario.h"

#include <cstring>

namespace {

constexpr std::uint16_t cmXray = 200;

// A string collection that counts its own destruction.
struct TCountedStrings : TStringCollection {
    explicit TCountedStrings(int* destroyed) : TStringCollection(10, 10), Destroyed(destroyed) {}
    ~TCountedStrings() override { ++*Destroyed; }
    int* Destroyed;
};

TStringCollection* Strings(std::initializer_list<const char*> texts, int* destroyed = nullptr) {
    TStringCollection* c =
        destroyed ? new TCountedStrings(destroyed) : new TStringCollection(10, 10);
    for (const char* t : texts)
        c->Insert(NewStr(t));
    return c;
}

// A dialog at screen (10,4): a probe, then a list box of 16 columns by 4
// rows at screen columns 12 to 27, rows 6 to 9, its bar in column 28, and
// a button with the hot key X.
template <class TBox> struct TListBoxFixture : DialogScenario {
    std::unique_ptr<TTestDialog> Dialog;
    TProbe* Probe = nullptr;
    TScrollBar* Bar = nullptr;
    TBox* Box = nullptr;

    void Build() {
        Dialog = std::make_unique<TTestDialog>(TRect(10, 3, 50, 15), "Fruit");
        Probe = new TProbe(TRect(2, 8, 10, 9));
        Dialog->Insert(Probe);
        Bar = new TScrollBar(TRect(18, 2, 19, 6));
        Dialog->Insert(Bar);
        Box = new TBox(TRect(2, 2, 18, 6), 1, Bar);
        Dialog->Insert(Box);
        Dialog->Insert(new TButton(TRect(24, 8, 34, 10), "~X~ray", cmXray, bfNormal));
    }
};

using ListBoxTest = TListBoxFixture<TListBox>;

TEST_F(ListBoxTest, ShowsItsTextsAndOwnsItsList) {
    Build();
    int destroyed = 0;
    Box->NewList(Strings({"pear", "fig", "quince", "apple", "plum"}, &destroyed));
    EXPECT_EQ(Box->Range, 5);
    Desktop->Insert(Dialog.get());
    App->Flush();
    // clang-format off
    EXPECT_EQ(Rows(TRect(12, 6, 29, 10)), (std::vector<std::string>{
                                              " apple          ▲",
                                              " fig            ■",
                                              " pear           ▒",
                                              " plum           ▼",
                                          }));
    // clang-format on
    Box->NewList(Strings({"x"}));
    EXPECT_EQ(destroyed, 1) << "the old list is released";
    EXPECT_EQ(Box->Range, 1);
    Box->NewList(nullptr);
    EXPECT_EQ(Box->Range, 0);
    Desktop->Remove(Dialog.get()).release();
}

TEST_F(ListBoxTest, DataExchange) {
    Build();
    EXPECT_EQ(Dialog->DataSize(), sizeof(TListBoxRec));
    TStringCollection* fruit = Strings({"apple", "fig", "pear"});
    struct TCase {
        std::uint16_t Selection;
        int Focused;
    } const cases[] = {{1, 1}, {2, 2}, {9, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Selection);
        TListBoxRec in{fruit, c.Selection};
        Dialog->SetData(&in);
        EXPECT_EQ(Box->List, fruit);
        EXPECT_EQ(Box->Focused, c.Focused);
        unsigned char raw[sizeof(TListBoxRec)];
        Dialog->GetData(raw);
        TListBoxRec out;
        std::memcpy(&out, raw, sizeof out);
        EXPECT_EQ(out.Items, fruit);
        EXPECT_EQ(out.Selection, c.Focused);
    }
    // A key moves the focus, and GetData reports it.
    Box->Select();
    Keys({kbUp, kbEsc});
    Run(*Dialog);
    TListBoxRec out{};
    Dialog->GetData(&out);
    EXPECT_EQ(out.Selection, 1);
}

using SortedListBoxTest = TListBoxFixture<TSortedListBox>;

struct TStep {
    std::uint16_t Key;
    int Focused;
    const char* Search;
};

TEST_F(SortedListBoxTest, TypingSearchesFromTheStartOfTheItems) {
    Build();
    // Sorted bytewise: Apple, Banana, Cherry, apricot, blueberry.
    Box->NewList(Strings({"blueberry", "Cherry", "apricot", "Banana", "Apple"}));
    Box->Select();
    const TStep steps[] = {
        {'b', 1, "b"},                        // Banana: case does not matter
        {'l', 4, "bl"},                       // blueberry
        {'x', 4, "bl"},                       // nothing begins "blx": the key is swallowed
        {kbBack, 1, "b"},                     // back to the first "b"
        {kbBack, 1, ""},                      // an empty search leaves the focus
        {kbBack, 1, ""},     {'A', 0, "A"},   // Apple
        {'p', 0, "Ap"},      {'R', 3, "ApR"}, // apricot
        {kbDown, 4, ""},                      // a move ends the search
        {'c', 2, "c"},                        // Cherry, not "ApRc"
        {kbSpace, 2, "c"},                    // Space selects, it does not search
        {kbCtrlPgUp, 0, ""}, {'z', 0, ""},
    };
    for (const TStep& step : steps) {
        Screen.Key(step.Key);
        Screen.Then([&] {
            SCOPED_TRACE(testing::Message() << "after key " << step.Key);
            EXPECT_EQ(Box->Focused, step.Focused);
            EXPECT_EQ(Box->SearchText(), step.Search);
        });
    }
    // The cursor stands after the typed text in the focused line.
    Screen.Key('c');
    Screen.Then([&] {
        EXPECT_EQ(Screen.CursorPos(), (TPoint{14, 8}));
        EXPECT_TRUE(Screen.CursorVisible());
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(*Dialog), cmCancel) << "the X typed into the list pressed no button";
}

TEST_F(SortedListBoxTest, LosingTheFocusOrANewListEndsTheSearch) {
    Build();
    Box->NewList(Strings({"Apple", "Banana"}));
    Box->Select();
    Keys({'b'});
    Screen.Then([&] {
        EXPECT_EQ(Box->SearchText(), "b");
        Probe->Select();
        EXPECT_EQ(Box->SearchText(), "");
        Box->Select();
        Screen.Key('b');
    });
    Screen.Then([&] {
        Box->NewList(Strings({"Banana"}));
        EXPECT_EQ(Box->SearchText(), "");
        Box->FocusItem(0);
        Screen.Key(kbEsc);
    });
    EXPECT_EQ(Run(*Dialog), cmCancel);
}

} // namespace
