/*
 * Opens a help file and reads its topics on demand. The constructor checks the signature and loads
 * the index; GetTopic then takes a position from the index, seeks to it and builds the topic from
 * the stream.
 */
#include "helpfile/help_file.h"

#include "streams/registry.h"
#include "streams/stream.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr std::uint8_t Signature[4] = {0x46, 0x42, 0x48, 0x46}; // "FBHF"

// What GetTopic shows for a number without a readable topic.
constexpr std::string_view NoHelpText = "\r No help available in this context.";

} // namespace

THelpFile::THelpFile(std::unique_ptr<TStream> stream)
    : Stream(std::move(stream)), Index(std::make_unique<THelpIndex>()) {
    // Comes before the first Get, which needs the types registered to build the index.
    RegisterHelpFile();
    if (!Stream || Stream->Status != stOk)
        return;
    TStream& s = *Stream;
    s.Seek(0);
    std::uint8_t head[4] = {};
    // A stream of four bytes or fewer is not read; head then stays zero and the signature does not
    // match.
    if (s.GetSize() > 4)
        s.Read(head, sizeof head);
    if (s.Status == stOk && std::memcmp(head, Signature, sizeof head) == 0) {
        // Skips the signature and the length, four bytes each.
        s.Seek(8);
        const std::int32_t pos = s.ReadS32();
        if (s.Status == stOk) {
            IndexPos = pos;
            s.Seek(pos);
            if (auto index = OwnedAs<THelpIndex>(s.Get()); index && s.Status == stOk)
                Index = std::move(index);
        }
    }
    // A damaged header or index leaves the empty index: every number shows the
    // invalid topic, and the stream stays usable.
    if (s.Status != stOk)
        s.Reset();
}

std::unique_ptr<THelpTopic> THelpFile::GetTopic(int i) {
    const std::int32_t pos = Index->Position(i);
    if (pos <= 0 || !Stream || Stream->Status == stInitError)
        return InvalidTopic();
    TStream& s = *Stream;
    if (s.Status != stOk)
        s.Reset();
    s.Seek(pos);
    std::unique_ptr<THelpTopic> topic = OwnedAs<THelpTopic>(s.Get());
    // Get can return an object although the stream failed on the way, so both are checked.
    if (s.Status != stOk || !topic) {
        s.Reset();
        return InvalidTopic();
    }
    return topic;
}

std::unique_ptr<THelpTopic> THelpFile::InvalidTopic() {
    auto topic = std::make_unique<THelpTopic>();
    auto* p = new TParagraph;
    p->Wrap = false;
    // Must match the text, because AddParagraph resizes Text to Size.
    p->Size = static_cast<std::uint16_t>(NoHelpText.size());
    p->Text = NoHelpText;
    topic->AddParagraph(p);
    return topic;
}

bool RegisterHelpFile() {
    // Both types are registered before the results are combined, so a failure of the first does
    // not skip the second.
    const bool topic = RegisterTypeOnce(RHelpTopic);
    const bool index = RegisterTypeOnce(RHelpIndex);
    return topic && index;
}
