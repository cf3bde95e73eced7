#include "util/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// What one call of Next gave: a record (its line and fields) or a bad record (its line
// and message, Fields left empty).
struct TOutcome {
    int Line = 0;
    std::vector<std::string> Fields;
    std::string Error;
    bool operator==(const TOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TOutcome& o) {
    os << o.Line << ":";
    if (!o.Error.empty())
        return os << " bad: " << o.Error;
    for (const auto& f : o.Fields)
        os << " [" << testing::PrintToString(f) << "]";
    return os;
}

TOutcome Rec(int line, std::vector<std::string> fields) { return {line, std::move(fields), {}}; }
TOutcome Bad(int line, std::string message) { return {line, {}, std::move(message)}; }

const std::string QuoteInPlain = "a quote inside an unquoted field";
const std::string AfterQuote = "text after a closing quote";
const std::string Unclosed = "a quoted field that is never closed";

// Every outcome of a reader over a text, up to its end. A reader that never ends fails
// the test rather than hanging it.
std::vector<TOutcome> ReadAll(TCsvReader& reader, std::string_view text) {
    std::vector<TOutcome> out;
    TCsvRecord rec;
    for (std::size_t guard = 0; guard <= text.size() + 1; ++guard) {
        switch (reader.Next(rec)) {
        case TCsvReader::TResult::Record:
            out.push_back(Rec(rec.Line, rec.Fields));
            break;
        case TCsvReader::TResult::Bad:
            out.push_back(Bad(reader.Error().Line, reader.Error().Message));
            break;
        case TCsvReader::TResult::End:
            return out;
        }
    }
    ADD_FAILURE() << "the reader did not end";
    return out;
}

std::vector<TOutcome> ReadAll(std::string_view text) {
    TCsvReader reader(text);
    return ReadAll(reader, text);
}

// A source that hands out a text at most chunk bytes a call.
struct TPieces {
    std::string_view Text;
    std::size_t Chunk;
    std::size_t At = 0;
    std::size_t operator()(char* buf, std::size_t size) {
        const std::size_t n = std::min({size, Chunk, Text.size() - At});
        std::memcpy(buf, Text.data() + At, n);
        At += n;
        return n;
    }
};

// The outcomes of the text read from a source, readSize bytes beyond the record held
// at a time, so that the end of what is held falls in every place of the records.
std::vector<TOutcome> ReadFrom(std::string_view text, std::size_t readSize,
                               std::size_t maxRecord = TCsvReader::MaxRecordSize) {
    TCsvReader reader(TPieces{text, readSize}, maxRecord, readSize);
    return ReadAll(reader, text);
}

// The read sizes the tables are read with: each byte alone, pieces that fall in
// every other place, and all at once.
constexpr std::size_t ReadSizes[] = {1, 2, 3, 5, TCsvReader::ReadSize};

struct TReadCase {
    const char* Name;
    std::string Text;
    std::vector<TOutcome> Expected;
};

// Each case read as a whole text and from a source in pieces, which must agree.
void Check(const std::vector<TReadCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadAll(c.Text), c.Expected);
        for (const std::size_t size : ReadSizes)
            EXPECT_EQ(ReadFrom(c.Text, size), c.Expected) << "read " << size << " at a time";
    }
}

TEST(CsvReaderTest, SplitsFieldsAndUnquotes) {
    Check({
        {"plain", "a,b,c", {Rec(1, {"a", "b", "c"})}},
        {"blanks are data", " a , b ", {Rec(1, {" a ", " b "})}},
        {"quoted", "\"a\",\"b c\"", {Rec(1, {"a", "b c"})}},
        {"quoted comma", "\"a,b\",c", {Rec(1, {"a,b", "c"})}},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"", {Rec(1, {"say \"hi\"", "\""})}},
        {"quoted LF", "\"a\nb\",c\nd", {Rec(1, {"a\nb", "c"}), Rec(3, {"d"})}},
        {"quoted CR LF kept", "\"a\r\nb\"\r\nc", {Rec(1, {"a\r\nb"}), Rec(3, {"c"})}},
        {"quoted lone CR", "\"a\rb\"\nc", {Rec(1, {"a\rb"}), Rec(3, {"c"})}},
        {"quoted empty alone", "\"\"", {Rec(1, {""})}},
        {"quoted empty fields", "\"\",\"\"\n", {Rec(1, {"", ""})}},
        {"bytes as they stand",
         "caf\xC3\xA9,\x01\x7F\xFF,a\0b"s,
         {Rec(1, {"caf\xC3\xA9", "\x01\x7F\xFF", "a\0b"s})}},
    });
}

