/*
 * Keeps items in key order by binary search; inserting and finding a pointer both start from the
 * place Search gives, so a held item's key must not change.
 */
#include "streams/sorted_collection.h"

#include "streams/stream.h"

bool TSortedCollection::Search(const void* key, int& index) const {
    int low = 0;
    int high = Count;
    bool found = false;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const int c = Compare(KeyOf(Items[mid]), key);
        if (c < 0) {
            low = mid + 1;
        } else {
            // An equal key does not end the halving, so index lands on the first: for keys 3, 5,
            // 5, 5 and key 5, mid goes 2, 1, 0 and index is 1.
            if (c == 0)
                found = true;
            high = mid;
        }
    }
    index = low;
    return found;
}

bool TSortedCollection::Insert(void* item) {
    int index = 0;
    if (Search(KeyOf(item), index) && !Duplicates)
        return false;
    return AtInsert(index, item);
}

int TSortedCollection::IndexOf(const void* item) const {
    const void* key = KeyOf(item);
    int index = 0;
    if (!Search(key, index))
        return -1;
    for (; index < Count && Compare(KeyOf(Items[index]), key) == 0; ++index)
        if (Items[index] == item)
            return index;
    return -1;
}

void TSortedCollection::Store(TStream& s) const {
    TCollection::Store(s);
    s.WriteU8(Duplicates ? 1 : 0);
}

bool TSortedCollection::Load(TStream& s) {
    if (!TCollection::Load(s))
        return false;
    Duplicates = s.ReadU8() != 0;
    // The items are already loaded here, so they must go too.
    if (s.Status != stOk) {
        FreeAll();
        SetLimit(0);
        return false;
    }
    return true;
}
