#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One record of a CSV text: its fields, unquoted, and the line it starts on (1 for the
// first line of the text).
struct TCsvRecord {
    int Line = 0;
    std::vector<std::string> Fields;
};

// The same with its fields as views: into the text, or for a field whose doubled quotes
// are made single, into the reader's own storage. They stay valid until the reader's
// next call of Next, and for a reader on a text, as long as the text for those into it.
struct TCsvFields {
    int Line = 0;
    std::vector<std::string_view> Fields;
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
//
// A reader on a source reads the text piece by piece, so that memory holds one record
// and not the whole text. A record longer than its limit (counted from its first byte
// to its line end, a bad record's rest of the line included) is bad, and as neither its
// end nor the lines after it can be told without reading on as far as it runs, the
// reader then ends: the next call gives End.
class TCsvReader {
public:
    // Reads up to size bytes of the text into buf and returns how many; 0 at the end
    // of the text. A source that fails keeps its reason and returns 0.
    using TSource = std::function<std::size_t(char* buf, std::size_t size)>;
    // The longest record a source's reader takes unless told otherwise.
    static constexpr std::size_t MaxRecordSize = 64 * 1024;
    // What it reads at a time, beyond what it holds of a record.
    static constexpr std::size_t ReadSize = 64 * 1024;

    explicit TCsvReader(std::string_view text);
    TCsvReader(TSource source, std::size_t maxRecord = MaxRecordSize,
               std::size_t readSize = ReadSize);

    enum class TResult { Record, Bad, End };
    // The next record into rec (Record), a malformed record (Bad: see Error), or the
    // end of the text (End, and End again on every later call). Only a Record changes
    // rec; its field strings are reused from call to call, so that a caller that keeps
    // one record for the whole text allocates only while fields grow.
    TResult Next(TCsvRecord& rec);
    // The same with views, so that a field is copied only where its quotes are undone.
    TResult Next(TCsvFields& rec);

    struct TError {
        int Line = 0;
        std::string Message; // English, lower case start, no final period:
                             // "a quote inside an unquoted field",
                             // "text after a closing quote",
                             // "a quoted field that is never closed",
                             // "a record longer than 65536 bytes; the rest of the
                             // text is not read" (with the limit in bytes)
    };
    // The last malformed record; it stays as it is across later good records.
    const TError& Error() const { return LastError; }

private:
    // A reader on a source that reaches the end of what it holds before it can tell
    // what comes next sets Starved and gives up the record, which is read again from
    // its start once more of the text is in.

    // The length of the line end at Pos (2 for CR LF, 1 for LF or a lone CR), or 0.
    std::size_t LineEndAt(std::size_t pos);
    // Passes over empty lines, reading on as needed; false at the end of the text.
    bool SkipEmptyLines();
    // Reads the record at Pos into Spans (count of them in count).
    TResult ReadRecord(int startLine, std::size_t& count);
    // Where a field of the record being read lies: in Text, or in Unquoted when Own.
    struct TSpan {
        std::size_t Start = 0;
        std::size_t Size = 0;
        bool Own = false;
    };
    // Reads an unquoted field from Pos up to the next comma, line end or the end.
    bool ReadPlain(TSpan& field);
    // Reads a quoted field from its opening quote up to the byte after its closing one.
    bool ReadQuoted(TSpan& field);
    // Records the fault of the record that starts on startLine and passes over the
    // rest of its line.
    TResult Fail(int startLine, const char* message);
    // Keeps the text from Pos on and reads as much more as the buffer takes.
    void Refill();

    std::string_view Text; // what is held of the text: all of it, or the buffer's
    std::size_t Pos = 0;
    int Line = 1;
    std::size_t MaxRecord;
    std::size_t Chunk = ReadSize;
    TSource Source;
    std::string Buffer;
    bool Exhausted = true; // Text holds the rest of the text
    bool Starved = false;
    bool AtStart = false;      // the byte order mark is yet to be looked for
    bool Ended = false;        // after a record too long to read past
    std::size_t RecordEnd = 0; // where the last record read ends, before its line end
    // The fields being read, and the text of those whose doubled quotes are undone. The
    // views are made once the record is whole, as a refill moves the text.
    std::vector<TSpan> Spans;
    std::string Unquoted;
    TCsvFields Viewed; // what the views of a record copied into strings are read into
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