TEST(CsvReaderTest, EmptyFields) {
    Check({
        {"middle", "a,,b", {Rec(1, {"a", "", "b"})}},
        {"comma alone", ",", {Rec(1, {"", ""})}},
        {"trailing comma", "a,\nb,", {Rec(1, {"a", ""}), Rec(2, {"b", ""})}},
        {"leading comma", ",a", {Rec(1, {"", "a"})}},
        {"commas only", ",,\r\n", {Rec(1, {"", "", ""})}},
        {"blank is a field", " \n", {Rec(1, {" "})}},
    });
}

TEST(CsvReaderTest, LineEndsAndEmptyLines) {
    Check({
        {"LF", "a\nb\n", {Rec(1, {"a"}), Rec(2, {"b"})}},
        {"CR LF", "a\r\nb\r\n", {Rec(1, {"a"}), Rec(2, {"b"})}},
        {"lone CR", "a\rb\r", {Rec(1, {"a"}), Rec(2, {"b"})}},
        {"mixed", "a\r\nb\nc\rd", {Rec(1, {"a"}), Rec(2, {"b"}), Rec(3, {"c"}), Rec(4, {"d"})}},
        {"CR CR LF is two ends", "a\r\r\nb", {Rec(1, {"a"}), Rec(3, {"b"})}},
        {"LF CR is two ends", "a\n\rb", {Rec(1, {"a"}), Rec(3, {"b"})}},
        {"no last line end", "a\nb", {Rec(1, {"a"}), Rec(2, {"b"})}},
        {"quoted last field, no end", "a,\"b\"", {Rec(1, {"a", "b"})}},
        {"empty lines between", "a\n\n\r\n\rb", {Rec(1, {"a"}), Rec(5, {"b"})}},
        {"empty lines first", "\n\r\na", {Rec(3, {"a"})}},
        {"empty lines at the end", "a\r\n\r\n\n", {Rec(1, {"a"})}},
        {"empty text", "", {}},
        {"only line ends", "\r\n\n\r", {}},
    });
}

TEST(CsvReaderTest, ByteOrderMarkOnlyAtTheStart) {
    const std::string bom = "\xEF\xBB\xBF";
    Check({
        {"skipped", bom + "a,b\r\nc", {Rec(1, {"a", "b"}), Rec(2, {"c"})}},
        {"alone", bom, {}},
        {"then an empty line", bom + "\r\na", {Rec(2, {"a"})}},
        {"then a quote", bom + "\"a,b\"", {Rec(1, {"a,b"})}},
        {"only the first", bom + bom + "a", {Rec(1, {bom + "a"})}},
        {"later is data", "a," + bom + "\n" + bom, {Rec(1, {"a", bom}), Rec(2, {bom})}},
        {"cut short is data", "\xEF\xBB,a", {Rec(1, {"\xEF\xBB", "a"})}},
    });
}

