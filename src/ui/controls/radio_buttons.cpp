/*
 * Makes a cluster hold a single choice by keeping the item's index in Value, which Mark compares
 * and both Press and MovedTo overwrite.
 */
#include "ui/controls/radio_buttons.h"

#include "streams/stream_types.h"

namespace {

constexpr std::uint8_t Bullet = 0x07; // •

} // namespace

const TStreamRec RRadioButtons{otRadioButtons, TRadioButtons::Build, "TRadioButtons"};

const TStreamRec* TRadioButtons::GetStreamRec() const { return &RRadioButtons; }

TObject* TRadioButtons::Build(TStream& s) { return new TRadioButtons(s); }

void TRadioButtons::Draw() { DrawBox(" ( ) ", Bullet); }

void TRadioButtons::SetData(const void* rec) {
    // The base call comes first because the test below reads the new Value.
    TCluster::SetData(rec);
    // A value that names no item leaves the highlight where it was.
    if (Value < Count())
        Sel = Value;
}

bool TRadioButtons::Mark(int item) const { return item == Value; }

void TRadioButtons::Press(int item) { Value = static_cast<std::uint16_t>(item); }

// Moving the highlight chooses the item, just as pressing it does.
void TRadioButtons::MovedTo(int item) { Value = static_cast<std::uint16_t>(item); }
