#pragma once

#include "tv/objects/buf_stream.h"

#include <string>

// The stream a new data file is written through: any failure shows the
// stream error message and ends the program with exit code 1, because a half
// written file must not be taken for a good one.
class TReportStream : public TBufStream {
public:
    // A file that cannot be created is reported here: the base constructor
    // cannot reach this class's Error.
    TReportStream(const std::string& name, std::uint16_t mode, std::size_t bufSize)
        : TBufStream(name, mode, bufSize) {
        if (Status != stOk)
            Error(Status, ErrorInfo);
    }

    void Error(int code, int info) override;
};

// The text of the stream error message for a code and its information.
std::string StreamErrorText(int code, int info);

// Ends the program after a fatal stream error; tests replace it.
extern void (*StreamErrorExit)(int code);
