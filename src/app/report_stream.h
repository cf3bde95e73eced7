#pragma once

#include "tv/objects/buf_stream.h"

#include <string>

// The stream a new data file is written through: its first failure shows
// the stream error message. The stream then stays in error, so nothing
// more is written, and the caller removes the half-written file; the
// program keeps running, with any open list window and its unsaved
// receipts.
class TReportStream : public TBufStream {
public:
    // A file that cannot be created is reported here: the base constructor
    // cannot reach this class's Error.
    TReportStream(const std::string& name, std::uint16_t mode, std::size_t bufSize)
        : TBufStream(name, mode, bufSize) {
        if (Status != stOk)
            Report(Status, ErrorInfo);
    }

    void Error(int code, int info) override;

private:
    static void Report(int code, int info);
};

// The text of the stream error message for a code and its information.
std::string StreamErrorText(int code, int info);
