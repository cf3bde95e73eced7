/*
 * Supplies a list viewer with texts from a collection it owns. SetData goes through NewList, which
 * swaps the collection, resets the position and gives the viewer its new range; GetText then
 * serves the drawing.
 */
#include "ui/controls/list_box.h"

#include "streams/collection.h"
#include "streams/memory.h"
#include "streams/stream_types.h"

#include <cstring>

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar) {
    SetRange(0);
}

const TStreamRec RListBox{otListBox, TListBox::Build, "TListBox"};

TListBox::TListBox(TStream& s) : TListViewer(s) {
    // Nothing to show until a list comes.
    Range = TopItem = Focused = 0;
}

TListBox::~TListBox() { delete List; }

const TStreamRec* TListBox::GetStreamRec() const { return &RListBox; }

TObject* TListBox::Build(TStream& s) { return new TListBox(s); }

std::string TListBox::GetText(int item, int maxLen) const {
    if (!List || item < 0 || item >= List->Count || maxLen <= 0)
        return {};
    const std::string_view text = PStrText(List->Items[item]);
    return std::string(text.substr(0, static_cast<std::size_t>(maxLen)));
}

void TListBox::NewList(TCollection* list) {
    // Handing back the present list, as a GetData and SetData round trip does, must not delete it.
    if (list != List)
        delete List;
    List = list;
    // Reset before SetRange, which would otherwise focus the old position in the new list.
    Focused = TopItem = 0;
    SetRange(List ? List->Count : 0);
    if (Range > 0)
        FocusItem(0);
    DrawView();
}

std::size_t TListBox::DataSize() { return sizeof(TListBoxRec); }

void TListBox::GetData(void* rec) {
    TListBoxRec r{List, static_cast<std::uint16_t>(Focused)};
    std::memcpy(rec, &r, sizeof r);
}

void TListBox::SetData(const void* rec) {
    TListBoxRec r;
    std::memcpy(&r, rec, sizeof r);
    // NewList moves the focus to item 0, so the stored selection is applied afterwards.
    NewList(r.Items);
    FocusItemNum(r.Selection);
    DrawView();
}
