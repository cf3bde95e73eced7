#pragma once

#include "ui/controls/cluster.h"

// A cluster of which exactly one item is chosen: Value is its index. The
// arrow keys choose the item they move to; setting the data also moves the
// highlight to the chosen item.
class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;
    explicit TRadioButtons(TStream& s) : TCluster(s) {}

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);

    void Draw() override;
    void SetData(const void* rec) override;
    bool Mark(int item) const override;
    void Press(int item) override;
    void MovedTo(int item) override;
};

extern const TStreamRec RRadioButtons;
