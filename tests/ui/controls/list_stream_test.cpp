// Scroll bars, scrollers and lists on streams: they come back with their
// fields and their bars, and damaged bytes fail with a stream error.
#include "streams/memory.h"
#include "streams/string_collection.h"
#include "support/stream_round_trip.h"
#include "ui/controls/list_box.h"
#include "ui/controls/list_viewer.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/scroller.h"
#include "ui/controls/sorted_list_box.h"

#include "support/dialog_scenario.h"

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace {

class ListStreamTest : public StreamScenario {
protected:
    // The frame, then: a vertical bar, a horizontal bar, a second vertical
    // bar, a list viewer of two columns on the first two bars, a scroller on
    // them too, a list box without a bar and a sorted list box on the third.
    static std::unique_ptr<TDialog> Build() {
        auto d = std::make_unique<TDialog>(TRect(0, 0, 60, 16), "Lists");
        auto* v = new TScrollBar(TRect(30, 2, 31, 8));
        auto* h = new TScrollBar(TRect(2, 8, 30, 9));
        auto* w = new TScrollBar(TRect(50, 11, 51, 14));
        d->Insert(v);
        d->Insert(h);
        d->Insert(w);
        h->SetParams(4, 0, 12, 5, 2);
        auto* list = new TListViewer(TRect(2, 2, 30, 8), 2, h, v);
        d->Insert(list);
        list->SetRange(30);
        list->FocusItem(17);
        auto* area = new TScroller(TRect(32, 2, 50, 6), h, v);
        d->Insert(area);
        area->Limit = {40, 9};
        area->Delta = {3, 2};
        auto* box = new TListBox(TRect(32, 7, 50, 10), 1, nullptr);
        d->Insert(box);
        auto* fruit = new TStringCollection(4, 4);
        fruit->Insert(NewStr("fig"));
        fruit->Insert(NewStr("pear"));
        box->NewList(fruit);
        d->Insert(new TSortedListBox(TRect(32, 11, 50, 14), 1, w));
        return d;
    }
};

TEST_F(ListStreamTest, TheyComeBackWithTheirFieldsAndBars) {
    const auto original = Build();
    const Bytes image = StoredBytes(*original);
    const auto d = LoadAs<TDialog>(image);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(typeid(*d->At(i)), typeid(*original->At(i))) << i;
        EXPECT_EQ(d->At(i)->GetBounds(), original->At(i)->GetBounds()) << i;
    }
    auto* v = static_cast<TScrollBar*>(d->At(1));
    auto* h = static_cast<TScrollBar*>(d->At(2));
    auto* w = static_cast<TScrollBar*>(d->At(3));
    auto* list = static_cast<TListViewer*>(d->At(4));
    auto* area = static_cast<TScroller*>(d->At(5));
    auto* box = static_cast<TListBox*>(d->At(6));
    auto* sorted = static_cast<TSortedListBox*>(d->At(7));
    EXPECT_EQ((std::vector<int>{v->Value, v->Min, v->Max, v->PgStep, v->ArStep}),
              (std::vector<int>{17, 0, 29, 12, 1}));
    EXPECT_EQ((std::vector<int>{h->Value, h->Min, h->Max, h->PgStep, h->ArStep}),
              (std::vector<int>{4, 0, 12, 14, 1}));
    EXPECT_EQ(list->HScrollBar, h);
    EXPECT_EQ(list->VScrollBar, v);
    EXPECT_EQ((std::vector<int>{list->NumCols, list->TopItem, list->Focused, list->Range}),
              (std::vector<int>{2, 6, 17, 30}));
    EXPECT_EQ(area->HScrollBar, h);
    EXPECT_EQ(area->VScrollBar, v);
    EXPECT_EQ(area->Limit, (TPoint{40, 9}));
    EXPECT_EQ(area->Delta, (TPoint{3, 2}));
    // The items are not stored.
    EXPECT_EQ(box->VScrollBar, nullptr);
    EXPECT_EQ(box->List, nullptr);
    EXPECT_EQ(box->Range, 0);
    EXPECT_EQ(sorted->VScrollBar, w);
    EXPECT_EQ(sorted->HScrollBar, nullptr);

    // The loaded sorted list works with its bar and searches.
    auto* names = new TStringCollection(4, 4);
    for (const char* t : {"Ann", "Bob", "Cy"})
        names->Insert(NewStr(t));
    sorted->NewList(names);
    sorted->Select();
    Keys({'c', kbUp, kbEsc});
    EXPECT_EQ(Run(*d), cmCancel);
    EXPECT_EQ(sorted->Focused, 1);
    EXPECT_EQ(w->Value, 1);
}

