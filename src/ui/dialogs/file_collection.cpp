/*
 * Orders file list entries by kind, then by upper-cased name, then by exact spelling, and reports
 * an error for any attempt to stream one.
 */
#include "ui/dialogs/file_collection.h"

#include "streams/stream.h"

#include <algorithm>
#include <cctype>

namespace {

int Rank(const TSearchRec& r) { return r.IsParent() ? 2 : r.Directory ? 1 : 0; }

} // namespace

TFileCollection::~TFileCollection() { FreeAll(); }

void TFileCollection::FreeItem(void* item) { delete static_cast<TSearchRec*>(item); }

void* TFileCollection::GetItem(TStream& s) {
    s.Error(stGetError, 0);
    return nullptr;
}

void TFileCollection::PutItem(TStream& s, const void*) const { s.Error(stPutError, 0); }

int TFileCollection::Compare(const void* key1, const void* key2) const {
    const auto& a = *static_cast<const TSearchRec*>(key1);
    const auto& b = *static_cast<const TSearchRec*>(key2);
    if (Rank(a) != Rank(b))
        return Rank(a) < Rank(b) ? -1 : 1;
    const std::size_t n = std::min(a.Name.size(), b.Name.size());
    for (std::size_t i = 0; i < n; ++i) {
        // toupper is undefined for negative values, which a plain char above 127 can be.
        const int ca = std::toupper(static_cast<unsigned char>(a.Name[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b.Name[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With a common beginning the shorter name goes first: "DATA" before "DATA1".
    if (a.Name.size() != b.Name.size())
        return a.Name.size() < b.Name.size() ? -1 : 1;
    // "Readme" and "README" get this far and still compare as different; 0 needs identical names
    // of equal rank.
    return a.Name.compare(b.Name) < 0 ? -1 : a.Name == b.Name ? 0 : 1;
}
