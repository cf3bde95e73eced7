#pragma once

#include "ui/controls/cluster.h"

// A cluster of independent items: bit i of Value is item i, so only the
// first 16 items can be ticked.
class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;
    explicit TCheckBoxes(TStream& s) : TCluster(s) {}

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);

    void Draw() override;
    bool Mark(int item) const override;
    void Press(int item) override;
};

extern const TStreamRec RCheckBoxes;
