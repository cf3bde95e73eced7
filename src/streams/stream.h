#pragma once

#include "streams/peer_context.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TObject;

// Stream status codes (TStream::Status).
enum : int {
    stOk = 0,
    stError = -1,      // access error: a bad seek, a call the stream cannot serve
    stInitError = -2,  // the stream could not be opened or created
    stReadError = -3,  // a read past the end, or bytes that do not make sense
    stWriteError = -4, // the stream cannot take the bytes
    stGetError = -5,   // Get met an unknown type number, or the object could not be built
    stPutError = -6,   // Put of an object whose type is not registered
};

// Open modes of file streams.
enum : std::uint16_t {
    stCreate = 0x3C00,    // a new, empty file for reading and writing
    stOpenRead = 0x3D00,  // an existing file, read only
    stOpenWrite = 0x3D01, // an existing file, write only
    stOpen = 0x3D02,      // an existing file for reading and writing
};

// A sequence of bytes with a position, read and written in the stream layouts of the
// program: little-endian integers assembled byte by byte, texts as one length byte and
// up to 255 characters, and registered objects as a 16-bit type number and their fields.
//
// Every failure calls Error, which records the first code in Status and its detail in
// ErrorInfo. While Status is not stOk every operation does nothing: reads give zeros
// (empty texts, null objects), writes are dropped, GetPos and GetSize give -1. Reset
// clears the status.
//
// A subclass overrides Error to act on failures (the application's report stream shows
// a message and ends the program). C++ does not dispatch to an override while a base
// constructor or destructor runs, so a subclass that must hear of a failure to open
// checks Status at the end of its own constructor, and one that must hear of a failed
// final flush calls Flush in its own destructor.
class TStream {
public:
    TStream() = default;
    virtual ~TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    int Status = stOk;
    int ErrorInfo = 0;

    // The peer references of the group being stored or loaded; set by TPeerContext.
    TPeerContext* Peers = nullptr;

    virtual void Error(int code, int info);
    void Reset();

    // Raw bytes. A short read is a stReadError and fills the whole buffer with zeros.
    void Read(void* buf, std::size_t count);
    void Write(const void* buf, std::size_t count);

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::int16_t ReadS16();
    std::uint32_t ReadU32();
    std::int32_t ReadS32();
    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteS16(std::int16_t value);
    void WriteU32(std::uint32_t value);
    void WriteS32(std::int32_t value);

    // A length-prefixed text; empty after an error.
    std::string ReadStr();
    // Reads a length-prefixed text into dest, a text field of the given capacity laid
    // out as in a record: capacity + 1 bytes, the length byte first. A longer stored
    // text is read whole, so the stream stays in step, and cut to the capacity. Returns
    // the length kept.
    std::size_t ReadStr(unsigned char* dest, std::size_t capacity);
    // Writes one length byte and the characters; a text over 255 characters is cut.
    void WriteStr(std::string_view text);

    std::int64_t GetPos();
    std::int64_t GetSize();
    // The bytes after the position, which bound any count a reader is about
    // to trust; 0 after a failure.
    std::int64_t BytesLeft();
    // Seeking before the start is a stError.
    void Seek(std::int64_t pos);
    // Cuts the stream at the current position.
    void Truncate();
    // Writes buffered bytes through.
    void Flush();
    // Flushes, then makes what was written last through a crash (a file's
    // data on its disk).
    void Sync();

    // Reads a type number and builds the object through its registration: nullptr for
    // the null object (number 0), and nullptr with stGetError for an unknown number, for
    // a Build that returns nothing, or for objects nested deeper than MaxGetDepth. An
    // object whose Build leaves the stream in error is destroyed, never returned.
    TObject* Get();
    // Writes the object's type number (0 for nullptr) and then its fields through Store.
    // An object whose record is not the one registered under its number is a
    // stPutError, and nothing is written.
    void Put(const TObject* obj);

    // References between peers of the group being stored (see TPeerContext): a 16-bit
    // number, 0 for none, otherwise the peer's place in the group plus one.
    void PutPeerRef(const TObject* peer);
    // Reads such a number and sets field once the group has loaded all its peers;
    // field stays nullptr for none or when there is no group context.
    template <class T> void GetPeerRef(T*& field);

    // Objects inside objects (a group's views, a collection's items) are read by
    // recursive Gets; a damaged stream must not exhaust the call stack.
    static constexpr int MaxGetDepth = 64;

protected:
    // The operations of a concrete stream, called only while Status is stOk. They report
    // failures through Error; DoRead either fills the whole buffer or reports one.
    virtual void DoRead(void* buf, std::size_t count) = 0;
    virtual void DoWrite(const void* buf, std::size_t count) = 0;
    virtual std::int64_t DoGetPos() = 0;
    virtual std::int64_t DoGetSize() = 0;
    virtual void DoSeek(std::int64_t pos) = 0;
    virtual void DoTruncate() = 0;
    virtual void DoFlush() {}
    virtual void DoSync() {}

private:
    int GetDepth = 0;
};

template <class T> void TStream::GetPeerRef(T*& field) {
    field = nullptr;
    const std::uint16_t ref = ReadU16();
    if (ref != 0 && Status == stOk && Peers)
        Peers->AddFixup(ref - 1, field);
}
