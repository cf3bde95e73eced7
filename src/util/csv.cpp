#include "util/csv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Byte classes for the scanning loops, so that each byte of plain text costs one lookup.
enum : unsigned char { chData = 0, chComma = 1, chQuote = 2, chLineEnd = 3 };

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> c{};
    c[static_cast<unsigned char>(',')] = chComma;
    c[static_cast<unsigned char>('"')] = chQuote;
    c[static_cast<unsigned char>('\r')] = chLineEnd;
    c[static_cast<unsigned char>('\n')] = chLineEnd;
    return c;
}
constexpr std::array<unsigned char, 256> Classes = MakeClasses();

unsigned char ClassOf(char c) { return Classes[static_cast<unsigned char>(c)]; }

// The first byte from p on that is a quote, a CR or an LF, or also a comma
// when commas count; end when there is none. Sixteen bytes are looked at
// together while there are sixteen, where the processor can.
template <bool Commas> const char* SpecialAt(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i comma = _mm_set1_epi8(',');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, quote),
                                   _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if constexpr (Commas)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, comma));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p != end; ++p) {
        const unsigned char cls = ClassOf(*p);
        if (cls != chData && (Commas || cls != chComma))
            return p;
    }
    return p;
}

} // namespace

TCsvReader::TCsvReader(std::string_view text)
    : Text(text), MaxRecord(std::numeric_limits<std::size_t>::max()) {
    if (Text.starts_with(Bom))
        Pos = Bom.size();
}

TCsvReader::TCsvReader(TSource source, std::size_t maxRecord, std::size_t readSize)
    : MaxRecord(maxRecord), Chunk(std::max<std::size_t>(readSize, 1)), Source(std::move(source)),
      Exhausted(false), AtStart(true) {}

void TCsvReader::Refill() {
    // Text lies at the start of Buffer; what is kept moves there too.
    const std::size_t keep = Text.size() - Pos;
    std::memmove(Buffer.data(), Buffer.data() + Pos, keep);
    Pos = 0;
    if (Buffer.size() < keep + Chunk)
        Buffer.resize(keep + Chunk);
    // A full buffer before the next look: a source that gives a few bytes at a time
    // would otherwise have the same record read again for each of them.
    std::size_t held = keep;
    while (held < Buffer.size() && !Exhausted) {
        const std::size_t n = Source(Buffer.data() + held, Buffer.size() - held);
        held += n;
        Exhausted = n == 0;
    }
    Text = std::string_view(Buffer.data(), held);
}

std::size_t TCsvReader::LineEndAt(std::size_t pos) {
    if (pos >= Text.size()) {
        Starved = !Exhausted;
        return 0;
    }
    if (Text[pos] == '\n')
        return 1;
    if (Text[pos] != '\r')
        return 0;
    if (pos + 1 < Text.size())
        return Text[pos + 1] == '\n' ? 2 : 1;
    Starved = !Exhausted;
    return 1;
}

bool TCsvReader::SkipEmptyLines() {
    // Pos is always at the start of a line here; what is passed over is kept passed.
    for (;;) {
        Starved = false;
        const std::size_t n = LineEndAt(Pos);
        if (Starved) {
            Refill();
            continue;
        }
        if (n == 0)
            return Pos < Text.size();
        Pos += n;
        ++Line;
    }
}

TCsvReader::TResult TCsvReader::Next(TCsvRecord& rec) {
    const TResult result = Next(Viewed);
    if (result == TResult::Record) {
        // The caller's strings are reused, so that they allocate only while fields grow.
        rec.Fields.resize(Viewed.Fields.size());
        for (std::size_t i = 0; i < Viewed.Fields.size(); ++i)
            rec.Fields[i].assign(Viewed.Fields[i]);
        rec.Line = Viewed.Line;
    }
    return result;
}

TCsvReader::TResult TCsvReader::Next(TCsvFields& rec) {
    if (Ended)
        return TResult::End;
    if (AtStart) {
        AtStart = false;
        while (Text.size() < Bom.size() && !Exhausted)
            Refill();
        if (Text.starts_with(Bom))
            Pos = Bom.size();
    }
    if (!SkipEmptyLines())
        return TResult::End;

    std::size_t start = Pos;
    const int startLine = Line;
    std::size_t count = 0;
    TResult result;
    for (;;) {
        Starved = false;
        result = ReadRecord(startLine, count);
        if (!Starved)
            break;
        // Text ran out where it had to look on: at least up to its last byte but one
        // belongs to the record.
        Pos = start;
        Line = startLine;
        if (Text.size() - start - 1 > MaxRecord)
            break;
        Refill();
        start = Pos;
    }
    if (Starved || RecordEnd - start > MaxRecord) {
        Ended = true;
        LastError.Line = startLine;
        LastError.Message = "a record longer than " + std::to_string(MaxRecord) +
                            " bytes; the rest of the text is not read";
        return TResult::Bad;
    }
    if (result == TResult::Record) {
        rec.Fields.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const TSpan& span = Spans[i];
            rec.Fields[i] = {(span.Own ? Unquoted.data() : Text.data()) + span.Start, span.Size};
        }
        rec.Line = startLine;
    }
    return result;
}

