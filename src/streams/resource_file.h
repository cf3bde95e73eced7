#pragma once

#include "streams/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TStream;

// A file of stored objects found by text keys (exact texts of at most 255 characters,
// letter case significant). The resource file owns its stream; objects are written
// with the stream's Put and read back with its Get, so their types must be registered.
//
// File layout (integers little-endian; checksums are CRC-32C, see checksum.h):
//
//   offset 0   4 bytes   signature "TWRF"
//          4   u16       version, 2
//          6   u16       0 (reserved)
//          8   u32       offset of the index (IndexPos)
//         12   u32       checksum of header bytes 0 to 11 followed by the whole index
//         16   ...       the objects, each as Put writes it: u16 type number, fields
//   IndexPos   u16       number of entries
//              entries   in ascending bytewise order of their keys, each:
//                          key      length byte and characters
//                          u32      offset of the object
//                          u32      size of the object in bytes
//                          u32      checksum of the object's bytes, type number first
//                        the index ends the file
//
// Every object lies between the header and the index. Put appends the object where the
// index stood and then takes its checksum from the bytes written; Flush writes the
// index after the last object, cuts the file there and writes the header. A replaced
// or removed object stays in the file as dead space. The stream must be readable as
// well as writable for Put.
//
// Opening: an empty stream (size 0) becomes a new, empty resource file, whose header and
// empty index are written on flush even when nothing is put. Otherwise the header and
// the index are read and checked: a wrong signature, version or index checksum, an
// index outside the file or one that does not end it, an object that overlaps the
// header or the index, keys out of order or repeated. Any of these is a stReadError on
// the stream (ErrorInfo the offset where the damage was found), the index stays empty,
// and nothing is written back on destruction. A stream that failed to open is left as
// it is; an index that no memory can be had for is a stGetError. Callers check
// Stream()->Status after construction. Get checks an object's checksum over its bytes,
// read in pieces, before it builds the object from the file, so that no object is ever
// held twice in memory.
class TResourceFile : public TObject {
public:
    explicit TResourceFile(std::unique_ptr<TStream> stream);
    // Flushes (writes the index if anything changed) and destroys the stream.
    ~TResourceFile() override;
    TResourceFile(const TResourceFile&) = delete;
    TResourceFile& operator=(const TResourceFile&) = delete;

    TStream* Stream() const { return OwnedStream.get(); }

    int Count() const { return static_cast<int>(Index.size()); }
    // The key of entry i in key order; empty when i is out of range.
    std::string KeyAt(int i) const;

    // A new object read from the entry with this key, owned by the caller; nullptr when
    // there is no such key or the stream is in error. Bytes that do not match the
    // entry's checksum, and an object that does not end exactly where its entry says,
    // are a stReadError (ErrorInfo the object's offset); a failure while the object is
    // built is the code and detail its reader gave. Nothing is returned then.
    TObject* Get(std::string_view key);
    // Stores obj (nullptr stores the null object) under key, replacing an entry with the
    // same key. False when the key is longer than 255 characters, the index is full
    // (65535 entries), or the stream is or goes in error (stPutError for an unregistered
    // type); the index is then unchanged.
    bool Put(const TObject* obj, std::string_view key);
    // Forgets the entry with this key; false when there is none.
    bool Remove(std::string_view key);
    // Writes the index and the header when anything changed, then flushes the stream.
    void Flush();

    static constexpr std::int64_t HeaderSize = 16;
    // The first bytes of every resource file, and so of every data file.
    static constexpr std::string_view Signature{"TWRF", 4};

private:
    struct TResourceItem {
        std::string Key;
        std::uint32_t Pos;
        std::uint32_t Size;
        std::uint32_t Checksum;
    };

    void ReadIndex();
    // Reports damage at offset and forgets whatever was read.
    void Damaged(std::int64_t offset);
    std::vector<TResourceItem>::iterator Find(std::string_view key);

    std::unique_ptr<TStream> OwnedStream;
    std::vector<TResourceItem> Index;
    std::int64_t IndexPos = HeaderSize;
    bool Modified = false;
};
