#pragma once

#include "streams/sorted_collection.h"

#include <cstdint>
#include <string>

// One entry of a file list: a file, a subdirectory or the parent ("..").
struct TSearchRec {
    std::string Name;
    std::string Path; // the full path; a directory's ends with '/'
    bool Directory = false;
    std::uint64_t Size = 0;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;

    bool IsParent() const { return Directory && Name == ".."; }
};

// The entries of a file list, owned as TSearchRec objects: the files first,
// then the subdirectories, then the parent, each part in name order with
// letter case aside (and by exact spelling among names that differ only in
// case).
class TFileCollection : public TSortedCollection {
public:
    TFileCollection() : TSortedCollection(16, 16) {}
    ~TFileCollection() override;

    int Compare(const void* key1, const void* key2) const override;
    void FreeItem(void* item) override;
    // A file list is read from the disk, never from a stream: storing one
    // is a stPutError and loading one fails.
    void* GetItem(TStream& s) override;
    void PutItem(TStream& s, const void* item) const override;
    const TSearchRec* Entry(int index) const { return static_cast<const TSearchRec*>(At(index)); }
};
