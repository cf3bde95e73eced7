#include "streams/resource_file.h"

#include "streams/checksum.h"
#include "streams/memory_stream.h"
#include "streams/stream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view Signature = TResourceFile::Signature;
constexpr std::uint16_t Version = 2;
// The header's bytes that its checksum covers: all but the checksum.
constexpr std::size_t SealedHeaderSize = 12;
// The smallest index entry: an empty key, an offset, a size and a checksum.
constexpr std::int64_t MinEntrySize = 1 + 4 + 4 + 4;
// The largest: a key of 255 characters.
constexpr std::int64_t MaxEntrySize = 1 + 255 + 4 + 4 + 4;
// The smallest object: its type number.
constexpr std::uint32_t MinObjectSize = 2;
constexpr std::size_t MaxEntries = 0xFFFF;
constexpr std::int64_t MaxIndexSize = 2 + static_cast<std::int64_t>(MaxEntries) * MaxEntrySize;

// The piece of an object that a checked reader or writer holds at a time: large
// enough for the checksum and the file to work on long runs, small beside a year's
// receipts. Writes gather more: the file system takes a few long writes much faster
// than many short ones.
constexpr std::size_t PieceSize = 64 * 1024;
constexpr std::size_t WriterPiece = 256 * 1024;

// The bytes of one object of the file as its reader reads them, with their checksum
// taken on the way, so that the object is read from the file once and never held
// whole. The reader reads from a piece of the object that is read ahead; each byte
// counts once and in order, however the reader seeks: bytes read again are not
// counted again, and bytes skipped are taken in before those after them.
class TCheckedReader : public TStream {
public:
    TCheckedReader(TStream& base, std::int64_t start, std::uint32_t size)
        : Base(base), Start(start), Size(size),
          PieceCapacity(std::clamp<std::size_t>(size, 1, PieceSize)),
          Piece(std::make_unique_for_overwrite<std::uint8_t[]>(PieceCapacity)) {
        Peers = base.Peers;
    }

    // The checksum of all the object's bytes, read by its reader or not; false when
    // the file cannot give them.
    bool Finish(std::uint32_t& crc) {
        while (Checked < Size && Base.Status == stOk)
            Load(Checked);
        crc = Crc;
        return Base.Status == stOk;
    }

protected:
    void DoRead(void* buf, std::size_t count) override {
        if (count > Size - Pos) {
            Error(stReadError, static_cast<int>(Pos));
            return;
        }
        auto* out = static_cast<std::uint8_t*>(buf);
        while (count > 0) {
            // A run longer than a piece, from where the counted bytes end, goes
            // from the file straight to the reader and is counted there.
            if (count >= PieceCapacity && Pos == Checked && Base.Status == stOk) {
                Base.Seek(Start + static_cast<std::int64_t>(Pos));
                Base.Read(out, count);
                if (Base.Status != stOk) {
                    Error(Base.Status, Base.ErrorInfo);
                    return;
                }
                Crc = Crc32C(out, count, Crc);
                Pos += count;
                Checked = Pos;
                return;
            }
            if (Pos < PiecePos || Pos >= PiecePos + PieceLen) {
                Load(Pos);
                if (Base.Status != stOk) {
                    Error(Base.Status, Base.ErrorInfo);
                    return;
                }
            }
            const std::size_t at = static_cast<std::size_t>(Pos - PiecePos);
            const std::size_t n = std::min(count, PieceLen - at);
            std::memcpy(out, Piece.get() + at, n);
            out += n;
            count -= n;
            Pos += n;
        }
    }
    void DoWrite(const void*, std::size_t) override { Error(stWriteError, 0); }
    std::int64_t DoGetPos() override { return static_cast<std::int64_t>(Pos); }
    std::int64_t DoGetSize() override { return static_cast<std::int64_t>(Size); }
    void DoSeek(std::int64_t pos) override {
        Pos = std::min(static_cast<std::uint64_t>(pos), Size);
    }
    void DoTruncate() override { Error(stWriteError, 0); }

private:
    // Makes the piece the bytes from offset at, counting those not counted yet.
    void Load(std::uint64_t at) {
        // Bytes before it that were skipped come first.
        while (Checked < at && Base.Status == stOk)
            Load(Checked);
        if (Base.Status != stOk)
            return;
        PiecePos = at;
        PieceLen = static_cast<std::size_t>(std::min<std::uint64_t>(PieceCapacity, Size - at));
        Base.Seek(Start + static_cast<std::int64_t>(at));
        Base.Read(Piece.get(), PieceLen);
        if (Base.Status != stOk) {
            PieceLen = 0;
            return;
        }
        const std::uint64_t end = at + PieceLen;
        if (end > Checked) {
            Crc = Crc32C(Piece.get() + (Checked - at), end - Checked, Crc);
            Checked = end;
        }
    }