TCsvReader::TResult TCsvReader::ReadRecord(int startLine, std::size_t& count) {
    // Each way out after Starved is set is taken at once; the caller reads again. Only
    // the look for a line end (or the end of the text) needs the byte after a field, so
    // a field or a closing quote held last is read again together with what follows.
    count = 0;
    Unquoted.clear();
    for (;;) {
        if (count == Spans.size())
            Spans.emplace_back();
        TSpan& field = Spans[count++];
        if (Pos < Text.size() && Text[Pos] == '"') {
            if (!ReadQuoted(field))
                return Starved ? TResult::Bad
                               : Fail(startLine, "a quoted field that is never closed");
            if (Pos < Text.size() && ClassOf(Text[Pos]) != chComma &&
                ClassOf(Text[Pos]) != chLineEnd)
                return Fail(startLine, "text after a closing quote");
        } else if (!ReadPlain(field)) {
            return Fail(startLine, "a quote inside an unquoted field");
        }
        // Pos is now at a comma, a line end or the end of the text.
        if (Pos < Text.size() && Text[Pos] == ',') {
            ++Pos;
            continue;
        }
        RecordEnd = Pos;
        const std::size_t n = LineEndAt(Pos);
        if (Starved)
            return TResult::Bad;
        if (n != 0) {
            Pos += n;
            ++Line;
        }
        return TResult::Record;
    }
}

bool TCsvReader::ReadPlain(TSpan& field) {
    // Local pointers keep the scan in registers; Pos is written back once.
    const char* const start = Text.data() + Pos;
    const char* const end = Text.data() + Text.size();
    const char* const p = SpecialAt<true>(start, end);
    Pos = static_cast<std::size_t>(p - Text.data());
    if (p != end && *p == '"')
        return false;
    field = {static_cast<std::size_t>(start - Text.data()), static_cast<std::size_t>(p - start),
             false};
    return true;
}

bool TCsvReader::ReadQuoted(TSpan& field) {
    const char* const end = Text.data() + Text.size();
    const char* const first = Text.data() + Pos + 1; // Past the opening quote.
    const char* p = first;
    const char* run = p;
    int lines = 0;
    // A field without doubled quotes is a view of the text; the first doubled quote
    // moves it into Unquoted, where its quotes are made single.
    field = {static_cast<std::size_t>(first - Text.data()), 0, false};
    while ((p = SpecialAt<false>(p, end)) != end) {
        const unsigned char cls = ClassOf(*p);
        if (cls == chQuote) {
            if (p + 1 != end && p[1] == '"') {
                if (!field.Own)
                    field = {Unquoted.size(), 0, true};
                // A doubled quote is one quote of the field; the run goes on after it.
                Unquoted.append(run, p);
                run = p + 1;
                p += 2;
                continue;
            }
            if (field.Own) {
                Unquoted.append(run, p);
                field.Size = Unquoted.size() - field.Start;
            } else {
                field.Size = static_cast<std::size_t>(p - first);
            }
            Pos = static_cast<std::size_t>(p + 1 - Text.data()); // Past the closing quote.
            Line += lines;
            return true;
        }
        // A quoted line break stays in the field but still counts as a line: LF always,
        // CR only when no LF follows it.
        if (cls == chLineEnd && (*p == '\n' || p + 1 == end || p[1] != '\n'))
            ++lines;
        ++p;
    }
    // The field runs on past what a reader on a source holds so far.
    if (!Exhausted) {
        Starved = true;
        return false;
    }
    Pos = Text.size();
    Line += lines;
    return false;
}

TCsvReader::TResult TCsvReader::Fail(int startLine, const char* message) {
    while (Pos < Text.size() && ClassOf(Text[Pos]) != chLineEnd)
        ++Pos;
    RecordEnd = Pos;
    const std::size_t n = LineEndAt(Pos);
    if (Starved)
        return TResult::Bad;
    LastError.Line = startLine;
    LastError.Message = message;
    if (n != 0) {
        Pos += n;
        ++Line;
    }
    return TResult::Bad;
}

void AppendCsvField(std::string& out, std::string_view field) {
    // The scan for a byte that needs quotes stops at the first; the bytes
    // before it need no second look.
    const char* const end = field.data() + field.size();
    const char* const p = SpecialAt<true>(field.data(), end);
    if (p == end && !(out.empty() && field.starts_with(Bom))) {
        out.append(field);
        return;
    }
    out.reserve(out.size() + field.size() + 2);
    out += '"';
    std::size_t start = 0;
    for (std::size_t q = field.find('"'); q != std::string_view::npos; q = field.find('"', start)) {
        // The run up to and including the quote, then the quote once more.
        out.append(field.substr(start, q + 1 - start));
        out += '"';
        start = q + 1;
    }
    out.append(field.substr(start));
    out += '"';
}

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields) {
    if (fields.size() == 1 && fields.front().empty()) {
        out += "\"\"";
    } else {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendCsvField(out, fields[i]);
        }
    }
    out += "\r\n";
}
