#pragma once

#include "helpfile/help_index.h"
#include "helpfile/help_topic.h"

#include <cstdint>
#include <memory>

class TStream;

// A help file on a stream it owns: the signature FBHF, the length, the
// position of the index, then the topic records and the index record. A
// stream without the signature, or whose index cannot be read, gives the
// invalid topic for every number. Only the index stays in memory.
//
// The file never fails: a damaged record is shown as the invalid topic, and
// the stream is reset after every failure so that the next topic can still
// be read. A stream that failed to open is left as it is and never read.
class THelpFile {
public:
    // Registers the help file's types itself (RegisterHelpFile).
    explicit THelpFile(std::unique_ptr<TStream> stream);

    std::unique_ptr<TStream> Stream;
    std::unique_ptr<THelpIndex> Index; // never null
    std::int32_t IndexPos = 12;

    // Topic i read from the file, newly allocated and never null: the invalid
    // topic when the index has no position above 0 for it, or when the record
    // there is not a topic read whole (a read error, another type, a position
    // past the end). A damaged topic is never shown in part.
    std::unique_ptr<THelpTopic> GetTopic(int i);
    // A carriage return and " No help available in this context.", unwrapped.
    static std::unique_ptr<THelpTopic> InvalidTopic();
};

// Registers THelpTopic (10000) and THelpIndex (10001); safe to call again.
// False when another type holds one of the numbers.
bool RegisterHelpFile();
