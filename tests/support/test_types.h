#pragma once

// Small storable types for the tests of the object layer and the fuzzing of
// resource files, with type numbers far from the program's own: plain
// objects, a sorted collection of raw records, a string collection and a
// group whose members refer to each other, which is what real files hold.
// Header only, so that a fuzz target needs nothing but the streams library.

#include "streams/memory.h"
#include "streams/object.h"
#include "streams/peer_context.h"
#include "streams/registry.h"
#include "streams/stream.h"
#include "streams/string_collection.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

enum : std::uint16_t {
    otTestItem = 64001,
    otTestRecords = 64002,
    otTestGroup = 64003,
    otTestLink = 64004,
    otTestStrings = 64005,
};

// An object with a number and a name.
class TTestItem : public TObject {
public:
    TTestItem(std::int32_t number, std::string name) : Number(number), Name(std::move(name)) {}

    std::int32_t Number;
    std::string Name;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

// Raw fixed-size records whose key is a length-prefixed text at their start: the shape
// of the program's data collection. Stored as ItemSize, then the sorted collection.
// A record whose key length reaches past its end is refused on load (stReadError), as
// Compare would read beyond the record.
class TTestRecords : public TStringCollection {
public:
    explicit TTestRecords(std::uint16_t itemSize, int aLimit = 10, int aDelta = 10)
        : TStringCollection(aLimit, aDelta), ItemSize(itemSize) {}
    ~TTestRecords() override;

    std::uint16_t ItemSize;

    // A new record block with text at its start and fill in every other byte.
    void* NewRecord(const std::string& text, std::uint8_t fill = 0xAA) const;

    void FreeItem(void* item) override;
    void* GetItem(TStream& s) override;
    void PutItem(TStream& s, const void* item) const override;
    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    bool Load(TStream& s) override;
    static TObject* Build(TStream& s);
};

// A link to a peer item in the same group, stored as a peer reference.
class TTestLink : public TObject {
public:
    TTestItem* Link = nullptr;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

// A group of objects stored one after another, with its current member as a peer
// reference: the way a group of views is stored.
class TTestGroup : public TObject {
public:
    std::vector<std::unique_ptr<TObject>> Members;
    TTestItem* Current = nullptr;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

// A string collection of its own type number.
class TTestStrings : public TStringCollection {
public:
    using TStringCollection::TStringCollection;

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

// The records of the types, found by their numbers.
inline const TStreamRec RTestItem{otTestItem, TTestItem::Build, "TTestItem"};
inline const TStreamRec RTestRecords{otTestRecords, TTestRecords::Build, "TTestRecords"};
inline const TStreamRec RTestGroup{otTestGroup, TTestGroup::Build, "TTestGroup"};
inline const TStreamRec RTestLink{otTestLink, TTestLink::Build, "TTestLink"};
inline const TStreamRec RTestStrings{otTestStrings, TTestStrings::Build, "TTestStrings"};

inline const TStreamRec* TTestItem::GetStreamRec() const { return &RTestItem; }

inline void TTestItem::Store(TStream& s) const {
    s.WriteS32(Number);
    s.WriteStr(Name);
}

inline TObject* TTestItem::Build(TStream& s) {
    const std::int32_t number = s.ReadS32();
    return new TTestItem(number, s.ReadStr());
}

inline TTestRecords::~TTestRecords() { FreeAll(); }

inline void* TTestRecords::NewRecord(const std::string& text, std::uint8_t fill) const {
    auto* rec = static_cast<unsigned char*>(MemAlloc(ItemSize));
    std::memset(rec, fill, ItemSize);
    rec[0] = static_cast<unsigned char>(text.size());
    std::memcpy(rec + 1, text.data(), text.size());
    return rec;
}

inline void TTestRecords::FreeItem(void* item) { MemFree(item); }

inline void* TTestRecords::GetItem(TStream& s) {
    auto* rec = static_cast<unsigned char*>(MemAlloc(ItemSize));
    if (!rec)
        return nullptr;
    s.Read(rec, ItemSize);
    // Compare reads the key through its length byte: it must stay inside the record.
    if (s.Status == stOk && rec[0] >= ItemSize)
        s.Error(stReadError, rec[0]);
    return rec;
}

inline void TTestRecords::PutItem(TStream& s, const void* item) const { s.Write(item, ItemSize); }

inline const TStreamRec* TTestRecords::GetStreamRec() const { return &RTestRecords; }

inline void TTestRecords::Store(TStream& s) const {
    s.WriteU16(ItemSize);
    TStringCollection::Store(s);
}

inline bool TTestRecords::Load(TStream& s) {
    ItemSize = s.ReadU16();
    if (s.Status == stOk && ItemSize == 0)
        s.Error(stReadError, 0);
    return s.Status == stOk && TStringCollection::Load(s);
}

inline TObject* TTestRecords::Build(TStream& s) {
    auto* records = new TTestRecords(1, 0, 0);
    if (!records->Load(s)) {
        delete records;
        return nullptr;
    }
    return records;
}

inline const TStreamRec* TTestLink::GetStreamRec() const { return &RTestLink; }

inline void TTestLink::Store(TStream& s) const { s.PutPeerRef(Link); }

inline TObject* TTestLink::Build(TStream& s) {
    auto* link = new TTestLink;
    s.GetPeerRef(link->Link);
    return link;
}

inline const TStreamRec* TTestGroup::GetStreamRec() const { return &RTestGroup; }

inline void TTestGroup::Store(TStream& s) const {
    TPeerContext peers(s);
    for (const auto& member : Members)
        peers.AddPeer(member.get());
    s.WriteU16(static_cast<std::uint16_t>(Members.size()));
    for (const auto& member : Members)
        s.Put(member.get());
    s.PutPeerRef(Current);
}

inline TObject* TTestGroup::Build(TStream& s) {
    auto group = std::make_unique<TTestGroup>();
    TPeerContext peers(s);
    const int count = s.ReadU16();
    for (int i = 0; i < count && s.Status == stOk; ++i) {
        TObject* member = s.Get();
        if (!member)
            break;
        group->Members.emplace_back(member);
        peers.AddLoaded(member);
    }
    s.GetPeerRef(group->Current);
    if (s.Status != stOk || static_cast<int>(group->Members.size()) != count || !peers.Resolve())
        return nullptr;
    return group.release();
}

inline const TStreamRec* TTestStrings::GetStreamRec() const { return &RTestStrings; }

inline TObject* TTestStrings::Build(TStream& s) {
    auto* strings = new TTestStrings;
    if (!strings->Load(s)) {
        delete strings;
        return nullptr;
    }
    return strings;
}

// Registers the types above once per process.
inline void RegisterTestTypes() {
    static const bool registered = [] {
        for (const TStreamRec* rec :
             {&RTestItem, &RTestRecords, &RTestGroup, &RTestLink, &RTestStrings})
            RegisterType(*rec);
        return true;
    }();
    (void)registered;
}
