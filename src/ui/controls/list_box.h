#pragma once

#include "ui/controls/list_viewer.h"

#include <cstdint>

class TCollection;

// What a list box exchanges with its dialog's data record.
struct TListBoxRec {
    TCollection* Items;
    std::uint16_t Selection;
};

// A list viewer over a collection of length-prefixed texts (NewStr blocks,
// as a TStringCollection holds them), or of records that begin with one.
//
// The list box owns its collection: NewList and SetData release the one it
// had. GetData hands out the collection without giving it up, so it stays
// valid only as long as the list box keeps it.
class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
    // The list viewer's layout; the items are not stored, so a loaded list
    // box is empty until it gets a list.
    explicit TListBox(TStream& s);
    ~TListBox() override;

    TCollection* List = nullptr;

    std::string GetText(int item, int maxLen) const override;
    // Shows list (which may be null) from its first item, taking ownership.
    virtual void NewList(TCollection* list);

    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RListBox;
