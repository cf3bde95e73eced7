/*
 * Reads, writes and searches the table that turns a topic number into a position in the help file.
 * Store writes the layout that the stream constructor reads.
 */
#include "helpfile/help_index.h"

#include "ids/stream_types.h"
#include "streams/stream.h"

#include <cstddef>
#include <utility>

const TStreamRec RHelpIndex{otHelpIndex, THelpIndex::Build, "THelpIndex"};

THelpIndex::THelpIndex(TStream& s) {
    const std::uint16_t size = s.ReadU16();
    if (s.Status != stOk || size == 0)
        return;
    // Each position takes four bytes, so a size of 100 needs 400 bytes left; this is checked
    // before anything is allocated.
    if (size > MaxSize || 4 * static_cast<std::int64_t>(size) > s.BytesLeft()) {
        // Keeps an error the stream already has.
        if (s.Status == stOk)
            s.Error(stReadError, size);
        return;
    }
    std::vector<std::int32_t> positions(size);
    for (std::int32_t& pos : positions)
        pos = s.ReadS32();
    if (s.Status != stOk)
        return;
    // Set only after every position was read, so a failure leaves the index empty.
    Index = std::move(positions);
    Size = size;
}

std::int32_t THelpIndex::Position(int i) const {
    // A negative number becomes a large one: -1 turns into 65535, which is never below Size.
    const auto topic = static_cast<std::uint16_t>(i);
    if (topic >= Size || topic >= Index.size())
        return -1;
    return Index[topic];
}

const TStreamRec* THelpIndex::GetStreamRec() const { return &RHelpIndex; }

void THelpIndex::Store(TStream& s) const {
    if (Size > MaxSize) {
        // An index that would not read back fails instead of being written.
        s.Error(stWriteError, Size);
        return;
    }
    s.WriteU16(Size);
    // Numbers the array does not reach have no topic.
    for (std::size_t i = 0; i < Size; ++i)
        s.WriteS32(i < Index.size() ? Index[i] : 0);
}

TObject* THelpIndex::Build(TStream& s) { return new THelpIndex(s); }
