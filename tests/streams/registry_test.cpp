/*
 * Checks how objects travel through a stream by way of a registry that maps type numbers to
 * records. Put writes an object's number ahead of its contents, and Get looks the number up and
 * lets the record's Build make the object. Failures show in the stream's Status and ErrorInfo,
 * with a null result from Get. Groups add references between their members, which are stored as
 * positions and turned back into pointers on loading.
 */
#include "support/test_types.h"

#include "streams/memory_stream.h"
#include "streams/registry.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands for a Build that fails without putting the stream in error itself.
TObject* BuildNothing(TStream&) { return nullptr; }

class RegistryTest : public testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

TEST_F(RegistryTest, ANumberIsRegisteredOnce) {
    // The records are static because the registry hands back the address of the very record it was
    // given, so that record has to outlive the call.
    static const TStreamRec first{64100, BuildNothing, "First"};
    static const TStreamRec second{64100, TTestItem::Build, "Second"};
    EXPECT_TRUE(RegisterType(first));
    // A number already taken is refused even for the identical record; RegisterTypeOnce is the
    // call that tolerates this.
    EXPECT_FALSE(RegisterType(first));
    EXPECT_FALSE(RegisterType(second));
    EXPECT_EQ(FindStreamRec(64100), &first);

    static const TStreamRec nullNumber{0, TTestItem::Build, "Null"};
    static const TStreamRec noBuild{64101, nullptr, "NoBuild"};
    EXPECT_FALSE(RegisterType(nullNumber));
    EXPECT_FALSE(RegisterType(noBuild));
    EXPECT_EQ(FindStreamRec(64101), nullptr);
}

TEST_F(RegistryTest, RegisterTypeOnceAcceptsOnlyTheSameRecordAgain) {
    static const TStreamRec once{64103, TTestItem::Build, "Once"};
    static const TStreamRec other{64103, TTestItem::Build, "Other"};
    static const TStreamRec noBuild{64104, nullptr, "NoBuild"};
    EXPECT_TRUE(RegisterTypeOnce(once));
    EXPECT_TRUE(RegisterTypeOnce(once));
    EXPECT_FALSE(RegisterTypeOnce(other));
    EXPECT_EQ(FindStreamRec(64103), &once);
    EXPECT_FALSE(RegisterTypeOnce(noBuild));
}

