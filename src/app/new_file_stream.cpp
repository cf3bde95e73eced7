/*
 * Passes on a stream's first failure and words it as a message with both numbers padded to five
 * places.
 */
#include "app/new_file_stream.h"

#include "ui/dialogs/message_box.h"
#include "util/decimal.h"

namespace {

std::string RightAligned(int value, std::size_t width) {
    std::string s = std::to_string(value);
    // The test keeps the unsigned subtraction from wrapping: 42 gets three blanks, 123456 stays
    // whole.
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

} // namespace

std::string StreamErrorText(int code, int info) {
    return "\x03Stream error: " + RightAligned(code, 5) + " (" + RightAligned(info, 5) + ")";
}

void TNewFileStream::Error(int code, int info) {
    // One failure, one message: the stream refuses everything after the first.
    const bool first = Status == stOk;
    // This call sets Status, so first is read before it.
    TBufStream::Error(code, info);
    if (first)
        Report(code, info);
}

void TNewFileStream::ShowError(int code, int info) {
    MessageBox(StreamErrorText(code, info), mfError | mfOKButton);
}