    TStream& Base;
    const std::int64_t Start;
    const std::uint64_t Size;
    const std::size_t PieceCapacity;
    // Written before it is read, so never cleared.
    std::unique_ptr<std::uint8_t[]> Piece;
    std::uint64_t PiecePos = 0;
    std::size_t PieceLen = 0;
    std::uint64_t Pos = 0;
    std::uint64_t Checked = 0; // the bytes counted so far, from the start
    std::uint32_t Crc = 0;
};

// The bytes of an object as its writer writes them, gathered into pieces that go to
// the file with their checksum taken.
class TCheckedWriter : public TStream {
public:
    explicit TCheckedWriter(TStream& base)
        : Base(base), Piece(std::make_unique_for_overwrite<std::uint8_t[]>(WriterPiece)) {
        Peers = base.Peers;
    }

    // Writes what is gathered; the checksum of everything written.
    std::uint32_t Finish() {
        Drain();
        return Crc;
    }

protected:
    void DoRead(void*, std::size_t) override { Error(stReadError, 0); }
    void DoWrite(const void* buf, std::size_t count) override {
        const auto* in = static_cast<const std::uint8_t*>(buf);
        if (Gathered + count > WriterPiece) {
            Drain();
            if (count >= WriterPiece) {
                Pass(in, count);
                return;
            }
        }
        std::memcpy(Piece.get() + Gathered, in, count);
        Gathered += count;
    }
    std::int64_t DoGetPos() override { return static_cast<std::int64_t>(Written + Gathered); }
    std::int64_t DoGetSize() override { return DoGetPos(); }
    // An object is written in one run from its start.
    void DoSeek(std::int64_t) override { Error(stError, 0); }
    void DoTruncate() override { Error(stError, 0); }

private:
    void Drain() {
        if (Gathered > 0 && Status == stOk)
            Pass(Piece.get(), Gathered);
        Gathered = 0;
    }
    void Pass(const std::uint8_t* bytes, std::size_t count) {
        Base.Write(bytes, count);
        if (Base.Status != stOk) {
            Error(Base.Status, Base.ErrorInfo);
            return;
        }
        Crc = Crc32C(bytes, count, Crc);
        Written += count;
    }

    TStream& Base;
    std::unique_ptr<std::uint8_t[]> Piece;
    std::size_t Gathered = 0;  // the bytes in Piece
    std::uint64_t Written = 0; // the bytes passed to the file
    std::uint32_t Crc = 0;
};

// The header as Flush writes it, its checksum last.
std::vector<std::uint8_t> HeaderBytes(std::uint32_t indexPos,
                                      const std::vector<std::uint8_t>& index) {
    TMemoryStream header;
    header.Write(Signature.data(), Signature.size());
    header.WriteU16(Version);
    header.WriteU16(0);
    header.WriteU32(indexPos);
    header.WriteU32(
        Crc32C(index.data(), index.size(), Crc32C(header.Data().data(), SealedHeaderSize)));
    return header.Data();
}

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
    std::uint8_t headerBytes[HeaderSize];
    s.Seek(0);
    s.Read(headerBytes, HeaderSize);
    if (s.Status != stOk)
        return Damaged(0);
    TMemoryStream header(headerBytes, HeaderSize);
    char signature[4];
    header.Read(signature, 4);
    const std::uint16_t version = header.ReadU16();
    header.ReadU16(); // reserved, covered by the checksum
    const std::int64_t indexPos = header.ReadU32();
    const std::uint32_t checksum = header.ReadU32();
    if (std::memcmp(signature, Signature.data(), Signature.size()) != 0 || version != Version)
        return Damaged(0);
    if (indexPos < HeaderSize || indexPos > size - 2 || size - indexPos > MaxIndexSize)
        return Damaged(8);

    // The index runs to the end of the file: it is read in one piece and checked
    // before any of it is believed.
    std::vector<std::uint8_t> indexBytes;
    try {
        indexBytes.resize(static_cast<std::size_t>(size - indexPos));
    } catch (const std::bad_alloc&) {
        // The file may well be whole: a lack of memory is no damage.
        s.Error(stGetError, static_cast<int>(std::min<std::int64_t>(indexPos, 0x7FFFFFFF)));
        return;
    }
    s.Seek(indexPos);
    s.Read(indexBytes.data(), indexBytes.size());
    if (s.Status != stOk)
        return Damaged(indexPos);
    if (Crc32C(indexBytes.data(), indexBytes.size(), Crc32C(headerBytes, SealedHeaderSize)) !=
        checksum)
        return Damaged(12);

    TMemoryStream index(std::move(indexBytes));
    const std::int64_t indexSize = index.GetSize();
    const std::size_t count = index.ReadU16();
    if (static_cast<std::int64_t>(count) * MinEntrySize > indexSize - 2)
        return Damaged(indexPos);
    Index.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t entryPos = indexPos + index.GetPos();
        TResourceItem item;
        item.Key = index.ReadStr();
        item.Pos = index.ReadU32();
        item.Size = index.ReadU32();
        item.Checksum = index.ReadU32();
        if (index.Status != stOk)
            return Damaged(entryPos);
        const bool inside = item.Pos >= HeaderSize && item.Size >= MinObjectSize &&
                            std::int64_t{item.Pos} + item.Size <= indexPos;
        const bool ordered = Index.empty() || Index.back().Key < item.Key;
        if (!inside || !ordered)
            return Damaged(entryPos);
        Index.push_back(std::move(item));
    }
    if (index.GetPos() != indexSize)
        return Damaged(indexPos + index.GetPos());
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
    const int where = static_cast<int>(std::min<std::uint32_t>(it->Pos, 0x7FFFFFFF));
    TCheckedReader object(s, it->Pos, it->Size);
    std::unique_ptr<TObject> obj(object.Get());
    const bool whole = object.Status == stOk && object.GetPos() == it->Size;
    std::uint32_t crc = 0;
    if (!object.Finish(crc))
        return nullptr;
    // Damaged bytes are damage, whatever their reader made of them.
    if (crc != it->Checksum || (object.Status == stOk && !whole)) {
        s.Error(stReadError, where);
        return nullptr;
    }
    if (object.Status != stOk) {
        s.Error(object.Status, object.ErrorInfo);
        return nullptr;
    }
    return obj.release();
}

