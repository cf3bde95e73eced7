#pragma once

// Help files built in memory for the tests: topics made of paragraphs and
// cross references, written with Put the way the help compiler writes them,
// behind the header and followed by the index.
//
//     THelpImage image;
//     // "Other" is the 19th character: a reference to topic 2, 5 wide.
//     image.Topic(1, {{"Wrapped text, see Other.", true}}, {{2, 19, 5}});
//     image.Topic(2, {{"\r Unwrapped line", false}});
//     std::unique_ptr<THelpFile> file = image.File();

#include "helpfile/help_file.h"
#include "helpfile/help_index.h"
#include "helpfile/help_topic.h"
#include "streams/memory_stream.h"
#include "streams/object.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using THelpBytes = std::vector<std::uint8_t>;

// One paragraph of a test topic: its text (carriage returns as '\r') and
// whether it is wrapped.
struct THelpPara {
    std::string Text;
    bool Wrap = true;
};

// A topic of these paragraphs and cross references (Ref, Offset, Length).
inline std::unique_ptr<THelpTopic> MakeTopic(const std::vector<THelpPara>& paragraphs,
                                             const std::vector<TCrossRef>& refs = {}) {
    auto topic = std::make_unique<THelpTopic>();
    for (const THelpPara& para : paragraphs) {
        auto* p = new TParagraph;
        p->Wrap = para.Wrap;
        p->Size = static_cast<std::uint16_t>(para.Text.size());
        p->Text = para.Text;
        topic->AddParagraph(p);
    }
    topic->CrossRefs = refs;
    topic->NumRefs = static_cast<std::int16_t>(refs.size());
    return topic;
}

// The bytes an object is stored as, type number first.
inline THelpBytes StoredRecord(const TObject& obj) {
    RegisterHelpFile();
    TMemoryStream s;
    s.Put(&obj);
    return s.Data();
}

// The display lines of a topic at a width, from the first to the last.
inline std::vector<std::string> TopicLines(THelpTopic& topic, int width) {
    topic.SetWidth(width);
    std::vector<std::string> lines;
    const int count = topic.NumLines();
    for (int n = 1; n <= count; ++n)
        lines.push_back(topic.GetLine(n));
    return lines;
}

// A help file under construction. Records are written in the order they are
// added; the index covers the numbers 0 to the highest one added (or
// IndexSize when that is larger), 0 for numbers without a record.
class THelpImage {
public:
    THelpImage() { RegisterHelpFile(); }

    // Topic n made of these paragraphs and cross references.
    THelpImage& Topic(int n, const std::vector<THelpPara>& paragraphs,
                      const std::vector<TCrossRef>& refs = {}) {
        return Object(n, *MakeTopic(paragraphs, refs));
    }
    // Any registered object as the record of number n (a topic, or another
    // type for a damaged file).
    THelpImage& Object(int n, const TObject& obj) { return Record(n, StoredRecord(obj)); }
    // Raw bytes as the record of number n: its type number and fields.
    THelpImage& Record(int n, THelpBytes bytes) {
        Records.emplace_back(n, std::move(bytes));
        return *this;
    }
    // Index entry n set to pos, whatever was added for it.
    THelpImage& Entry(int n, std::int32_t pos) {
        Entries[n] = pos;
        return *this;
    }
    THelpImage& IndexSize(int size) {
        MinIndexSize = size;
        return *this;
    }

    // The position at which the record of number n starts (the first one added
    // for it), or 0.
    std::int32_t PositionOf(int n) const {
        std::int32_t pos = HeaderSize;
        for (const auto& [number, bytes] : Records) {
            if (number == n)
                return pos;
            pos += static_cast<std::int32_t>(bytes.size());
        }
        return 0;
    }
    // The position of the index record.
    std::int32_t IndexPosition() const {
        std::int32_t pos = HeaderSize;
        for (const auto& record : Records)
            pos += static_cast<std::int32_t>(record.second.size());
        return pos;
    }

    THelpBytes Bytes() const {
        THelpIndex index;
        int size = MinIndexSize;
        for (const auto& record : Records)
            size = std::max(size, record.first + 1);
        for (const auto& entry : Entries)
            size = std::max(size, entry.first + 1);
        index.Size = static_cast<std::uint16_t>(size);
        index.Index.assign(static_cast<std::size_t>(size), 0);
        for (auto it = Records.rbegin(); it != Records.rend(); ++it)
            index.Index[static_cast<std::size_t>(it->first)] = PositionOf(it->first);
        for (const auto& [number, pos] : Entries)
            index.Index[static_cast<std::size_t>(number)] = pos;

        TMemoryStream s;
        s.Write("FBHF", 4);
        s.WriteS32(0);
        s.WriteS32(IndexPosition());
        for (const auto& record : Records)
            s.Write(record.second.data(), record.second.size());
        s.Put(&index);
        const auto length = static_cast<std::int32_t>(s.GetSize() - 8);
        s.Seek(4);
        s.WriteS32(length);
        return s.Data();
    }

    std::unique_ptr<THelpFile> File() const {
        return std::make_unique<THelpFile>(std::make_unique<TMemoryStream>(Bytes()));
    }

private:
    static constexpr std::int32_t HeaderSize = 12;

    std::vector<std::pair<int, THelpBytes>> Records;
    std::map<int, std::int32_t> Entries;
    int MinIndexSize = 0;
};

// A help file over any bytes.
inline std::unique_ptr<THelpFile> OpenHelpBytes(const THelpBytes& bytes) {
    return std::make_unique<THelpFile>(std::make_unique<TMemoryStream>(bytes));
}
