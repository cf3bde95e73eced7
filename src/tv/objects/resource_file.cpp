/*
 * Keeps objects under text keys in one stream: a header, the objects, then an index sorted by key.
 * The constructor loads the index into memory, where Get, Put and Remove look up their keys. Put
 * writes an object where the stored index began, and Flush, which the destructor also calls,
 * writes the index behind the last object and then the header that points to it.
 */
#include "tv/objects/resource_file.h"

#include "tv/objects/stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char Signature[4] = {'T', 'W', 'R', 'F'};
constexpr std::uint16_t Version = 1;
// The smallest index entry: an empty key, an offset and a size.
constexpr std::int64_t MinEntrySize = 1 + 4 + 4;
// The smallest object: its type number.
constexpr std::uint32_t MinObjectSize = 2;
constexpr std::size_t MaxEntries = 0xFFFF;

} // namespace

TResourceFile::TResourceFile(std::unique_ptr<TStream> stream) : OwnedStream(std::move(stream)) {
    TStream& s = *OwnedStream;
    if (s.Status != stOk)
        return;
    const std::int64_t size = s.GetSize();
    if (size == 0)
        Modified = true; // a new file: its header and empty index are written on flush
    else if (size > 0)
        ReadIndex();
}

TResourceFile::~TResourceFile() { Flush(); }

void TResourceFile::Damaged(std::int64_t offset) {
    Index.clear();
    IndexPos = HeaderSize;
    // Keeps the Flush in the destructor from writing an empty index over a file that could not be
    // read.
    Modified = false;
    if (OwnedStream->Status == stOk)
        OwnedStream->Error(stReadError,
                           static_cast<int>(std::min<std::int64_t>(offset, 0x7FFFFFFF)));
}

void TResourceFile::ReadIndex() {
    TStream& s = *OwnedStream;
    const std::int64_t size = s.GetSize();
    if (size < HeaderSize + 2)
        return Damaged(0);
    s.Seek(0);
    char signature[4];
    s.Read(signature, 4);
    const std::uint16_t version = s.ReadU16();
    s.ReadU16(); // reserved
    const std::int64_t indexPos = s.ReadU32();
    if (s.Status != stOk)
        return Damaged(0);
    if (std::memcmp(signature, Signature, 4) != 0 || version != Version)
        return Damaged(0);
    // The upper bound leaves room for the 2-byte count. The position itself stands at offset 8,
    // after the signature (4), the version (2) and the reserved word (2).
    if (indexPos < HeaderSize || indexPos > size - 2)
        return Damaged(8);

    s.Seek(indexPos);
    const std::size_t count = s.ReadU16();
    // Checked before the reserve, so that a damaged count cannot ask for entries the file is too
    // short to hold: 100 entries need at least 900 bytes.
    if (s.Status != stOk || static_cast<std::int64_t>(count) * MinEntrySize > size - indexPos - 2)
        return Damaged(indexPos);
    Index.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t entryPos = s.GetPos();
        TResourceItem item;
        item.Key = s.ReadStr();
        item.Pos = s.ReadU32();
        item.Size = s.ReadU32();
        if (s.Status != stOk)
            return Damaged(entryPos);
        // The sum is taken in 64 bits, because two 32-bit values could wrap round and pass the
        // test.
        const bool inside = item.Pos >= HeaderSize && item.Size >= MinObjectSize &&
                            std::int64_t{item.Pos} + item.Size <= indexPos;
        // Find's binary search needs rising keys; the strict comparison also rejects duplicates.
        const bool ordered = Index.empty() || Index.back().Key < item.Key;
        if (!inside || !ordered)
            return Damaged(entryPos);
        Index.push_back(std::move(item));
    }
    IndexPos = indexPos;
}

std::vector<TResourceFile::TResourceItem>::iterator TResourceFile::Find(std::string_view key) {
    const auto it = std::lower_bound(
        Index.begin(), Index.end(), key,
        [](const TResourceItem& item, std::string_view k) { return item.Key < k; });
    return it != Index.end() && it->Key == key ? it : Index.end();
}

std::string TResourceFile::KeyAt(int i) const {
    if (i < 0 || i >= Count())
        return {};
    return Index[i].Key;
}

TObject* TResourceFile::Get(std::string_view key) {
    TStream& s = *OwnedStream;
    const auto it = Find(key);
    if (it == Index.end() || s.Status != stOk)
        return nullptr;
    const std::int64_t end = std::int64_t{it->Pos} + it->Size;
    s.Seek(it->Pos);
    TObject* obj = s.Get();
    // The object must end exactly where its entry says: with Pos 12 and Size 20, at 32.
    if (s.Status == stOk && s.GetPos() != end) {
        delete obj;
        s.Error(stReadError, static_cast<int>(it->Pos));
        return nullptr;
    }
    return obj;
}

bool TResourceFile::Put(const TObject* obj, std::string_view key) {
    TStream& s = *OwnedStream;
    // WriteStr would cut a longer key, and the stored index would then hold a different one.
    if (key.size() > 255 || s.Status != stOk)
        return false;
    auto it = Find(key);
    if (it == Index.end() && Index.size() >= MaxEntries)
        return false;
    // Writes over the stored index, whose entries are held in memory. With IndexPos 12 and an end
    // at 40, the entry gets Pos 12 and Size 28, and the index moves to 40. The bytes of a replaced
    // object stay in the file without an entry.
    s.Seek(IndexPos);
    s.Put(obj);
    const std::int64_t end = s.GetPos();
    if (s.Status != stOk)
        return false;
    if (end > 0xFFFFFFFF) {
        s.Error(stWriteError, 0);
        return false;
    }
    const auto pos = static_cast<std::uint32_t>(IndexPos);
    const auto size = static_cast<std::uint32_t>(end - IndexPos);
    if (it != Index.end()) {
        it->Pos = pos;
        it->Size = size;
    } else {
        const auto place = std::lower_bound(
            Index.begin(), Index.end(), key,
            [](const TResourceItem& item, std::string_view k) { return item.Key < k; });
        Index.insert(place, TResourceItem{std::string(key), pos, size});
    }
    IndexPos = end;
    Modified = true;
    return true;
}

bool TResourceFile::Remove(std::string_view key) {
    const auto it = Find(key);
    if (it == Index.end())
        return false;
    // Drops the entry alone; the object's bytes stay and IndexPos does not move.
    Index.erase(it);
    Modified = true;
    return true;
}

void TResourceFile::Flush() {
    TStream& s = *OwnedStream;
    if (Modified && s.Status == stOk) {
        s.Seek(IndexPos);
        s.WriteU16(static_cast<std::uint16_t>(Index.size()));
        for (const TResourceItem& item : Index) {
            s.WriteStr(item.Key);
            s.WriteU32(item.Pos);
            s.WriteU32(item.Size);
        }
        // Cut off what is left of a longer index; a file that ends here needs no cut.
        if (s.GetSize() != s.GetPos())
            s.Truncate();
        s.Seek(0);
        s.Write(Signature, 4);
        s.WriteU16(Version);
        s.WriteU16(0);
        s.WriteU32(static_cast<std::uint32_t>(IndexPos));
        // After a failed write the index stays marked, so a Flush after the status is reset writes
        // it again.
        if (s.Status == stOk)
            Modified = false;
    }
    s.Flush();
}
