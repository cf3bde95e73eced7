/*
 * Gives the test types their stored form and registers them. Store writes the fields and the
 * static Build reads them back in the same order, so the two must change together. Each type's
 * record ties its number to its Build, and RegisterTestTypes has to run before objects are loaded
 * by number. The scratch file helpers at the end serve the file stream tests.
 */
#include "test_types.h"

#include "streams/memory.h"
#include "streams/peer_context.h"
#include "streams/registry.h"
#include "streams/stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const TStreamRec RTestItem{otTestItem, TTestItem::Build, "TTestItem"};
const TStreamRec RTestRecords{otTestRecords, TTestRecords::Build, "TTestRecords"};
const TStreamRec RTestGroup{otTestGroup, TTestGroup::Build, "TTestGroup"};
const TStreamRec RTestLink{otTestLink, TTestLink::Build, "TTestLink"};
const TStreamRec RTestStrings{otTestStrings, TTestStrings::Build, "TTestStrings"};

} // namespace

const TStreamRec* TTestItem::GetStreamRec() const { return &RTestItem; }

void TTestItem::Store(TStream& s) const {
    s.WriteS32(Number);
    s.WriteStr(Name);
}

TObject* TTestItem::Build(TStream& s) {
    // Read in a statement of its own: C++ leaves the evaluation order of constructor arguments
    // open, so two reads inside the call could swap number and name.
    const std::int32_t number = s.ReadS32();
    return new TTestItem(number, s.ReadStr());
}

// Must happen here: once the base destructor runs, virtual calls no longer reach this class's
// FreeItem, which pairs MemFree with the MemAlloc of the records.
TTestRecords::~TTestRecords() { FreeAll(); }

// The text has to be shorter than ItemSize, as the length byte takes the first place. In a 16-byte
// record a 10-character date leaves bytes 11 to 15 with the fill.
void* TTestRecords::NewRecord(const std::string& text, std::uint8_t fill) const {
    auto* rec = static_cast<unsigned char*>(MemAlloc(ItemSize));
    std::memset(rec, fill, ItemSize);
    rec[0] = static_cast<unsigned char>(text.size());
    std::memcpy(rec + 1, text.data(), text.size());
    return rec;
}

void TTestRecords::FreeItem(void* item) { MemFree(item); }

void* TTestRecords::GetItem(TStream& s) {
    auto* rec = static_cast<unsigned char*>(MemAlloc(ItemSize));
    if (!rec)
        return nullptr;
    // With 16-byte records the longest acceptable key is 15. The block is returned even after a
    // failure, which s.Status carries to the caller.
    s.Read(rec, ItemSize);
    // Compare reads the key through its length byte: it must stay inside the record.
    if (s.Status == stOk && rec[0] >= ItemSize)
        s.Error(stReadError, rec[0]);
    return rec;
}

void TTestRecords::PutItem(TStream& s, const void* item) const { s.Write(item, ItemSize); }

const TStreamRec* TTestRecords::GetStreamRec() const { return &RTestRecords; }

void TTestRecords::Store(TStream& s) const {
    // Goes ahead of the collection because GetItem needs the size to allocate and read each record
    // while the base loads.
    s.WriteU16(ItemSize);
    TStringCollection::Store(s);
}

bool TTestRecords::Load(TStream& s) {
    ItemSize = s.ReadU16();
    // A record needs at least its length byte, so size 0 is refused before the base reads on.
    if (s.Status == stOk && ItemSize == 0)
        s.Error(stReadError, 0);
    return s.Status == stOk && TStringCollection::Load(s);
}

TObject* TTestRecords::Build(TStream& s) {
    // The size 1 is provisional; Load replaces it with the stored one.
    auto* records = new TTestRecords(1, 0, 0);
    if (!records->Load(s)) {
        delete records;
        return nullptr;
    }
    return records;
}

const TStreamRec* TTestLink::GetStreamRec() const { return &RTestLink; }

void TTestLink::Store(TStream& s) const { s.PutPeerRef(Link); }

TObject* TTestLink::Build(TStream& s) {
    auto* link = new TTestLink;
    // Hands over the field itself. The group's Build calls Resolve only after its members are in,
    // so Link is not to be used before that.
    s.GetPeerRef(link->Link);
    return link;
}

const TStreamRec* TTestGroup::GetStreamRec() const { return &RTestGroup; }

void TTestGroup::Store(TStream& s) const {
    TPeerContext peers(s);
    // Every member is announced before the first is stored, so that a link may point to a member
    // that comes later.
    for (const auto& member : Members)
        peers.AddPeer(member.get());
    s.WriteU16(static_cast<std::uint16_t>(Members.size()));
    for (const auto& member : Members)
        s.Put(member.get());
    s.PutPeerRef(Current);
}

TObject* TTestGroup::Build(TStream& s) {
    // Owned by a unique_ptr so that a refused group also frees the members loaded so far.
    auto group = std::make_unique<TTestGroup>();
    TPeerContext peers(s);
    const int count = s.ReadU16();
    for (int i = 0; i < count && s.Status == stOk; ++i) {
        TObject* member = s.Get();
        // Stopping here leaves fewer members than count, which the check below turns into a
        // refusal.
        if (!member)
            break;
        group->Members.emplace_back(member);
        peers.AddLoaded(member);
    }
    s.GetPeerRef(group->Current);
    // Resolve comes last, once the stream is known to be good and the members complete.
    if (s.Status != stOk || static_cast<int>(group->Members.size()) != count || !peers.Resolve())
        return nullptr;
    return group.release();
}

const TStreamRec* TTestStrings::GetStreamRec() const { return &RTestStrings; }

// Only the type number is its own; storing and loading are inherited.
TObject* TTestStrings::Build(TStream& s) {
    auto* strings = new TTestStrings;
    if (!strings->Load(s)) {
        delete strings;
        return nullptr;
    }
    return strings;
}

void RegisterTestTypes() {
    // A static local is initialised once, so repeated calls do not register the types again.
    static const bool registered = [] {
        for (const TStreamRec* rec :
             {&RTestItem, &RTestRecords, &RTestGroup, &RTestLink, &RTestStrings})
            RegisterType(*rec);
        return true;
    }();
    (void)registered;
}

std::string ScratchPath(const std::string& name) {
    // The process id keeps test processes that run side by side out of each other's files.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                      ("tillwrt_objects_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / name;
    std::filesystem::remove(path);
    return path.string();
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace, and a file that did not open yields an empty
    // range.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