TEST(CsvReaderTest, MalformedRecordsAreReportedAndPassedOver) {
    Check({
        {"quote in plain", "ab\"c,d\ne", {Bad(1, QuoteInPlain), Rec(2, {"e"})}},
        {"quote in a later field", "a,b\"\r\nc", {Bad(1, QuoteInPlain), Rec(2, {"c"})}},
        {"blank before a quote", "a, \"b\"\nc", {Bad(1, QuoteInPlain), Rec(2, {"c"})}},
        {"text after quote", "\"a\"b,c\nd", {Bad(1, AfterQuote), Rec(2, {"d"})}},
        {"blank after quote", "\"a\" ,b\rc", {Bad(1, AfterQuote), Rec(2, {"c"})}},
        {"bad on the last line, no end", "a\n\"b\"c", {Rec(1, {"a"}), Bad(2, AfterQuote)}},
        {"unclosed", "a\n\"b,c\nd\n", {Rec(1, {"a"}), Bad(2, Unclosed)}},
        {"unclosed by a doubled quote", "\"a\"\"", {Bad(1, Unclosed)}},
        {"unclosed after a good field", "x,\"", {Bad(1, Unclosed)}},
        {"every bad line in one pass",
         "a\"\nb\n\"c\"d\ne\nf\"\n",
         {Bad(1, QuoteInPlain), Rec(2, {"b"}), Bad(3, AfterQuote), Rec(4, {"e"}),
          Bad(5, QuoteInPlain)}},
        // The record's own line is reported; the lines its quotes span still count, so
        // the next record keeps its true line.
        {"bad after a spanning field", "\"a\nb\nc\"x\nd", {Bad(1, AfterQuote), Rec(4, {"d"})}},
        {"bad after a spanning field, CR LF",
         "ok\r\n\"a\r\nb\"\"\r\n\"x,y\r\nd",
         {Rec(1, {"ok"}), Bad(2, AfterQuote), Rec(5, {"d"})}},
        // Once bad, the rest of the line is passed over as it stands: its quotes open
        // nothing, so the next line is read afresh.
        {"quote in the rest of a bad line",
         "a\"b,\"c\nd\"\ne",
         {Bad(1, QuoteInPlain), Bad(2, QuoteInPlain), Rec(3, {"e"})}},
        {"empty lines after a bad one", "\"a\"b\n\n\nc", {Bad(1, AfterQuote), Rec(4, {"c"})}},
    });
}

TEST(CsvReaderTest, ARecordPastTheLimitOfASourceEndsTheReader) {
    // A limit of 8 bytes, from a record's first byte to its line end.
    const std::string bom = "\xEF\xBB\xBF";
    const std::string tooLong = "a record longer than 8 bytes; the rest of the text is not read";
    const TReadCase cases[] = {
        {"at the limit", "a,bcdefg\nabcdefgh", {Rec(1, {"a", "bcdefg"}), Rec(2, {"abcdefgh"})}},
        {"line ends not counted", "abcdefgh\r\nx\r", {Rec(1, {"abcdefgh"}), Rec(2, {"x"})}},
        {"nor empty lines before", "\n\r\n\n\n\n\nabcdefgh", {Rec(7, {"abcdefgh"})}},
        {"nor the byte order mark", bom + "abcdefgh", {Rec(1, {"abcdefgh"})}},
        {"quotes counted", "\"abcdef\"\n\"abcdefg\"\nz", {Rec(1, {"abcdef"}), Bad(2, tooLong)}},
        {"one past, nothing after read", "ok\nabcdefghi\nz", {Rec(1, {"ok"}), Bad(2, tooLong)}},
        {"one past at the end", "abcdefghi", {Bad(1, tooLong)}},
        {"quoted line breaks counted", "\"a\nb\nc\nd\ne\"\nz", {Bad(1, tooLong)}},
        {"a bad line's rest counted", "a\"bcdefgh\nz", {Bad(1, tooLong)}},
        {"a bad line within it", "a\"bcdefg\nz", {Bad(1, QuoteInPlain), Rec(2, {"z"})}},
        {"an unclosed quote is too long first",
         "ok\n\"abcdefghijk",
         {Rec(1, {"ok"}), Bad(2, tooLong)}},
        {"an unclosed quote within it", "\"abcdefg", {Bad(1, Unclosed)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const std::size_t size : ReadSizes)
            EXPECT_EQ(ReadFrom(c.Text, size, 8), c.Expected) << "read " << size << " at a time";
    }
}

TEST(CsvReaderTest, AnEndlessLineIsReadOnlyUpToTheLimit) {
    // As /dev/zero gives: one line of NUL bytes that never ends.
    std::size_t served = 0;
    TCsvReader reader([&served](char* buf, std::size_t size) {
        std::memset(buf, 0, size);
        served += size;
        return size;
    });
    TCsvRecord rec;
    ASSERT_EQ(reader.Next(rec), TCsvReader::TResult::Bad);
    EXPECT_EQ(reader.Error().Line, 1);
    EXPECT_EQ(reader.Error().Message,
              "a record longer than 65536 bytes; the rest of the text is not read");
    const std::size_t read = served;
    EXPECT_LE(read, TCsvReader::MaxRecordSize + 2 * TCsvReader::ReadSize);
    EXPECT_EQ(reader.Next(rec), TCsvReader::TResult::End);
    EXPECT_EQ(served, read);
}

TEST(CsvReaderTest, OnlyARecordChangesTheCallersRecord) {
    TCsvReader reader("a,b\nc\"\n\"d");
    TCsvRecord rec;
    ASSERT_EQ(reader.Next(rec), TCsvReader::TResult::Record);
    ASSERT_EQ(reader.Next(rec), TCsvReader::TResult::Bad);
    EXPECT_EQ(reader.Error().Line, 2);
    EXPECT_EQ(rec.Line, 1);
    EXPECT_EQ(rec.Fields, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(reader.Next(rec), TCsvReader::TResult::Bad);
    EXPECT_EQ(reader.Error().Line, 3);
    EXPECT_EQ(reader.Error().Message, Unclosed);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(reader.Next(rec), TCsvReader::TResult::End);
    EXPECT_EQ(rec.Fields, (std::vector<std::string>{"a", "b"}));
    // The last error stays until the next bad record.
    EXPECT_EQ(reader.Error().Line, 3);
}

TEST(CsvReaderTest, ARecordReusedAcrossWidthsHoldsOnlyItsOwnFields) {
    TCsvReader reader("a,b,c\nd\ne,f\n");
    TCsvRecord rec;
    std::vector<std::vector<std::string>> seen;
    while (reader.Next(rec) == TCsvReader::TResult::Record)
        seen.push_back(rec.Fields);
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"d"}, {"e", "f"}}));
}

