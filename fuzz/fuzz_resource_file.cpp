// Opens arbitrary bytes as a resource file and reads every object its index names.
// The registered types cover what real files hold: plain objects, a sorted collection
// of raw records, a string collection and a group whose members refer to each other.

#include "streams/memory.h"
#include "streams/memory_stream.h"
#include "streams/peer_context.h"
#include "streams/registry.h"
#include "streams/resource_file.h"
#include "streams/stream.h"
#include "streams/string_collection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class TFuzzItem : public TObject {
public:
    std::int32_t Number = 0;
    std::string Name;
    unsigned char Field[11] = {}; // a text field of capacity 10

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override {
        s.WriteS32(Number);
        s.WriteStr(Name);
        s.WriteStr(PStrText(Field));
    }
    static TObject* Build(TStream& s) {
        auto* item = new TFuzzItem;
        item->Number = s.ReadS32();
        item->Name = s.ReadStr();
        s.ReadStr(item->Field, 10);
        return item;
    }
};

// Raw records keyed by the text at their start, stored with their size first.
class TFuzzRecords : public TStringCollection {
public:
    std::uint16_t ItemSize = 1;

    ~TFuzzRecords() override { FreeAll(); }
    void FreeItem(void* item) override { MemFree(item); }
    void* GetItem(TStream& s) override {
        auto* rec = static_cast<unsigned char*>(MemAlloc(ItemSize));
        if (!rec)
            return nullptr;
        s.Read(rec, ItemSize);
        // Compare reads the key through its length byte: it must stay inside the record.
        if (s.Status == stOk && rec[0] >= ItemSize)
            s.Error(stReadError, rec[0]);
        return rec;
    }
    void PutItem(TStream& s, const void* item) const override { s.Write(item, ItemSize); }
    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override {
        s.WriteU16(ItemSize);
        TStringCollection::Store(s);
    }
    bool Load(TStream& s) override {
        ItemSize = s.ReadU16();
        if (s.Status == stOk && ItemSize == 0)
            s.Error(stReadError, 0);
        return s.Status == stOk && TStringCollection::Load(s);
    }
    static TObject* Build(TStream& s) {
        auto* records = new TFuzzRecords;
        if (!records->Load(s)) {
            delete records;
            return nullptr;
        }
        // Walk the table the way a list window would.
        int index = 0;
        if (records->Count > 0)
            records->Search(records->At(records->Count - 1), index);
        return records;
    }
};

class TFuzzStrings : public TStringCollection {
public:
    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s) {
        auto* strings = new TFuzzStrings;
        if (!strings->Load(s)) {
            delete strings;
            return nullptr;
        }
        return strings;
    }
};

class TFuzzLink : public TObject {
public:
    TFuzzItem* Link = nullptr;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override { s.PutPeerRef(Link); }
    static TObject* Build(TStream& s) {
        auto* link = new TFuzzLink;
        s.GetPeerRef(link->Link);
        return link;
    }
};

// Members stored one after another and a current member as a peer reference, the way
// a group of views is stored.
class TFuzzGroup : public TObject {
public:
    std::vector<std::unique_ptr<TObject>> Members;
    TFuzzItem* Current = nullptr;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override {
        TPeerContext peers(s);
        for (const auto& member : Members)
            peers.AddPeer(member.get());
        s.WriteU16(static_cast<std::uint16_t>(Members.size()));
        for (const auto& member : Members)
            s.Put(member.get());
        s.PutPeerRef(Current);
    }
    static TObject* Build(TStream& s) {
        auto group = std::make_unique<TFuzzGroup>();
        TPeerContext peers(s);
        const int count = s.ReadU16();
        for (int i = 0; i < count && s.Status == stOk; ++i) {
            TObject* member = s.Get();
            if (!member)
                return nullptr;
            group->Members.emplace_back(member);
            peers.AddLoaded(member);
        }
        s.GetPeerRef(group->Current);
        if (s.Status != stOk || !peers.Resolve())
            return nullptr;
        return group.release();
    }
};

const TStreamRec RFuzzItem{1001, TFuzzItem::Build, "TFuzzItem"};
const TStreamRec RFuzzRecords{1002, TFuzzRecords::Build, "TFuzzRecords"};
const TStreamRec RFuzzStrings{1003, TFuzzStrings::Build, "TFuzzStrings"};
const TStreamRec RFuzzLink{1004, TFuzzLink::Build, "TFuzzLink"};
const TStreamRec RFuzzGroup{1005, TFuzzGroup::Build, "TFuzzGroup"};

const TStreamRec* TFuzzItem::GetStreamRec() const { return &RFuzzItem; }
const TStreamRec* TFuzzRecords::GetStreamRec() const { return &RFuzzRecords; }
const TStreamRec* TFuzzStrings::GetStreamRec() const { return &RFuzzStrings; }
const TStreamRec* TFuzzLink::GetStreamRec() const { return &RFuzzLink; }
const TStreamRec* TFuzzGroup::GetStreamRec() const { return &RFuzzGroup; }

bool Registered = [] {
    for (const TStreamRec* rec :
         {&RFuzzItem, &RFuzzRecords, &RFuzzStrings, &RFuzzLink, &RFuzzGroup})
        RegisterType(*rec);
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TResourceFile file(std::make_unique<TMemoryStream>(data, size));
    TStream& s = *file.Stream();
    for (int i = 0; i < file.Count(); ++i) {
        TObject* obj = file.Get(file.KeyAt(i));
        // Store what came back: a loaded object must be whole enough to be written.
        if (obj) {
            TMemoryStream copy;
            copy.Put(obj);
        }
        delete obj;
        // Every entry gets its chance, whatever the one before it did.
        if (s.Status != stOk && s.Status != stInitError)
            s.Reset();
    }
    // Writing into a file that opened cleanly must keep it readable.
    if (s.Status == stOk) {
        TFuzzItem extra;
        extra.Number = 1;
        file.Put(&extra, "extra");
        file.Flush();
        const auto& written = static_cast<const TMemoryStream&>(s).Data();
        TResourceFile again(std::make_unique<TMemoryStream>(written));
        if (again.Stream()->Status != stOk)
            std::abort();
    }
    return 0;
}
