/*
 * Hands a stream failure to the base class, then shows it in an error box, with its code and
 * information each right-aligned in five places.
 */
#include "app/report_stream.h"

#include "tv/dialogs/message_box.h"
#include "tv/objects/decimal.h"

#include <cstdlib>

namespace {

std::string RightAligned(int value, std::size_t width) {
    std::string s = std::to_string(value);
    // Only short numbers are padded: -12 in five places becomes "  -12", while 123456 stays whole.
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

[[noreturn]] void ExitProgram(int code) { std::exit(code); }

} // namespace

void (*StreamErrorExit)(int code) = ExitProgram;

std::string StreamErrorText(int code, int info) {
    return "\x03Stream error: " + RightAligned(code, 5) + " (" + RightAligned(info, 5) + ")";
}

void TReportStream::Error(int code, int info) {
    TBufStream::Error(code, info);
    MessageBox(StreamErrorText(code, info), mfError | mfOKButton);
    // The terminal is restored by the driver's exit handler.
    StreamErrorExit(1);
}
