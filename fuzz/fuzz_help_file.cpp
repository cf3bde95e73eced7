// Opens arbitrary bytes as a help file and reads its topics the way the help
// viewer does: every topic the index names (up to a bound), topic 0 and numbers
// beyond the index, each cut into lines at the widths a window takes and with
// every cross reference located. Reading must never crash, hang or leak, every
// request must give a topic, and the stream must stay usable.

#include "helpfile/help_file.h"
#include "helpfile/help_topic.h"
#include "streams/memory_stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Bounds that keep one input fast: each topic is read and walked in full
// several times over.
constexpr int MaxTopics = 32;
constexpr int MaxLines = 512;
constexpr int MaxCrossRefs = 64;
constexpr int Widths[] = {1, 10, 46, 78};

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void Walk(THelpTopic& topic) {
    for (int width : Widths) {
        topic.SetWidth(width);
        const int count = topic.NumLines();
        Check(count >= 0);
        // Lines in order, as drawing asks for them, then again each on its own
        // from the start: both ways must cut the same lines.
        std::vector<std::string> lines;
        const int asked = std::min(count + 1, MaxLines);
        for (int n = 1; n <= asked; ++n) {
            lines.push_back(topic.GetLine(n));
            Check(lines.back().size() <= 255);
        }
        if (asked > count)
            Check(lines.back().empty());
        for (int n = std::min(asked, 16); n >= 1; --n)
            Check(topic.GetLine(n) == lines[static_cast<std::size_t>(n - 1)]);

        const int refs = topic.GetNumCrossRefs();
        for (int i = 1; i <= std::min(refs, MaxCrossRefs); ++i) {
            TPoint loc;
            std::uint8_t length = 0;
            std::int16_t ref = 0;
            topic.GetCrossRef(i, loc, length, ref);
            Check(loc.Y >= 0 && loc.Y <= count);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    THelpFile file(std::make_unique<TMemoryStream>(data, size));
    Check(file.Index != nullptr && file.Stream->Status == stOk);

    // Topic 0, the numbers just past the index and 65535, then the index's own
    // numbers; a position already read is not read again.
    std::vector<int> numbers = {0, file.Index->Size, file.Index->Size + 1, 65535};
    std::set<std::int32_t> seen;
    for (int i = 0; i < file.Index->Size && static_cast<int>(seen.size()) < MaxTopics; ++i)
        if (seen.insert(file.Index->Position(i)).second)
            numbers.push_back(i);

    for (int n : numbers) {
        std::unique_ptr<THelpTopic> topic = file.GetTopic(n);
        Check(topic != nullptr);
        Check(file.Stream->Status == stOk);
        Walk(*topic);
    }
    return 0;
}
