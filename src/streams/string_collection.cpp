/*
 * Implements a sorted collection of length-prefixed texts: how they are compared, freed, and read
 * from and written to a stream.
 */
#include "streams/string_collection.h"

#include "streams/memory.h"
#include "streams/stream.h"

#include <algorithm>
#include <cstring>

// Must run here: once this destructor ends, virtual calls no longer reach the FreeItem below.
TStringCollection::~TStringCollection() { FreeAll(); }

int TStringCollection::Compare(const void* key1, const void* key2) const {
    const std::string_view a = PStrText(key1);
    const std::string_view b = PStrText(key2);
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void TStringCollection::FreeItem(void* item) { DisposeStr(static_cast<unsigned char*>(item)); }

void* TStringCollection::GetItem(TStream& s) {
    const std::uint8_t length = s.ReadU8();
    if (s.Status != stOk)
        return nullptr;
    // One byte for the length and one for the closing zero, so a text of 3 characters takes 5
    // bytes.
    auto* str = static_cast<unsigned char*>(MemAlloc(std::size_t{length} + 2));
    if (!str)
        return nullptr;
    str[0] = length;
    s.Read(str + 1, length);
    str[length + 1] = 0;
    return str;
}

void TStringCollection::PutItem(TStream& s, const void* item) const { s.WriteStr(PStrText(item)); }
