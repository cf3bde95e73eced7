/*
 * Checks how a topic cuts its paragraphs into display lines, finds cross references in them, and
 * is stored and read back. Lines depend on the width set last and are numbered from 1 across all
 * paragraphs, while a reference is stored as an offset into the whole text, so its place is worked
 * out again for each width. GetLine may be asked in any order, and a number without a line gives
 * an empty string. A damaged record sets a read error but keeps the paragraphs that were read
 * whole.
 */
#include "helpfile/help_image.h"

#include "helpfile/help_topic.h"
#include "streams/memory_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct CutCase {
    const char* Name;
    std::vector<THelpPara> Paragraphs;
    int Width;
    Lines Expected;
};

TEST(HelpTopicTest, CutsDisplayLines) {
    const std::string run300(300, 'x');
    // A line breaks after the last blank that fits, and that blank stays on the line even one past
    // the width: "hello " has 6 characters at width 5. Without a blank the word is cut at the
    // width. A return ends a line without being part of it, and one that comes right after a full
    // line adds no empty line.
    const CutCase cases[] = {
        {"word longer than the width", {{"abcdefghij klm"}}, 4, {"abcd", "efgh", "ij ", "klm"}},
        {"exactly W up to the return", {{"abcde\rxyz"}}, 5, {"abcde", "xyz"}},
        {"W-1 up to the return", {{"abcd\rxyz"}}, 5, {"abcd", "xyz"}},
        {"empty line after W characters", {{"abcde\r\rxyz"}}, 5, {"abcde", "", "xyz"}},
        {"last line of W without a return", {{"hello world"}}, 5, {"hello ", "world"}},
        {"whole paragraph of W", {{"abcde"}}, 5, {"abcde"}},
        {"blank kept at the end", {{"one two three"}}, 7, {"one two ", "three"}},
        {"cut before a return", {{"abcdef ghi\rj"}}, 8, {"abcdef ", "ghi", "j"}},
        {"line feed is a blank", {{"abc\ndefg"}}, 4, {"abc\n", "defg"}},
        {"unwrapped ignores the width",
         {{"a line wider than five\rshort", false}},
         5,
         {"a line wider than five", "short"}},
        {"trailing return adds no line", {{"abc\r", false}}, 5, {"abc"}},
        {"paragraphs as the compiler writes them",
         {{"Wrapped text here"}, {"\r", false}, {" F3 Open\r F4 Close", false}},
         10,
         {"Wrapped ", "text here", "", " F3 Open", " F4 Close"}},
        {"empty paragraph has no line", {{""}, {"a"}}, 5, {"a"}},
        {"width 0 cuts as 1", {{"ab c"}}, 0, {"a", "b ", "c"}},
        {"overlong unwrapped run",
         {{run300, false}},
         78,
         {std::string(255, 'x'), std::string(44, 'x')}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto topic = MakeTopic(c.Paragraphs);
        EXPECT_EQ(TopicLines(*topic, c.Width), c.Expected);
        // An empty line and a line past the end both read as "", so only NumLines tells them
        // apart.
        EXPECT_EQ(topic->GetLine(static_cast<int>(c.Expected.size()) + 1), "");
    }
}

TEST(HelpTopicTest, GetLineContinuesAndStartsAgain) {
    auto topic = MakeTopic({{"one two three four"}, {"\r", false}, {" a\r b\r c", false}});
    topic->SetWidth(5);
    const Lines all = {"one ", "two ", "three ", "four", "", " a", " b", " c"};
    ASSERT_EQ(topic->NumLines(), 8);
    // Forward steps of one and more, back, the same line twice, past the end,
    // then the start: each asks on from the last line or starts again.
    for (int n : {3, 4, 5, 7, 2, 2, 8, 9, 10, 1, 6, 8}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(topic->GetLine(n), n <= 8 ? all[n - 1] : "");
    }
    EXPECT_EQ(topic->GetLine(0), "");
    EXPECT_EQ(topic->GetLine(-3), "");
    EXPECT_EQ(topic->GetLine(4), "four");

    // A new width re-cuts the next line asked for, even one after the last.
    topic->SetWidth(9);
    EXPECT_EQ(topic->GetLine(5), " a");
    EXPECT_EQ(topic->GetLine(1), "one two ");

    // A paragraph added after the walk ran past the end is found.
    EXPECT_EQ(topic->GetLine(8), "");
    auto* p = new TParagraph;
    // Size is kept apart from the text and must be set to its length.
    p->Size = 4;
    p->Text = "more";
    topic->AddParagraph(p);
    EXPECT_EQ(topic->GetLine(8), "more");
}

TEST(HelpTopicTest, GetLineReachesPastLine32767) {
    // One character a line at width 1: more lines than the 16-bit line numbers
    // of a fresh topic's cache can tell.
    std::string text(40000, 'a');
    // The different last letter shows that the very last line was reached and not a neighbour.
    text.back() = 'z';
    auto topic = MakeTopic({{text}});
    topic->SetWidth(1);
    ASSERT_EQ(topic->NumLines(), 40000);
    EXPECT_EQ(topic->GetLine(40000), "z");
    // One step back makes the search start again, and the next call must get past 32767 a second
    // time.
    EXPECT_EQ(topic->GetLine(39999), "a");
    EXPECT_EQ(topic->GetLine(40000), "z");
    EXPECT_EQ(topic->GetLine(40001), "");
}

TEST(HelpTopicTest, LocatesCrossReferences) {
    // "data" starts a line, "Files" ends one, "Close" lies in an unwrapped
    // paragraph after an empty line; the last two point before and past the text.
    auto topic = MakeTopic(
        {{"Opens a data file. See Files."}, {"\r", false}, {" F3 Open\r F4 Close", false}},
        {{7, 9, 4}, {8, 24, 5}, {9, 44, 5}, {10, 0, 1}, {11, 30000, 3}});
    struct Case {
        int Width;
        int Ref;
        TPoint Loc;
    };
    const Case cases[] = {
        {10, 1, {0, 2}},  {10, 2, {4, 3}},     {10, 3, {4, 6}},
        {10, 4, {-1, 0}}, {10, 5, {29960, 6}}, {46, 1, {8, 1}},
        {46, 2, {23, 1}}, {46, 3, {4, 4}},     {46, 5, {29960, 4}},
    };
    ASSERT_EQ(TopicLines(*topic, 10),
              (Lines{"Opens a ", "data file. ", "See Files.", "", " F3 Open", " F4 Close"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.Width << " ref " << c.Ref);
        topic->SetWidth(c.Width);
        // The odd start values make an output that was never set fail the comparison.
        TPoint loc{-9, -9};
        std::uint8_t length = 0;
        std::int16_t ref = 0;
        topic->GetCrossRef(c.Ref, loc, length, ref);
        EXPECT_EQ(loc, c.Loc);
        EXPECT_EQ(ref, topic->CrossRefs[c.Ref - 1].Ref);
        EXPECT_EQ(length, topic->CrossRefs[c.Ref - 1].Length);
    }
    // References are numbered from 1 and there are five, so these lie outside. All three outputs
    // must be cleared, not left as they were.
    for (int i : {0, 6, -1}) {
        TPoint loc{3, 3};
        std::uint8_t length = 9;
        std::int16_t ref = 9;
        topic->GetCrossRef(i, loc, length, ref);
        EXPECT_EQ(loc, TPoint{});
        EXPECT_EQ(length, 0);
        EXPECT_EQ(ref, 0);
    }
}

TEST(HelpTopicTest, StoresItsLayoutAndReadsItBack) {
    auto topic = MakeTopic({{"Hi"}, {"\r", false}}, {{5, 1, 2}});
    // Type 10000, then the paragraph count; each paragraph is its size, its wrap flag and its
    // text. The reference count follows, and each reference has two bytes of Ref, two of Offset
    // and one of Length.
    const THelpBytes expected = {0x10, 0x27, 2,    0, 2, 0, 1, 'H', 'i', 1,
                                 0,    0,    '\r', 1, 0, 5, 0, 1,   0,   2};
    const THelpBytes bytes = StoredRecord(*topic);
    EXPECT_EQ(bytes, expected);

    TMemoryStream s(bytes);
    std::unique_ptr<TObject> obj(s.Get());
    auto* loaded = dynamic_cast<THelpTopic*>(obj.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(s.Status, stOk);
    // Reading must use up exactly the record, with nothing left over and nothing taken beyond it.
    EXPECT_EQ(s.GetPos(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(TopicLines(*loaded, 10), (Lines{"Hi", ""}));
    ASSERT_EQ(loaded->GetNumCrossRefs(), 1);
    EXPECT_EQ(loaded->CrossRefs[0].Ref, 5);
    EXPECT_EQ(loaded->CrossRefs[0].Offset, 1);
    EXPECT_EQ(loaded->CrossRefs[0].Length, 2);
    EXPECT_EQ(StoredRecord(*loaded), bytes);
}

TEST(HelpTopicTest, CrossRefHandlerWritesEachRef) {
    auto topic = MakeTopic({{"ab"}}, {{300, 1, 1}, {301, 2, 1}});
    // The handler writes the Ref field in place of the topic, so it has to write exactly two bytes
    // or the fields after it would shift.
    CrossRefHandler = [](TStream& s, int ref) {
        s.WriteS16(static_cast<std::int16_t>(ref + 1000));
    };
    const THelpBytes bytes = StoredRecord(*topic);
    // The handler is global. It is put back before the checks so that topics stored later get
    // their plain numbers.
    CrossRefHandler = NotAssigned;
    // 1300 and 1301 (0x0514, 0x0515) stand where the Refs were.
    const THelpBytes refs(bytes.end() - 12, bytes.end());
    EXPECT_EQ(refs, (THelpBytes{2, 0, 0x14, 0x05, 1, 0, 1, 0x15, 0x05, 2, 0, 1}));
}

TEST(HelpTopicTest, DamagedRecordsAreReadErrors) {
    struct Case {
        const char* Name;
        THelpBytes Fields; // after the type number
        int Status;
        Lines Kept; // at width 10
        int Refs;
    };
    // 10001 references, all of their bytes there.
    THelpBytes overLimit = {0, 0, 0x11, 0x27};
    // Two counts of two bytes and 5 bytes for each reference, so only the limit of 10000 can
    // reject it.
    overLimit.resize(4 + 5 * 10001);
    THelpBytes atLimit = {0, 0, 0x10, 0x27};
    atLimit.resize(4 + 5 * 10000);
    // A paragraph count of 0x4000 is refused before anything is read, so even its complete first
    // paragraph is not kept. A count of 2 is possible for its bytes, so there "a" stays and only
    // the broken second paragraph is dropped. References are kept all or none: with two announced
    // and one present, none remains.
    const Case cases[] = {
        {"no paragraphs, no refs", {0, 0, 0, 0}, stOk, {}, 0},
        {"negative counts are none", {0xFF, 0xFF, 0xFE, 0xFF}, stOk, {}, 0},
        {"text cut short", {1, 0, 5, 0, 1, 'a', 'b'}, stReadError, {}, 0},
        {"count beyond the bytes", {0x00, 0x40, 1, 0, 1, 'a'}, stReadError, {}, 0},
        {"second paragraph missing", {2, 0, 1, 0, 1, 'a', 9, 0, 1, 'b'}, stReadError, {"a"}, 0},
        {"refs count missing", {1, 0, 1, 0, 1, 'a'}, stReadError, {"a"}, 0},
        {"refs beyond the bytes", {1, 0, 1, 0, 1, 'a', 2, 0, 1, 0, 1, 0, 1}, stReadError, {"a"}, 0},
        {"refs beyond the limit", overLimit, stReadError, {}, 0},
        {"refs at the limit", atLimit, stOk, {}, 10000},
        {"one ref", {1, 0, 1, 0, 1, 'a', 1, 0, 1, 0, 1, 0, 1}, stOk, {"a"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream s(c.Fields);
        THelpTopic topic(s);
        EXPECT_EQ(s.Status, c.Status);
        EXPECT_EQ(TopicLines(topic, 10), c.Kept);
        EXPECT_EQ(topic.GetNumCrossRefs(), c.Refs);
        // The stored count and the array must agree after a failure as well.
        EXPECT_EQ(static_cast<int>(topic.CrossRefs.size()), c.Refs);
    }
}

} // namespace
