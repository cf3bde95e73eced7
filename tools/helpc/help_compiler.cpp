#include "helpc/help_compiler.h"

#include "helpc/context_table.h"
#include "helpc/help_message.h"
#include "helpc/help_source.h"
#include "helpfile/help_file.h"
#include "helpfile/help_index.h"
#include "helpfile/help_topic.h"
#include "platform/paths.h"
#include "streams/dos_stream.h"
#include "streams/memory_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace {

// Where a topic was defined: the source's number and the .topic line.
struct TPlace {
    int File = 0;
    int Line = 0;
};

std::unique_ptr<THelpTopic> MakeTopic(const TSourceTopic& source) {
    auto topic = std::make_unique<THelpTopic>();
    for (const TSourceParagraph& para : source.Paragraphs) {
        auto* p = new TParagraph;
        p->Wrap = para.Wrap;
        p->Size = static_cast<std::uint16_t>(para.Text.size());
        p->Text = para.Text;
        topic->AddParagraph(p);
    }
    for (const TSourceRef& r : source.Refs)
        topic->CrossRefs.push_back({static_cast<std::int16_t>(r.Topic), r.Offset, r.Length});
    topic->NumRefs = static_cast<std::int16_t>(topic->CrossRefs.size());
    return topic;
}

// The whole help file, written through the records' own Store so that it
// reads back with the same code. False when a record refused to be stored.
bool BuildImage(const std::vector<const TSourceTopic*>& topics, TMemoryStream& s) {
    THelpIndex index;
    for (const TSourceTopic* t : topics)
        index.Size = std::max<std::uint16_t>(index.Size, static_cast<std::uint16_t>(t->Number + 1));
    index.Index.assign(index.Size, 0);

    s.Write("FBHF", 4);
    s.WriteS32(0); // the length and the index position, once known
    s.WriteS32(0);
    for (const TSourceTopic* t : topics) {
        index.Index[t->Number] = static_cast<std::int32_t>(s.GetPos());
        s.Put(MakeTopic(*t).get());
    }
    const std::int64_t indexPos = s.GetPos();
    s.Put(&index);
    const std::int64_t size = s.GetSize();
    s.Seek(4);
    s.WriteS32(static_cast<std::int32_t>(size - 8));
    s.WriteS32(static_cast<std::int32_t>(indexPos));
    return s.Status == stOk;
}

// Writes bytes to name, replacing a file there only once all of them are
// written; false with nothing changed otherwise.
bool WriteInPlace(const std::string& name, const std::vector<std::uint8_t>& bytes,
                  std::string& why) {
    const std::string temp = name + ".tmp";
    bool written = false;
    {
        TDosStream s(temp, stCreate);
        if (s.Status != stOk) {
            why = std::strerror(s.ErrorInfo);
            return false;
        }
        s.Write(bytes.data(), bytes.size());
        written = s.Status == stOk;
        if (!written)
            why = std::strerror(s.ErrorInfo);
    }
    if (written && !RenameFile(temp, name)) {
        why = std::strerror(errno);
        written = false;
    }
    if (!written)
        DeleteFile(temp);
    return written;
}

// The names of the files a message can be about.
struct TFileNames {
    const std::vector<std::string>& Sources;
    const std::string& Header;
    const std::string& Out;

    // "file:line", or "file" for the file as a whole.
    std::string Where(int file, int line) const {
        const std::string& name = file == THelpMessage::HeaderFile ? Header
                                  : file == THelpMessage::OutputFile
                                      ? Out
                                      : Sources[static_cast<std::size_t>(file)];
        return line > 0 ? name + ":" + std::to_string(line) : name;
    }
};

} // namespace

bool CompileHelp(const std::vector<std::string>& sourceFiles, const std::string& contextsHeader,
                 const std::string& outFile, std::vector<std::string>& errors) {
    const TFileNames names{sourceFiles, contextsHeader, outFile};
    std::vector<THelpMessage> messages;
    TContextTable contexts;
    std::vector<std::vector<TSourceTopic>> parsed(sourceFiles.size());
    // Without the table every name would be refused: the header's own faults say enough.
    if (contexts.Read(contextsHeader, messages)) {
        for (std::size_t i = 0; i < sourceFiles.size(); ++i) {
            const int file = static_cast<int>(i);
            std::string text;
            if (!ReadSourceFile(sourceFiles[i], text)) {
                messages.push_back({file, 0, "cannot read the file"});
                continue;
            }
            THelpSource source(contexts, file, messages);
            source.Parse(text);
            parsed[i] = std::move(source.Topics);
        }
    }

    // Each number once, the first definition kept; the order of the sources
    // is the order of the records.
    std::map<std::uint16_t, TPlace> defined;
    std::vector<const TSourceTopic*> topics;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        for (const TSourceTopic& t : parsed[i]) {
            if (!t.Kept)
                continue;
            const auto [it, added] = defined.emplace(t.Number, TPlace{static_cast<int>(i), t.Line});
            if (added) {
                topics.push_back(&t);
                continue;
            }
            messages.push_back({static_cast<int>(i), t.Line,
                                "topic " + t.Name + " is defined twice (first at " +
                                    names.Where(it->second.File, it->second.Line) + ")"});
        }
    }
    for (std::size_t i = 0; i < parsed.size(); ++i)
        for (const TSourceTopic& t : parsed[i])
            for (const TSourceRef& r : t.Refs)
                if (!defined.count(r.Topic))
                    messages.push_back(
                        {static_cast<int>(i), r.Line,
                         "cross reference to " + r.Name + ", which no topic defines"});

    if (messages.empty()) {
        RegisterHelpFile();
        TMemoryStream image;
        std::string why;
        if (!BuildImage(topics, image))
            messages.push_back({THelpMessage::OutputFile, 0, "a topic does not fit a help file"});
        else if (!WriteInPlace(outFile, image.Data(), why))
            messages.push_back({THelpMessage::OutputFile, 0, "cannot write the help file: " + why});
    }

    // The header first, then each source by its lines; a stable sort keeps
    // the messages of one line in the order they were found.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const THelpMessage& a, const THelpMessage& b) {
                         return a.File != b.File ? a.File < b.File : a.Line < b.Line;
                     });
    for (const THelpMessage& m : messages)
        errors.push_back(names.Where(m.File, m.Line) + ": " + m.Text);
    return messages.empty();
}