TEST_F(RegistryTest, PutWritesTheTypeNumberAndGetBuildsTheObject) {
    TMemoryStream s;
    const TTestItem item(-7, "Petty cash");
    s.Put(&item);
    s.Put(nullptr);
    // The number 64001 is 0xFA01, stored low byte first as 01 FA. The item's Number follows in
    // four bytes, where -7 is F9 FF FF FF.
    EXPECT_EQ((Bytes(s.Data().begin(), s.Data().begin() + 6)),
              (Bytes{0x01, 0xFA, 0xF9, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ((Bytes(s.Data().end() - 2, s.Data().end())), (Bytes{0, 0}));

    s.Seek(0);
    std::unique_ptr<TObject> obj(s.Get());
    const auto* back = dynamic_cast<TTestItem*>(obj.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Number, -7);
    EXPECT_EQ(back->Name, "Petty cash");
    EXPECT_EQ(s.Get(), nullptr);
    EXPECT_EQ(s.Status, stOk) << "the null object is no error";
}

TEST_F(RegistryTest, GetOfAnUnknownNumberIsAGetError) {
    // 0x39, 0x30 read low byte first give 0x3039, or 12345, the number that ErrorInfo must report.
    TMemoryStream s(Bytes{0x39, 0x30, 1, 2, 3});
    EXPECT_EQ(s.Get(), nullptr);
    EXPECT_EQ(s.Status, stGetError);
    EXPECT_EQ(s.ErrorInfo, 12345);
}

TEST_F(RegistryTest, GetFailsWhenBuildFails) {
    static const TStreamRec nothing{64102, BuildNothing, "Nothing"};
    RegisterType(nothing);
    // An unregistered number would end in the same stGetError with the same ErrorInfo, so this
    // makes sure that BuildNothing is really what Get reaches.
    ASSERT_EQ(FindStreamRec(64102), &nothing);
    TMemoryStream s(Bytes{0x66, 0xFA});
    EXPECT_EQ(s.Get(), nullptr);
    EXPECT_EQ(s.Status, stGetError);
    EXPECT_EQ(s.ErrorInfo, 64102);

    // A Build that runs off the end leaves the stream in error; the object is dropped.
    TMemoryStream cut(Bytes{0x01, 0xFA, 1, 0, 0, 0, 10, 'a'});
    // After the type number and a Number of 1, the name's length byte announces 10 characters but
    // a single one is left.
    EXPECT_EQ(cut.Get(), nullptr);
    EXPECT_EQ(cut.Status, stReadError);
}

// A type whose record is not the one registered under its number.
class TImpostor : public TObject {
public:
    // The record carries the number of TTestItem but lives at another address. Were Put to accept
    // it, Get would later build the object through a different record.
    const TStreamRec* GetStreamRec() const override { return &Rec; }
    static inline const TStreamRec Rec{otTestItem, TTestItem::Build, "Impostor"};
};

class TUnstorable : public TObject {};

TEST_F(RegistryTest, PutOfAnUnregisteredTypeIsAPutErrorAndWritesNothing) {
    const TUnstorable plain;
    const TImpostor impostor;
    // The casts give the braced list one element type, which the two unrelated pointer types would
    // not.
    for (const TObject* obj :
         {static_cast<const TObject*>(&plain), static_cast<const TObject*>(&impostor)}) {
        TMemoryStream s;
        s.Put(obj);
        EXPECT_EQ(s.Status, stPutError);
        EXPECT_TRUE(s.Data().empty());
    }
}

// Bytes of n groups nested one in another, each holding one member.
Bytes NestedGroups(int n) {
    // Each level takes four bytes: the type number 64003 (0xFA03, low byte first) and a member
    // count of 1 in two bytes. A depth of 2 gives 03 FA 01 00 03 FA 01 00 00 00.
    Bytes bytes;
    for (int i = 0; i < n; ++i)
        bytes.insert(bytes.end(), {0x03, 0xFA, 1, 0});
    bytes.insert(bytes.end(), {0, 0}); // the innermost member: a null object
    return bytes;
}

TEST_F(RegistryTest, DeepNestingIsAGetErrorNotAStackOverflow) {
    // Loading a group means loading its members through the same stream, so this image asks for
    // 100000 nested loads. Get has to give up at some depth and unwind with an error.
    TMemoryStream deep(NestedGroups(100000));
    EXPECT_EQ(deep.Get(), nullptr);
    EXPECT_EQ(deep.Status, stGetError);
}

TEST_F(RegistryTest, PeerReferencesComeBackAsPointersToTheLoadedPeers) {
    // The members are stored in the order they are added below: first, link, inner, afterInner,
    // second, unlinked. Members owns them, while Link and Current merely point at them.
    TTestGroup group;
    auto* first = new TTestItem(1, "first");
    auto* second = new TTestItem(2, "second");
    auto* link = new TTestLink;
    // A forward reference: link is at place 1 and second at place 4, so the target does not exist
    // yet when link is loaded.
    link->Link = second;
    auto inner = std::make_unique<TTestGroup>(); // its own peers, nested inside
    auto* innerItem = new TTestItem(3, "inner");
    inner->Members.emplace_back(innerItem);
    inner->Current = innerItem;
    auto* afterInner = new TTestLink;
    // Refers to the outer group from behind the nested one, so it resolves properly only if the
    // outer group's peers are in force again once inner is done.
    afterInner->Link = first;
    auto* unlinked = new TTestLink;
    group.Members.emplace_back(first);
    group.Members.emplace_back(link);
    group.Members.emplace_back(inner.release());
    group.Members.emplace_back(afterInner);
    group.Members.emplace_back(second);
    group.Members.emplace_back(unlinked);
    group.Current = second;

    TMemoryStream s;
    s.Put(&group);
    ASSERT_EQ(s.Status, stOk);
    // Peers is needed only while a group is being stored or loaded; left set, it would outlast the
    // group it belongs to.
    EXPECT_EQ(s.Peers, nullptr);
    s.Seek(0);
    std::unique_ptr<TObject> obj(s.Get());
    ASSERT_EQ(s.Status, stOk);
    auto* back = dynamic_cast<TTestGroup*>(obj.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Members.size(), 6u);
    auto* backFirst = dynamic_cast<TTestItem*>(back->Members[0].get());
    auto* backSecond = dynamic_cast<TTestItem*>(back->Members[4].get());
    auto* backInner = dynamic_cast<TTestGroup*>(back->Members[2].get());
    ASSERT_NE(backInner, nullptr);
    EXPECT_EQ(dynamic_cast<TTestLink*>(back->Members[1].get())->Link, backSecond);
    EXPECT_EQ(dynamic_cast<TTestLink*>(back->Members[3].get())->Link, backFirst);
    EXPECT_EQ(dynamic_cast<TTestLink*>(back->Members[5].get())->Link, nullptr);
    EXPECT_EQ(back->Current, backSecond);
    // The inner reference also names place 0, and must give the inner group's own member rather
    // than backFirst.
    EXPECT_EQ(backInner->Current, backInner->Members[0].get());
    EXPECT_EQ(backSecond->Name, "second");
    EXPECT_EQ(s.Peers, nullptr);
}

TEST_F(RegistryTest, DamagedPeerReferencesFailTheLoad) {
    // A group of one item and one link; the link's reference is the last two bytes
    // before the group's own current reference.
    TTestGroup group;
    auto* item = new TTestItem(1, "a");
    auto* link = new TTestLink;
    link->Link = item;
    group.Members.emplace_back(item);
    group.Members.emplace_back(link);
    TMemoryStream good;
    good.Put(&group);
    const Bytes image = good.Data();
    // References take two bytes each, so the group's own is at size - 2 and the link's at size -
    // 4.
    const std::size_t linkRef = image.size() - 4;
    ASSERT_EQ(image[linkRef], 1); // the item's place plus one

    // With two members, references 1 and 2 are in range. So 3 is the first one past the end, while
    // 2 can be refused only because of the type of what it names.
    for (const std::uint8_t ref : {std::uint8_t{3}, std::uint8_t{9}, std::uint8_t{2}}) {
        Bytes bad = image;
        bad[linkRef] = ref; // 3 and 9 name no member; 2 names the link, not an item
        TMemoryStream s(bad);
        EXPECT_EQ(s.Get(), nullptr) << int(ref);
        EXPECT_EQ(s.Status, stReadError) << int(ref);
    }
}

} // namespace
