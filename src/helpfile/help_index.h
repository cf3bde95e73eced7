#pragma once

#include "streams/object.h"

#include <cstdint>
#include <vector>

// The index of a help file: for each topic number below Size, the position
// of its topic record; 0 or below is no topic. Stream type 10001.
//
// Stream layout after the type number: Size (u16), then Size positions (s32).
class THelpIndex : public TObject {
public:
    THelpIndex() = default;
    // A Size beyond MaxSize or beyond what the stream holds is a
    // stReadError, and the index is then empty.
    explicit THelpIndex(TStream& s);

    // Topic numbers 0 to 16380. Store fails with stWriteError beyond it, and
    // writes 0 (no topic) for numbers below Size that Index does not reach.
    static constexpr std::uint16_t MaxSize = 16381;

    std::uint16_t Size = 0;
    std::vector<std::int32_t> Index;

    // The position of topic i (taken as unsigned 16-bit), or -1 when i is not
    // below Size (or beyond the array).
    std::int32_t Position(int i) const;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RHelpIndex;