// Fields handed out as views where the end of the first read falls inside them, just
// before them or just after: a view into the buffer, and a field whose doubled quotes
// are undone into the reader's own storage, must read as the strings do.
TEST(CsvReaderTest, ViewsAcrossTheEndOfARead) {
    const struct {
        const char* Name;
        std::string Field; // as written
        std::string Value; // as read
        int Lines;         // the lines the field spans
    } cases[] = {
        {"plain", "plain field", "plain field", 1},
        {"quoted", "\"quoted, plain\"", "quoted, plain", 1},
        {"doubled quotes", "\"say \"\"hi\"\", \"\"\"\"\"", "say \"hi\", \"\"", 1},
        {"doubled quotes and a line end", "\"a\"\"\r\nb\"", "a\"\r\nb", 2},
    };
    constexpr std::size_t Read = TCsvReader::ReadSize;
    for (const auto& c : cases) {
        // The field starts from a little before the end of the first read to past it.
        for (std::size_t at = Read - c.Field.size() - 3; at <= Read + 1; ++at) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(at));
            // Lines of padding before the record, each well within the limit.
            std::string text;
            int lines = 0;
            while (text.size() + 2 + 100 < at) {
                text += std::string(99, 'p') + "\n";
                ++lines;
            }
            text += std::string(at - 2 - text.size() - 1, 'q') + "\n";
            text += "a," + c.Field + ",z\nend\n";
            lines += 2;
            ASSERT_EQ(text.find(c.Field), at);
            TCsvReader reader(TPieces{text, Read});
            TCsvFields rec;
            std::vector<TOutcome> out;
            while (reader.Next(rec) == TCsvReader::TResult::Record)
                out.push_back(Rec(rec.Line, {rec.Fields.begin(), rec.Fields.end()}));
            ASSERT_GE(out.size(), 2u);
            EXPECT_EQ(out[out.size() - 2], Rec(lines, {"a", c.Value, "z"}));
            EXPECT_EQ(out.back(), Rec(lines + c.Lines, {"end"}));
        }
    }
}

