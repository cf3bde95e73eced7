#pragma once

#include <cstdint>
#include <memory>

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

// An object read from a stream or a resource file, owned as the type the
// caller expects; nullptr, the object destroyed, when it is of another type
// or there is none.
template <class T> std::unique_ptr<T> OwnedAs(TObject* obj) {
    std::unique_ptr<TObject> owned(obj);
    T* t = dynamic_cast<T*>(owned.get());
    if (t)
        owned.release();
    return std::unique_ptr<T>(t);
}

// A registration record: the stream type number and how to read the object back.
// Records are named R + the type name without its T (RDataCollection, RForm).
struct TStreamRec {
    std::uint16_t ObjType;
    TObject* (*Build)(TStream& s); // reads the fields and returns a new object, or nullptr
    const char* Name;
};