bool TResourceFile::Put(const TObject* obj, std::string_view key) {
    TStream& s = *OwnedStream;
    if (key.size() > 255 || s.Status != stOk)
        return false;
    auto it = Find(key);
    if (it == Index.end() && Index.size() >= MaxEntries)
        return false;
    // The object goes where the index stood.
    s.Seek(IndexPos);
    TCheckedWriter object(s);
    object.Put(obj);
    const std::uint32_t checksum = object.Finish();
    const std::int64_t end = IndexPos + object.GetPos();
    if (object.Status == stOk && end > 0xFFFFFFFF)
        object.Error(stWriteError, 0);
    if (object.Status != stOk) {
        // What the object wrote lies over the index of the file: the index goes back,
        // and the stream takes the error.
        if (s.Status == stOk) {
            Modified = true;
            Flush();
        }
        if (s.Status == stOk)
            s.Error(object.Status, object.ErrorInfo);
        return false;
    }
    const auto pos = static_cast<std::uint32_t>(IndexPos);
    const auto size = static_cast<std::uint32_t>(end - IndexPos);
    if (it != Index.end()) {
        it->Pos = pos;
        it->Size = size;
        it->Checksum = checksum;
    } else {
        const auto place = std::lower_bound(
            Index.begin(), Index.end(), key,
            [](const TResourceItem& item, std::string_view k) { return item.Key < k; });
        Index.insert(place, TResourceItem{std::string(key), pos, size, checksum});
    }
    IndexPos = end;
    Modified = true;
    return true;
}

bool TResourceFile::Remove(std::string_view key) {
    const auto it = Find(key);
    if (it == Index.end())
        return false;
    Index.erase(it);
    Modified = true;
    return true;
}

void TResourceFile::Flush() {
    TStream& s = *OwnedStream;
    if (Modified && s.Status == stOk) {
        TMemoryStream index;
        index.WriteU16(static_cast<std::uint16_t>(Index.size()));
        for (const TResourceItem& item : Index) {
            index.WriteStr(item.Key);
            index.WriteU32(item.Pos);
            index.WriteU32(item.Size);
            index.WriteU32(item.Checksum);
        }
        if (index.Status != stOk)
            s.Error(index.Status, index.ErrorInfo);
        s.Seek(IndexPos);
        s.Write(index.Data().data(), index.Data().size());
        // Cut off what is left of a longer index; a file that ends here needs no cut.
        if (s.GetSize() != s.GetPos())
            s.Truncate();
        const std::vector<std::uint8_t> header =
            HeaderBytes(static_cast<std::uint32_t>(IndexPos), index.Data());
        s.Seek(0);
        s.Write(header.data(), header.size());
        if (s.Status == stOk)
            Modified = false;
    }
    s.Flush();
}
