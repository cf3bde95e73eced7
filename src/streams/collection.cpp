/*
 * Keeps an ordered table of pointers in one MemAlloc'd block and moves it to and from a stream.
 * SetLimit alone replaces that block: inserting and loading ask it for room, while removing items
 * only lowers Count. Count never passes Limit, and slots from Count on hold nothing of meaning.
 * Loading checks the stored counts before it reads the first item.
 */
#include "streams/collection.h"

#include "streams/memory.h"
#include "streams/stream.h"

#include <algorithm>
#include <cstring>

TCollection::TCollection(int aLimit, int aDelta) : Delta(std::max(aDelta, 0)) { SetLimit(aLimit); }

TCollection::~TCollection() {
    // Items go first: SetLimit never goes below Count, so the table is released only once Count is
    // 0.
    FreeAll();
    SetLimit(0);
}

void* TCollection::At(int index) const {
    if (index < 0 || index >= Count) {
        // Error may be overridden to show a message; the collection itself stays const.
        const_cast<TCollection*>(this)->Error(coIndexError, index);
        return nullptr;
    }
    return Items[index];
}

bool TCollection::AtInsert(int index, void* item) {
    if (index < 0 || index > Count) {
        Error(coIndexError, index);
        return false;
    }
    // SetLimit leaves Limit as it was when Delta is 0, the table is at its largest or memory is
    // out, and the second test catches all three. With Limit 16378 and Delta 10, 16388 is asked
    // for, 16380 is given, and two more items fit.
    if (Count == Limit)
        SetLimit(Count + Delta);
    if (Count == Limit) {
        Error(coOverflow, index);
        return false;
    }
    std::memmove(Items + index + 1, Items + index, sizeof(void*) * (Count - index));
    Items[index] = item;
    ++Count;
    return true;
}

void TCollection::AtDelete(int index) {
    if (index < 0 || index >= Count) {
        Error(coIndexError, index);
        return;
    }
    --Count;
    // Count is already lowered here: removing index 1 of 5 items makes it 4, and three pointers
    // move down. For the last item none do.
    std::memmove(Items + index, Items + index + 1, sizeof(void*) * (Count - index));
}

void TCollection::AtFree(int index) {
    if (index < 0 || index >= Count) {
        Error(coIndexError, index);
        return;
    }
    // Taken out before its release, so an overriding FreeItem does not find this entry still in
    // the table.
    void* item = Items[index];
    AtDelete(index);
    FreeItem(item);
}

void TCollection::AtPut(int index, void* item) {
    if (index < 0 || index >= Count) {
        Error(coIndexError, index);
        return;
    }
    Items[index] = item;
}

// An absent item gives -1, which AtDelete reports as an index error.
void TCollection::Delete(void* item) { AtDelete(IndexOf(item)); }

void TCollection::Free(void* item) {
    const int index = IndexOf(item);
    if (index < 0) {
        Error(coIndexError, index);
        return;
    }
    AtFree(index);
}

void TCollection::DeleteAll() { Count = 0; }

void TCollection::FreeAll() {
    // Count drops first, so that FreeItem never sees a half-emptied table.
    const int n = Count;
    Count = 0;
    for (int i = 0; i < n; ++i)
        FreeItem(Items[i]);
}

int TCollection::IndexOf(const void* item) const {
    for (int i = 0; i < Count; ++i)
        if (Items[i] == item)
            return i;
    return -1;
}

bool TCollection::Insert(void* item) { return AtInsert(Count, item); }

void TCollection::Error(int code, int info) {
    Status = code;
    ErrorInfo = info;
}

void TCollection::FreeItem(void* item) { delete static_cast<TObject*>(item); }

void* TCollection::GetItem(TStream& s) { return s.Get(); }

void TCollection::PutItem(TStream& s, const void* item) const {
    if (!item) {
        s.Error(stPutError, 0);
        return;
    }
    s.Put(static_cast<const TObject*>(item));
}

void TCollection::SetLimit(int aLimit) {
    aLimit = std::clamp(aLimit, Count, MaxCollectionSize);
    if (aLimit == Limit)
        return;
    void** table = nullptr;
    if (aLimit > 0) {
        table = static_cast<void**>(MemAlloc(sizeof(void*) * static_cast<std::size_t>(aLimit)));
        if (!table)
            return;
        if (Count > 0)
            std::memcpy(table, Items, sizeof(void*) * Count);
    }
    // The old table goes only after its pointers are copied, so a failed allocation leaves it in
    // use. With aLimit 0, Items becomes null.
    MemFree(Items);
    Items = table;
    Limit = aLimit;
}

void TCollection::Store(TStream& s) const {
    s.WriteS16(static_cast<std::int16_t>(Count));
    s.WriteS16(static_cast<std::int16_t>(Limit));
    s.WriteS16(static_cast<std::int16_t>(Delta));
    StoreItems(s);
}

void TCollection::StoreItems(TStream& s) const {
    for (int i = 0; i < Count && s.Status == stOk; ++i)
        PutItem(s, Items[i]);
}

bool TCollection::Load(TStream& s) {
    FreeAll();
    const int count = s.ReadS16();
    const int limit = s.ReadS16();
    const int delta = s.ReadS16();
    if (s.Status != stOk) {
        SetLimit(0);
        return false;
    }
    if (count < 0 || count > MaxCollectionSize || limit < 0 || delta < 0) {
        s.Error(stReadError, count);
        SetLimit(0);
        return false;
    }
    // Every item takes at least one byte, so a count beyond the bytes left is damage,
    // found before any item is allocated.
    if (s.Status != stOk || count > s.BytesLeft()) {
        if (s.Status == stOk)
            s.Error(stReadError, count);
        SetLimit(0);
        return false;
    }
    Delta = delta;
    SetLimit(std::max(limit, count));
    // SetLimit returns no result, so Limit tells. If a larger table was refused but the old one
    // has room for count items, loading goes on in it.
    if (Limit < count) {
        s.Error(stGetError, count);
        SetLimit(0);
        return false;
    }
    return LoadItems(s, count);
}

bool TCollection::LoadItems(TStream& s, int count) {
    for (int i = 0; i < count; ++i) {
        void* item = GetItem(s);
        if (!item || s.Status != stOk) {
            // A missing item leaves the stream out of step with the layout: stop here.
            if (item)
                FreeItem(item);
            if (s.Status == stOk)
                s.Error(stGetError, i);
            FreeAll();
            SetLimit(0);
            return false;
        }
        // Load has already made room, so no growth check is needed. Count rises with each accepted
        // item, so FreeAll after a failure releases just those.
        Items[Count++] = item;
    }
    return true;
}
