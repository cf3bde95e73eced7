#pragma once

#include "streams/buf_stream.h"

#include <functional>
#include <string>
#include <utility>

// The stream a new data file is written through: its first failure is
// reported, by default with the stream error message. The stream then stays
// in error, so nothing more is written, and the caller removes the
// half-written file; the program keeps running, with any open list window
// and its unsaved receipts.
class TNewFileStream : public TBufStream {
public:
    // How a failure is told: the stream's error code and its information.
    using TReport = std::function<void(int code, int info)>;

    // A file that cannot be created is reported here: the base constructor
    // cannot reach this class's Error.
    TNewFileStream(const std::string& name, std::uint16_t mode, std::size_t bufSize,
                   TReport report = ShowError)
        : TBufStream(name, mode, bufSize), Report(std::move(report)) {
        if (Status != stOk)
            Report(Status, ErrorInfo);
    }

    // A stream on a file the caller opened, which it now owns.
    TNewFileStream(int handle, std::size_t bufSize, TReport report = ShowError)
        : TBufStream(handle, bufSize), Report(std::move(report)) {
        if (Status != stOk)
            Report(Status, ErrorInfo);
    }

    void Error(int code, int info) override;

    // The stream error message in an error box.
    static void ShowError(int code, int info);

private:
    TReport Report;
};

// The text of the stream error message for a code and its information.
std::string StreamErrorText(int code, int info);
