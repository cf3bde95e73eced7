#pragma once

#include "streams/object.h"

#include <cstddef>

class TStream;

// The most items a collection holds: the pointer table of the stored layout fits one
// 64 KB block of 4-byte pointers.
constexpr int MaxCollectionSize = 16380;

// Collection error codes, passed to TCollection::Error.
enum : int {
    coIndexError = -1, // an index out of range
    coOverflow = -2,   // the table is full and cannot grow
};

// A growable table of items. Items are untyped pointers; what they are, how they are
// released, read and written is up to the subclass through FreeItem, GetItem and
// PutItem. The defaults treat them as TObjects: deleted, read with Get, written with
// Put. A collection of raw records overrides the three with MemAlloc'd blocks.
//
// Ownership: the collection owns its items. Delete, AtDelete and DeleteAll remove
// items without releasing them; Free, AtFree and FreeAll release them.
//
// C++ does not dispatch virtual calls from constructors and destructors to subclasses,
// which affects two things:
// - A class that overrides FreeItem calls FreeAll() in its own destructor; by the time
//   ~TCollection runs it can only use the default FreeItem.
// - The stream constructor is two-phase: the registered Build function creates the
//   object and then calls Load (a virtual member, not a constructor), and discards the
//   object when Load returns false.
//
// Errors: Error is called with coIndexError or coOverflow and the offending index; the
// default records them in Status and ErrorInfo and the operation leaves the collection
// as it was. It never ends the program. A caller that judges one operation by Status
// sets Status to 0 before it.
class TCollection : public TObject {
public:
    explicit TCollection(int aLimit = 0, int aDelta = 0);
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    void** Items = nullptr; // table of Limit pointers, Count in use; from MemAlloc
    int Count = 0;
    int Limit = 0;
    int Delta = 0;     // growth step; 0 means a full table never grows
    int Status = 0;    // 0, or the code of the last error passed to Error
    int ErrorInfo = 0; // the information of that error

    // The item at index, or nullptr with coIndexError.
    void* At(int index) const;
    // Inserts item at index (0 to Count), growing the table by Delta when full. True
    // when the collection took the item; otherwise the caller still owns it.
    bool AtInsert(int index, void* item);
    void AtDelete(int index);
    void AtFree(int index);
    // Replaces the item at index without releasing the old one.
    void AtPut(int index, void* item);
    // Removes item (found by IndexOf); an item not in the collection is a coIndexError.
    void Delete(void* item);
    // Removes and releases item; an item not in the collection is a coIndexError and is
    // not released.
    void Free(void* item);
    void DeleteAll();
    void FreeAll();

    // The index of item (the same pointer), or -1.
    virtual int IndexOf(const void* item) const;
    // Adds item at the end (sorted collections: at its place). True when it was taken.
    virtual bool Insert(void* item);

    template <class F> void ForEach(F&& action) {
        for (int i = 0; i < Count; ++i)
            action(Items[i]);
    }
    // The first (last) item for which test is true, or nullptr.
    template <class F> void* FirstThat(F&& test) const {
        for (int i = 0; i < Count; ++i)
            if (test(Items[i]))
                return Items[i];
        return nullptr;
    }
    template <class F> void* LastThat(F&& test) const {
        for (int i = Count - 1; i >= 0; --i)
            if (test(Items[i]))
                return Items[i];
        return nullptr;
    }

    virtual void Error(int code, int info);
    virtual void FreeItem(void* item);
    // Reads one item; nullptr when it cannot (Load then fails as a whole).
    virtual void* GetItem(TStream& s);
    virtual void PutItem(TStream& s, const void* item) const;
    // Changes the capacity to aLimit, raised to Count and lowered to MaxCollectionSize.
    // When the new table cannot be had, nothing changes.
    virtual void SetLimit(int aLimit);

    // Stream layout: Count, Limit and Delta as 16-bit signed, then the items through
    // PutItem. A null item cannot be stored by the default PutItem (stPutError), as Load
    // takes a missing item for a failure.
    void Store(TStream& s) const override;
    // Reads the layout of Store into this collection, replacing its items. Every count
    // is checked (Count 0 to MaxCollectionSize and no more items than bytes left, Limit
    // and Delta not negative; a Limit above MaxCollectionSize is capped); a bad count is
    // a stReadError. A table that cannot be had, or an item GetItem cannot give, is a
    // stGetError. On any failure the collection is left empty and the result is false.
    virtual bool Load(TStream& s);

protected:
    // The part of Load after the counts: reads count items into a table of room
    // for them, one GetItem each. A collection that can read all its items at
    // once replaces it, failing as this does.
    virtual bool LoadItems(TStream& s, int count);
    // The part of Store after the counts: one PutItem each, while the stream
    // is well. A collection that can write many items at once replaces it,
    // writing the same bytes.
    virtual void StoreItems(TStream& s) const;
};
