/*
 * Wraps the Do functions that move the bytes with error checks, and builds integers, texts and
 * objects on them. An error stays in Status until Reset; meanwhile reads give zeros and writes and
 * seeks do nothing, so a caller can run a whole sequence and check once. Get and Put mark each
 * object with its registered type number, and the object's own code handles its fields.
 */
#include "streams/stream.h"

#include "streams/object.h"
#include "streams/registry.h"

#include <algorithm>
#include <cstring>
#include <new>

// Replaces an error already recorded; to keep the first one, test Status before calling.
void TStream::Error(int code, int info) {
    Status = code;
    ErrorInfo = info;
}

void TStream::Reset() {
    Status = stOk;
    ErrorInfo = 0;
}

void TStream::Read(void* buf, std::size_t count) {
    if (count == 0)
        return;
    if (Status == stOk)
        DoRead(buf, count);
    // Also clears what a failed DoRead left half filled, so the uninitialised b in ReadU16 and
    // ReadU32 is defined.
    if (Status != stOk)
        std::memset(buf, 0, count);
}

void TStream::Write(const void* buf, std::size_t count) {
    if (Status == stOk && count > 0)
        DoWrite(buf, count);
}

std::uint8_t TStream::ReadU8() {
    std::uint8_t b = 0;
    Read(&b, 1);
    return b;
}

std::uint16_t TStream::ReadU16() {
    std::uint8_t b[2];
    Read(b, 2);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::int16_t TStream::ReadS16() { return static_cast<std::int16_t>(ReadU16()); }

std::uint32_t TStream::ReadU32() {
    std::uint8_t b[4];
    Read(b, 4);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::int32_t TStream::ReadS32() { return static_cast<std::int32_t>(ReadU32()); }

void TStream::WriteU8(std::uint8_t value) { Write(&value, 1); }

void TStream::WriteU16(std::uint16_t value) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value),
                               static_cast<std::uint8_t>(value >> 8)};
    Write(b, 2);
}

void TStream::WriteS16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }

void TStream::WriteU32(std::uint32_t value) {
    const std::uint8_t b[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    Write(b, 4);
}

void TStream::WriteS32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }

std::string TStream::ReadStr() {
    const std::size_t length = ReadU8();
    std::string text(length, '\0');
    Read(text.data(), length);
    if (Status != stOk)
        text.clear();
    return text;
}

// dest needs capacity + 1 bytes, as dest[0] takes the length.
std::size_t TStream::ReadStr(unsigned char* dest, std::size_t capacity) {
    const std::size_t length = ReadU8();
    const std::size_t kept = std::min(length, capacity);
    Read(dest + 1, kept);
    // The excess is read and dropped so that the next field starts in the right place: length 40
    // with capacity 30 skips 10.
    if (length > kept) {
        unsigned char skipped[255];
        Read(skipped, length - kept);
    }
    const std::size_t result = Status == stOk ? kept : 0;
    dest[0] = static_cast<unsigned char>(result);
    return result;
}

void TStream::WriteStr(std::string_view text) {
    // The length has to fit one byte, so 300 characters are cut to 255.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    WriteU8(static_cast<std::uint8_t>(length));
    Write(text.data(), length);
}

std::int64_t TStream::GetPos() { return Status == stOk ? DoGetPos() : -1; }

std::int64_t TStream::GetSize() { return Status == stOk ? DoGetSize() : -1; }

std::int64_t TStream::BytesLeft() {
    const std::int64_t size = GetSize();
    const std::int64_t pos = GetPos();
    return Status == stOk && size > pos ? size - pos : 0;
}

void TStream::Seek(std::int64_t pos) {
    if (Status != stOk)
        return;
    if (pos < 0)
        Error(stError, 0);
    else
        DoSeek(pos);
}

void TStream::Truncate() {
    if (Status == stOk)
        DoTruncate();
}

void TStream::Flush() {
    if (Status == stOk)
        DoFlush();
}

void TStream::Sync() {
    Flush();
    if (Status == stOk)
        DoSync();
}

TObject* TStream::Get() {
    const std::uint16_t objType = ReadU16();
    // Null is also the valid result for a stored null object; only Status tells it from a failure.
    if (Status != stOk || objType == 0)
        return nullptr;
    const TStreamRec* rec = FindStreamRec(objType);
    if (!rec) {
        Error(stGetError, objType);
        return nullptr;
    }
    // Build may call Get for nested objects, so the depth is bounded to protect the call stack.
    if (GetDepth >= MaxGetDepth) {
        Error(stGetError, objType);
        return nullptr;
    }
    TObject* obj = nullptr;
    ++GetDepth;
    try {
        obj = rec->Build(*this);
    } catch (const std::bad_alloc&) {
        // Allocation never aborts a load: the object is simply not built.
        obj = nullptr;
    }
    --GetDepth;
    // An object built from a failed stream may hold zeros in place of its data, so it is destroyed
    // and the reader's error kept.
    if (Status != stOk) {
        delete obj;
        return nullptr;
    }
    if (!obj)
        Error(stGetError, objType);
    return obj;
}

void TStream::Put(const TObject* obj) {
    if (Status != stOk)
        return;
    if (!obj) {
        WriteU16(0);
        return;
    }
    const TStreamRec* rec = obj->GetStreamRec();
    // Compares records, not just numbers: were another record registered under this number, Get
    // would build the wrong type.
    if (!rec || FindStreamRec(rec->ObjType) != rec) {
        Error(stPutError, rec ? rec->ObjType : 0);
        return;
    }
    WriteU16(rec->ObjType);
    obj->Store(*this);
}

void TStream::PutPeerRef(const TObject* peer) {
    // Stored one higher, so index 2 is written as 3 and 0 means no peer, including a peer outside
    // the group.
    const int index = peer && Peers ? Peers->IndexOf(peer) : -1;
    WriteU16(static_cast<std::uint16_t>(index + 1));
}
