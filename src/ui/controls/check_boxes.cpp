/*
 * Shows a cluster as check boxes and flips one bit of Value per press; the inherited code handles
 * events and storage.
 */
#include "ui/controls/check_boxes.h"

#include "streams/stream_types.h"

namespace {

constexpr int ValueBits = 16;

} // namespace

const TStreamRec RCheckBoxes{otCheckBoxes, TCheckBoxes::Build, "TCheckBoxes"};

const TStreamRec* TCheckBoxes::GetStreamRec() const { return &RCheckBoxes; }

TObject* TCheckBoxes::Build(TStream& s) { return new TCheckBoxes(s); }

void TCheckBoxes::Draw() { DrawBox(" [ ] ", 'X'); }

bool TCheckBoxes::Mark(int item) const {
    return item >= 0 && item < ValueBits && (Value >> item) & 1;
}

void TCheckBoxes::Press(int item) {
    // XOR flips this bit alone: with Value 5, pressing item 1 gives 7.
    if (item >= 0 && item < ValueBits)
        Value ^= static_cast<std::uint16_t>(1u << item);
}