void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct TDamageCase {
    const char* Name;
    const TView* Source;
    std::size_t At; // from the start of the view's image
    std::uint16_t Value;
};

TEST_F(ListStreamTest, DamagedBytesFailWithAStreamError) {
    // Alone, each is its type number and the view's 22 bytes, then its own
    // fields.
    constexpr std::size_t own = 2 + 22;
    TScrollBar bar(TRect(0, 0, 1, 8));
    bar.SetParams(5, 0, 10, 2, 1);
    TListViewer list(TRect(0, 0, 20, 5), 1, nullptr, nullptr);
    list.SetRange(10);
    TScroller area(TRect(0, 0, 20, 5), nullptr, nullptr);
    const TDamageCase cases[] = {
        {"a value above the maximum", &bar, own, 11},
        {"a value below the minimum", &bar, own, 0xFFFF},
        {"a minimum above the maximum", &bar, own + 2, 12},
        {"no columns", &list, own + 4, 0},
        {"a negative number of columns", &list, own + 4, 0xFFFF},
        {"a top item past the list", &list, own + 6, 10},
        {"a focused item past the list", &list, own + 8, 10},
        {"a negative range", &list, own + 10, 0xFFFF},
        {"a negative delta", &area, own + 4, 0xFFFF},
        {"a negative limit", &area, own + 10, 0xFFFF},
    };
    for (const TDamageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes bad = StoredBytes(*c.Source);
        ASSERT_NE(LoadAs<TView>(bad), nullptr) << "undamaged, it loads";
        PutU16(bad, c.At, c.Value);
        int status = stOk;
        EXPECT_EQ(LoadAs<TView>(bad, &status), nullptr);
        EXPECT_EQ(status, stReadError);
    }

    // A list's bar that names a peer which is no scroll bar: the frame. The
    // list is found by its numbers: top item 0x1111, focus 0x2222, range
    // 0x3000.
    const auto d = Build();
    auto* stored = static_cast<TListViewer*>(d->At(4));
    stored->Range = 0x3000;
    stored->TopItem = 0x1111;
    stored->Focused = 0x2222;
    Bytes image = StoredBytes(*d);
    const std::uint8_t marker[] = {0x11, 0x11, 0x22, 0x22, 0x00, 0x30};
    const auto at = std::search(image.begin(), image.end(), std::begin(marker), std::end(marker));
    ASSERT_NE(at, image.end());
    const std::size_t vRef = static_cast<std::size_t>(at - image.begin()) - 4;
    ASSERT_EQ(image[vRef], 2) << "the vertical bar's place plus one";
    ASSERT_NE(LoadAs<TDialog>(image), nullptr);
    PutU16(image, vRef, 1);
    int status = stOk;
    EXPECT_EQ(LoadAs<TDialog>(image, &status), nullptr);
    EXPECT_EQ(status, stReadError);

    // Cut short anywhere.
    const Bytes whole = StoredBytes(*Build());
    for (std::size_t n = 0; n < whole.size(); ++n) {
        status = stOk;
        EXPECT_EQ(LoadAs<TDialog>(Bytes(whole.begin(), whole.begin() + n), &status), nullptr) << n;
        EXPECT_EQ(status, stReadError) << n;
    }
}

} // namespace
