#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One record of a CSV text: its fields, unquoted, and the line it starts on (1 for the
// first line of the text).
struct TCsvRecord {
    int Line = 0;
    std::vector<std::string> Fields;
};

// Reads a CSV text (RFC 4180) record by record. Fields are separated by commas; a
// field that begins with a double quote is quoted and runs to the next lone quote, and
// "" inside it is one quote; commas, CR and LF inside quotes are the field's own.
// Records end at CR LF, LF, a lone CR (as old Mac files end their lines) or the end of
// the text; a quoted line break is kept as it stands in the text (CR LF stays CR LF). A
// UTF-8 byte order mark at the very start is skipped. Empty lines (nothing between two
// line ends, anywhere, also at the end) are no records. The bytes of fields are passed
// on as they stand (no decoding; the caller checks UTF-8); blanks are data, so a blank
// before an opening quote makes the field unquoted.
//
// Lines are counted the same way everywhere, inside quotes too: CR LF, LF and a lone CR
// each end one line.
//
// A malformed record is reported, not guessed at: a quote inside an unquoted field, a
// character other than a comma or a line end after a closing quote, or a quoted field
// that is never closed. Next then returns Bad with Error() set to the line of the
// record and a message; the reader goes on with the line after the bad record's line
// end (for an unclosed quote: there is none, the text ends), so that a caller can report
// every bad record of a file in one pass. That line end is the first one after the
// fault, taken as it stands: quotes in the rest of the bad line open nothing.
class TCsvReader {
public:
    explicit TCsvReader(std::string_view text);

    enum class TResult { Record, Bad, End };
    // The next record into rec (Record), a malformed record (Bad: see Error), or the
    // end of the text (End, and End again on every later call). Only a Record changes
    // rec; its field strings are reused from call to call, so that a caller that keeps
    // one record for the whole text allocates only while fields grow.
    TResult Next(TCsvRecord& rec);

    struct TError {
        int Line = 0;
        std::string Message; // English, lower case start, no final period:
                             // "a quote inside an unquoted field",
                             // "text after a closing quote",
                             // "a quoted field that is never closed"
    };
    // The last malformed record; it stays as it is across later good records.
    const TError& Error() const { return LastError; }

private:
    // The length of the line end at Pos (2 for CR LF, 1 for LF or a lone CR), or 0.
    std::size_t LineEndAt(std::size_t pos) const;
    // Reads an unquoted field from Pos up to the next comma, line end or the end.
    bool ReadPlain(std::string& field);
    // Reads a quoted field from its opening quote up to the byte after its closing one.
    bool ReadQuoted(std::string& field);
    // Records the fault of the record that starts on startLine and passes over the
    // rest of its line.
    TResult Fail(int startLine, const char* message);

    std::string_view Text;
    std::size_t Pos = 0;
    int Line = 1;
    // The fields being read; swapped with the caller's once the record is whole.
    std::vector<std::string> Fields;
    TError LastError;
};

// Appends one field to out, in quotes (with each quote doubled) when it holds a comma,
// a quote, a CR or an LF, and as it stands otherwise. A field that begins with a UTF-8
// byte order mark is quoted too when out is empty, so that the mark is not taken for
// the text's own.
void AppendCsvField(std::string& out, std::string_view field);
// Appends a record: its fields separated by commas, then CR LF. A record of one empty
// field is written "" (a bare line end would read back as no record); a record of no
// fields is a bare line end, which reads back as nothing.
void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields);
