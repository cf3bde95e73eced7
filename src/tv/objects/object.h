#pragma once

#include <cstdint>

class TStream;
struct TStreamRec;

// The root of every object that lives on the heap and may be stored on a stream.
// A storable type overrides GetStreamRec and Store, and registers a TStreamRec
// whose Build function reads the object back (the stream constructor).
class TObject {
public:
    virtual ~TObject() = default;

    // The registration record of this object's dynamic type, or nullptr when the
    // type is not storable.
    virtual const TStreamRec* GetStreamRec() const { return nullptr; }

    // Writes the object's fields (not its type number; Put does that).
    virtual void Store(TStream& s) const;

protected:
    TObject() = default;
};

// A registration record: the stream type number and how to read the object back.
// Records are named R + the type name without its T (RDataCollection, RForm).
struct TStreamRec {
    std::uint16_t ObjType;
    TObject* (*Build)(TStream& s); // reads the fields and returns a new object, or nullptr
    const char* Name;
};
