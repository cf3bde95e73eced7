#pragma once

#include "streams/collection.h"

// A collection kept in the order of its items' keys, searched by halving.
// KeyOf gives an item's key (by default the item itself) and Compare orders two keys;
// Search passes an item's key first and the key searched for second.
class TSortedCollection : public TCollection {
public:
    explicit TSortedCollection(int aLimit = 0, int aDelta = 0) : TCollection(aLimit, aDelta) {}

    bool Duplicates = false; // whether equal keys may be held

    virtual const void* KeyOf(const void* item) const { return item; }
    // Negative, 0 or positive as key1 sorts before, equal to or after key2.
    virtual int Compare(const void* key1, const void* key2) const = 0;
    // True when an item with an equal key is held; index is the place of the first item
    // that does not sort before key (Count when there is none).
    virtual bool Search(const void* key, int& index) const;

    // Inserts at the item's place: with Duplicates before the first equal item; without,
    // an item equal to one held is not inserted (false; the caller still owns it).
    bool Insert(void* item) override;
    // Searches by key, then among the equal items for this very pointer.
    int IndexOf(const void* item) const override;

    // The collection's layout followed by Duplicates as one byte.
    void Store(TStream& s) const override;
    bool Load(TStream& s) override;
};