TEST(CsvWriterTest, QuotesOnlyWhatNeedsIt) {
    struct TCase {
        std::vector<std::string_view> Fields;
        std::string Text;
    };
    const TCase cases[] = {
        {{"a", "b c", "caf\xC3\xA9"}, "a,b c,caf\xC3\xA9\r\n"},
        {{"a,b"}, "\"a,b\"\r\n"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
        {{"\""}, "\"\"\"\"\r\n"},
        {{"a\r\nb", "c\rd", "e\nf"}, "\"a\r\nb\",\"c\rd\",\"e\nf\"\r\n"},
        {{"", ""}, ",\r\n"},
        {{"a", ""}, "a,\r\n"},
        {{""}, "\"\"\r\n"}, // a bare line end would be an empty line, no record
        {{}, "\r\n"},
        {{" a ", "\"", ""}, " a ,\"\"\"\",\r\n"},
        // A leading mark at the start of the text is quoted, or it would be skipped.
        {{"\xEF\xBB\xBF"
          "a",
          "\xEF\xBB\xBF"},
         "\"\xEF\xBB\xBF"
         "a\",\xEF\xBB\xBF\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Text));
        std::string out;
        AppendCsvRecord(out, c.Fields);
        EXPECT_EQ(out, c.Text);
    }

    // Appended, not replaced; past the start of the text a mark needs no quotes.
    std::string out = "x\r\n";
    AppendCsvRecord(out, {"\xEF\xBB\xBF"});
    AppendCsvField(out, "p\"q");
    EXPECT_EQ(out, "x\r\n\xEF\xBB\xBF\r\n\"p\"\"q\"");
}

TEST(CsvWriterTest, RandomRecordsReadBackEqual) {
    // Pieces that stress quoting, line ends and the byte order mark, with plain text
    // and UTF-8 among them.
    const std::string_view pieces[] = {
        "a",    "Zq", ",",        "\"",           "\r",           "\n",
        "\r\n", " ",  "\xC3\xA9", "\xE2\x82\xAC", "\xEF\xBB\xBF", "\t"};
    std::mt19937 rng(20240601);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    for (int round = 0; round < 300; ++round) {
        std::vector<std::vector<std::string>> records(1 + pick(4));
        for (auto& r : records) {
            r.resize(1 + pick(5));
            for (auto& f : r)
                for (int k = pick(6); k > 0; --k)
                    f += pieces[pick(std::size(pieces))];
        }
        // Every few rounds the text opens with a mark of its own, as exports may.
        std::string text = round % 4 == 0 ? "\xEF\xBB\xBF" : "";
        std::vector<TOutcome> expected;
        int line = 1;
        for (const auto& r : records) {
            const std::vector<std::string_view> views(r.begin(), r.end());
            const std::size_t before = text.size();
            AppendCsvRecord(text, views);
            expected.push_back(Rec(line, r));
            // Each record starts after the line ends of the one before, its quoted ones
            // included.
            const std::string_view written = std::string_view(text).substr(before);
            for (std::size_t i = 0; i < written.size(); ++i)
                if (written[i] == '\n' || (written[i] == '\r' && written[i + 1] != '\n'))
                    ++line;
        }
        SCOPED_TRACE(testing::PrintToString(text));
        ASSERT_EQ(ReadAll(text), expected);
        ASSERT_EQ(ReadFrom(text, 1 + rng() % 7), expected);
    }
}

TEST(CsvWriterTest, ALongFieldWithAQuoteCommaOrLineEndAnywhereReadsBackEqual) {
    // Longer than the sixteen bytes that are looked at together, so that each
    // byte that ends a plain run or a quoted one stands at every place of them.
    const std::string plain = "Acme Tools and Supply, 12 Main St";
    for (const char special : {',', '"', '\r', '\n'})
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            std::string field = plain;
            field.insert(at, 1, special);
            const std::vector<std::string> record = {field, plain.substr(0, at), "x"};
            std::string text;
            AppendCsvRecord(text, {record.begin(), record.end()});
            AppendCsvRecord(text, {plain});
            const int second = special == '\r' || special == '\n' ? 3 : 2;
            SCOPED_TRACE(testing::PrintToString(text));
            const std::vector<TOutcome> expected = {Rec(1, record), Rec(second, {plain})};
            ASSERT_EQ(ReadAll(text), expected);
            ASSERT_EQ(ReadFrom(text, 7), expected);
        }
}

} // namespace
