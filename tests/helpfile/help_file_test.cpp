/*
 * Opens help files from bytes in memory and checks that topics are found through the index, and
 * that a number, index or record that cannot be used yields the invalid topic instead. THelpImage
 * builds a sound file, and the tests then change it through extra records, index entries or
 * patched bytes before THelpFile reads it. After damage the stream's status must be stOk again,
 * because later topics are read from the same stream. A stream that was in error before the file
 * got it keeps its error.
 */
#include "helpfile/help_image.h"

#include "helpfile/help_file.h"
#include "streams/memory_stream.h"
#include "streams/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const Lines InvalidLines = {"", " No help available in this context."};

// Both parts are needed: the text alone would not notice cross references left over from a damaged
// record. TopicLines sets the topic's width to 46, so the topic is changed by the call.
bool IsInvalid(THelpTopic& topic) {
    return topic.GetNumCrossRefs() == 0 && TopicLines(topic, 46) == InvalidLines;
}

// Numbers are stored low byte first: 0x3039 becomes 0x39, 0x30. The offset is checked by at(),
// which throws when it lies past the end.
void Patch16(THelpBytes& bytes, std::size_t at, std::uint16_t value) {
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void Patch32(THelpBytes& bytes, std::size_t at, std::int32_t value) {
    // Going through the unsigned type keeps the bit pattern of a negative value, so -4 is stored
    // as 0xFC, 0xFF, 0xFF, 0xFF.
    const auto v = static_cast<std::uint32_t>(value);
    Patch16(bytes, at, static_cast<std::uint16_t>(v));
    Patch16(bytes, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Topics 1 and 3 with a gap between them; 3 has a cross reference back to 1.
THelpImage Sample() {
    THelpImage image;
    image.Topic(1, {{"Help on help."}});
    image.Topic(3, {{"Back to help.", true}, {"\r", false}, {" F1 Help", false}}, {{1, 9, 4}});
    return image;
}

const Lines Topic1Lines = {"Help on help."};
const Lines Topic3Lines = {"Back to help.", "", " F1 Help"};

TEST(HelpFileTest, ReadsTopicsThroughTheIndex) {
    const THelpImage image = Sample();
    auto file = image.File();
    EXPECT_EQ(file->IndexPos, image.IndexPosition());
    ASSERT_EQ(file->Index->Size, 4);
    EXPECT_EQ(file->Index->Position(3), image.PositionOf(3));

    auto topic = file->GetTopic(3);
    EXPECT_EQ(TopicLines(*topic, 46), Topic3Lines);
    TPoint loc;
    std::uint8_t length = 0;
    std::int16_t ref = 0;
    topic->GetCrossRef(1, loc, length, ref);
    EXPECT_EQ(loc, (TPoint{8, 1}));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(ref, 1);
    // Reading 1 after 3, and then 3 again, shows that each topic is found by its own position,
    // whatever was read before.
    EXPECT_EQ(TopicLines(*file->GetTopic(1), 46), Topic1Lines);
    EXPECT_EQ(TopicLines(*file->GetTopic(3), 46), Topic3Lines);
}

TEST(HelpFileTest, InvalidTopicIsOneUnwrappedParagraph) {
    auto topic = THelpFile::InvalidTopic();
    ASSERT_NE(topic->Paragraphs, nullptr);
    EXPECT_EQ(topic->Paragraphs->Next, nullptr);
    EXPECT_FALSE(topic->Paragraphs->Wrap);
    // One return and the 35 characters of the message, its leading blank included.
    EXPECT_EQ(topic->Paragraphs->Size, 36);
    // Unwrapped: a narrow window scrolls rather than cuts.
    EXPECT_EQ(TopicLines(*topic, 10), InvalidLines);
}

TEST(HelpFileTest, NumbersWithoutATopicShowTheInvalidTopic) {
    THelpImage image = Sample();
    // An entry alone also lengthens the index: the highest number is 6, so Size is 7 although the
    // records stop at 3.
    image.Entry(5, -20).Entry(6, 0);
    auto file = image.File();
    ASSERT_EQ(file->Index->Size, 7);
    // 0 and 2 have no record, 7 is the index's Size, -1 is 65535.
    for (int n : {0, 2, 5, 6, 7, 65535, -1}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(IsInvalid(*file->GetTopic(n)));
    }
    EXPECT_EQ(TopicLines(*file->GetTopic(1), 46), Topic1Lines);
}

TEST(HelpFileTest, FilesWithoutTheSignatureHaveNoTopics) {
    THelpBytes noSignature = Sample().Bytes();
    noSignature[3] = 'X';
    // Two of these do begin with the full signature but end before the index position, so they
    // must be treated like a file without one.
    const THelpBytes cases[] = {
        {}, {'F', 'B', 'H'}, {'F', 'B', 'H', 'F'}, {'F', 'B', 'H', 'F', 0}, noSignature,
    };
    for (const THelpBytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        auto file = OpenHelpBytes(bytes);
        EXPECT_EQ(file->Index->Size, 0);
        EXPECT_EQ(file->Stream->Status, stOk);
        for (int n : {0, 1, 3})
            EXPECT_TRUE(IsInvalid(*file->GetTopic(n)));
    }
    // The index position stored in these bytes is not used; 12 is the place right after the
    // header.
    EXPECT_EQ(OpenHelpBytes(noSignature)->IndexPos, 12);
}

TEST(HelpFileTest, DamagedIndexLeavesNoTopics) {
    const THelpImage image = Sample();
    const auto at = static_cast<std::size_t>(image.IndexPosition());
    // The header holds the index position at offset 8. The index record starts with two bytes of
    // type and two of count, so at + 2 is the count, and a cut at at + 8 leaves one of the four
    // entries.
    const std::function<void(THelpBytes&)> damages[] = {
        [](THelpBytes& b) { Patch32(b, 8, -4); }, // before the start
        [](THelpBytes& b) { Patch32(b, 8, static_cast<std::int32_t>(b.size())); }, // past the end
        [&](THelpBytes& b) { Patch32(b, 8, image.PositionOf(1)); },                // at a topic
        [&](THelpBytes& b) { Patch16(b, at, 0x3039); },                            // unknown type
        [&](THelpBytes& b) { Patch16(b, at + 2, 100); }, // more entries than bytes
        [&](THelpBytes& b) { b.resize(at + 8); },        // cut inside
        [](THelpBytes& b) { b.resize(10); },             // no index position
    };
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        THelpBytes bytes = image.Bytes();
        damages[i](bytes);
        auto file = OpenHelpBytes(bytes);
        EXPECT_EQ(file->Index->Size, 0);
        EXPECT_EQ(file->Stream->Status, stOk);
        EXPECT_TRUE(IsInvalid(*file->GetTopic(1)));
    }
}

TEST(HelpFileTest, DamagedTopicShowsTheInvalidTopicAndTheNextOneReads) {
    THelpImage image = Sample();
    // A paragraph of 60000 bytes in a small file; an unknown type; the null object.
    image.Record(4, {0x10, 0x27, 1, 0, 0x60, 0xEA, 1, 'a'});
    image.Record(5, {0x39, 0x30, 1, 0});
    image.Record(6, {0, 0});
    image.Entry(7, 1);                           // inside the header
    // IndexPosition() is asked only after the last Record(), since another record would move the
    // index. Entry 10 is added to make room in the index for the patch below.
    image.Entry(8, image.IndexPosition());       // the index record: another type
    image.Entry(9, image.IndexPosition() + 200); // past the end
    image.Entry(10, 0);                          // set below
    THelpBytes bytes = image.Bytes();
    // A topic cut short by the end of the file, behind the index.
    const THelpBytes whole = StoredRecord(*MakeTopic({{"cut here"}}));
    // Entry 10 lies behind type and count, 4 bytes, and ten entries of 4 bytes. The present end of
    // the bytes is where the cut record is about to start, so this must come before the insert.
    Patch32(bytes, static_cast<std::size_t>(image.IndexPosition()) + 4 + 4 * 10,
            static_cast<std::int32_t>(bytes.size()));
    // Dropping three bytes removes the two of the reference count and the last letter, so the text
    // itself is cut short.
    bytes.insert(bytes.end(), whole.begin(), whole.end() - 3);

    auto file = OpenHelpBytes(bytes);
    ASSERT_EQ(file->Index->Size, 11);
    for (int n : {4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(IsInvalid(*file->GetTopic(n)));
        EXPECT_EQ(file->Stream->Status, stOk);
        // Reading a good topic after each bad one shows that the failure does not stick to the
        // stream.
        EXPECT_EQ(TopicLines(*file->GetTopic(3), 46), Topic3Lines);
    }
}

TEST(HelpFileTest, StreamThatFailedToOpenIsNeverRead) {
    auto stream = std::make_unique<TMemoryStream>(Sample().Bytes());
    // The bytes are good, so topic 1 could be read if the status were ignored.
    stream->Status = stInitError;
    THelpFile file(std::move(stream));
    EXPECT_EQ(file.Index->Size, 0);
    EXPECT_TRUE(IsInvalid(*file.GetTopic(1)));
    EXPECT_EQ(file.Stream->Status, stInitError);

    THelpFile none(nullptr);
    EXPECT_TRUE(IsInvalid(*none.GetTopic(0)));
}

TEST(HelpFileTest, RegistersBothTypesOnce) {
    EXPECT_TRUE(RegisterHelpFile());
    // A second call must succeed too: the image's constructor and StoredRecord both register on
    // each use.
    EXPECT_TRUE(RegisterHelpFile());
    EXPECT_EQ(FindStreamRec(10000), &RHelpTopic);
    EXPECT_EQ(FindStreamRec(10001), &RHelpIndex);
}

} // namespace
