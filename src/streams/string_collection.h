#pragma once

#include "streams/sorted_collection.h"

// A sorted collection of texts. Items are length-prefixed blocks as NewStr makes them
// (byte 0 the length, then the characters); a null item reads as the empty text. The
// key of an item is the item itself, so a collection of records that begin with a
// length-prefixed text can derive from this class and keep its Compare.
//
// Compare is bytewise on unsigned bytes over the shorter length, the shorter text first
// when one begins the other.
class TStringCollection : public TSortedCollection {
public:
    explicit TStringCollection(int aLimit = 0, int aDelta = 0)
        : TSortedCollection(aLimit, aDelta) {}
    ~TStringCollection() override;

    int Compare(const void* key1, const void* key2) const override;
    void FreeItem(void* item) override;
    // Reads one text into a block of its own, also for the empty text, so that a loaded
    // collection has no null items; nullptr when the block cannot be had.
    void* GetItem(TStream& s) override;
    void PutItem(TStream& s, const void* item) const override;
};
