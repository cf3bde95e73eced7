// A dialog holding one of every control goes onto a stream and comes back as
// the same working dialog: the same views in the same order, each with its
// settings, links and data.
#include "streams/string_collection.h"
#include "support/stream_round_trip.h"
#include "ui/controls/button.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/list_box.h"
#include "ui/controls/radio_buttons.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/scroller.h"
#include "ui/controls/sorted_list_box.h"
#include "ui/controls/static_text.h"

#include "support/dialog_scenario.h"

#include <cstring>
#include <typeinfo>

namespace {

class EveryControlStreamTest : public StreamScenario {
protected:
    static std::unique_ptr<TDialog> Build() {
        auto d = std::make_unique<TDialog>(TRect(2, 1, 62, 21), "Everything");
        auto* name = new TInputLine(TRect(10, 2, 30, 3), 35);
        name->Data = "Acme Tools";
        d->Insert(name);
        d->Insert(new TLabel(TRect(2, 2, 9, 3), "~N~ame", name));
        d->Insert(new THistory(TRect(30, 2, 33, 3), name, 1000));
        auto* kind = new TRadioButtons(TRect(2, 4, 20, 7), {"Chec~k~", "Cas~h~", "Credi~t~"});
        kind->Value = 2;
        d->Insert(kind);
        auto* flags = new TCheckBoxes(TRect(22, 4, 40, 6), {"~D~etail", "~S~ubtotals"});
        flags->Value = 1;
        d->Insert(flags);
        auto* bar = new TScrollBar(TRect(3, 8, 30, 9));
        bar->SetParams(8, 1, 20, 20, 1);
        bar->Options |= ofSelectable;
        d->Insert(bar);
        auto* listBar = new TScrollBar(TRect(20, 10, 21, 15));
        d->Insert(listBar);
        d->Insert(new TListBox(TRect(2, 10, 20, 15), 1, listBar));
        auto* sortedBar = new TScrollBar(TRect(40, 10, 41, 15));
        d->Insert(sortedBar);
        d->Insert(new TSortedListBox(TRect(22, 10, 40, 15), 2, sortedBar));
        auto* vBar = new TScrollBar(TRect(57, 2, 58, 8));
        d->Insert(vBar);
        d->Insert(new TScroller(TRect(42, 2, 57, 8), nullptr, vBar));
        d->Insert(new TStaticText(TRect(2, 16, 40, 17), "\x03Every control"));
        d->Insert(new TButton(TRect(42, 16, 52, 18), "O~K~", cmOK, bfDefault));
        d->Insert(new TButton(TRect(42, 12, 52, 14), "Cancel", cmCancel, bfNormal));
        name->Select();
        return d;
    }

    TCommandsGuard Commands;
};

TEST_F(EveryControlStreamTest, ComesBackAsTheSameDialog) {
    const std::unique_ptr<TDialog> original = Build();
    const Bytes bytes = StoredBytes(*original);
    std::unique_ptr<TDialog> loaded = LoadAs<TDialog>(bytes);
    ASSERT_NE(loaded, nullptr);

    // The same views in the same order, at the same places.
    ASSERT_EQ(loaded->Count(), original->Count());
    for (int i = 0; i < original->Count(); ++i) {
        SCOPED_TRACE(i);
        const TView* a = original->Subviews()[static_cast<std::size_t>(i)].get();
        const TView* b = loaded->Subviews()[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(typeid(*a), typeid(*b));
        EXPECT_TRUE(a->GetBounds() == b->GetBounds());
        EXPECT_EQ(a->Options, b->Options);
    }
    // Stored again, it gives the same bytes: nothing was lost or changed.
    EXPECT_EQ(StoredBytes(*loaded), bytes);

    // Links point into the loaded dialog, not the original.
    const auto at = [&](int i) { return loaded->Subviews()[static_cast<std::size_t>(i)].get(); };
    auto* name = dynamic_cast<TInputLine*>(at(1));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(dynamic_cast<TLabel*>(at(2))->Link, name);
    EXPECT_EQ(dynamic_cast<THistory*>(at(3))->Link, name);
    EXPECT_EQ(dynamic_cast<TListBox*>(at(8))->VScrollBar, at(7));
    EXPECT_EQ(dynamic_cast<TSortedListBox*>(at(10))->VScrollBar, at(9));
    EXPECT_EQ(dynamic_cast<TSortedListBox*>(at(10))->NumCols, 2);
    EXPECT_EQ(dynamic_cast<TScroller*>(at(12))->VScrollBar, at(11));
    EXPECT_EQ(dynamic_cast<TScrollBar*>(at(6))->Value, 8);
    EXPECT_EQ(dynamic_cast<TScrollBar*>(at(6))->Max, 20);
    EXPECT_EQ(loaded->Current, name);

    // The data record: the name, the radio value, the check boxes, and the
    // two list boxes (empty lists: items are not stored).
    ASSERT_EQ(loaded->DataSize(), original->DataSize());
    std::vector<unsigned char> rec(loaded->DataSize());
    loaded->GetData(rec.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[1]), rec[0]), "Acme Tools");
    std::uint16_t kind = 0, flags = 0;
    std::memcpy(&kind, &rec[36], 2);
    std::memcpy(&flags, &rec[38], 2);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(flags, 1);
}

// The loaded dialog works as the original: typing goes into the name line,
// the hot keys reach the clusters, and OK ends it with the data changed.
TEST_F(EveryControlStreamTest, TheLoadedDialogWorks) {
    const std::unique_ptr<TDialog> original = Build();
    std::unique_ptr<TDialog> loaded = LoadAs<TDialog>(StoredBytes(*original));
    ASSERT_NE(loaded, nullptr);
    Screen.Type("Acme");
    Keys({kbAltH, kbAltS, kbEnter});
    EXPECT_EQ(Run(*loaded), cmOK);
    std::vector<unsigned char> rec(loaded->DataSize());
    loaded->GetData(rec.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[1]), rec[0]), "Acme");
    std::uint16_t kind = 0, flags = 0;
    std::memcpy(&kind, &rec[36], 2);
    std::memcpy(&flags, &rec[38], 2);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(flags, 3);
}

} // namespace
