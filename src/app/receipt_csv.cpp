#include "app/receipt_csv.h"

#include "database/data_collection.h"
#include "database/form.h"
#include "database/record_rows.h"
#include "fields/date_input_line.h"
#include "fields/text_taker.h"
#include "platform/cp437.h"
#include "platform/text_words.h"
#include "streams/memory.h"
#include "ui/controls/radio_buttons.h"
#include "ui/core/draw_buffer.h"
#include "util/csv.h"
#include "util/fiscal_calendar.h"
#include "util/money.h"
#include "util/str_util.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct TColumn {
    std::string_view Name;
    std::size_t Offset;
};

constexpr std::array<TColumn, 7> Columns{{
    {"date", offsetof(TDataRec, RcptDate)},
    {"account", offsetof(TDataRec, Acct)},
    {"name", offsetof(TDataRec, Name)},
    {"amount", offsetof(TDataRec, RcptAmnt)},
    {"address", offsetof(TDataRec, RcptAddr)},
    {"category", offsetof(TDataRec, RcptType)},
    {"payment", offsetof(TDataRec, PaidBy)},
}};

// Appends a stored amount without its separators, with two decimals; a text
// that is no amount stays as it is.
void AppendPlainAmount(std::string& out, std::string_view stored) {
    const std::optional<TMoney> m = ReadAmount(stored);
    if (m)
        out += m->Text().View();
    else
        AppendCsvField(out, Cp437ToUtf8(stored));
}

// Whether a text without separators is its own money text: an optional
// minus, a whole part without leading zeros, a point and two decimals, and
// not -0.00 (the money text of zero has no sign).
bool IsMoneyText(std::string_view t) {
    const bool minus = t.starts_with('-');
    if (minus)
        t.remove_prefix(1);
    if (t.size() < 4 || t[t.size() - 3] != '.' || !IsDigit(t[t.size() - 2]) || !IsDigit(t.back()))
        return false;
    const std::string_view whole = t.substr(0, t.size() - 3);
    if (!std::all_of(whole.begin(), whole.end(), IsDigit) ||
        (whole.size() > 1 && whole.front() == '0'))
        return false;
    return !minus || t.find_first_not_of("0.") != std::string_view::npos;
}

std::string PlainDate(std::string_view stored) {
    std::string date = Cp437ToUtf8(stored);
    std::replace(date.begin(), date.end(), '/', '-');
    return date;
}

std::string_view WithoutLeadingBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

// Appends a stored text as a CSV field in UTF-8, a date's slashes as
// hyphens, in quotes when it needs them.
void AppendTextField(std::string& out, std::string_view stored, bool date) {
    std::string field = Cp437ToUtf8(stored);
    if (date)
        std::replace(field.begin(), field.end(), '/', '-');
    AppendCsvField(out, field);
}

// How a stored text goes into CSV: as it is, in quotes (it holds a comma
// but no quote), or through the full conversion (any other byte than
// printable ASCII, or a quote, which is doubled).
enum class TTextKind { Bare, Quoted, Other };

// What the bytes looked at so far hold: another byte than plain ones
// (any but printable ASCII, or a quote), and a comma.
struct TTextBytes {
    bool Other = false;
    bool Comma = false;

    void Word(std::uint64_t w) {
        Other |= !IsPrintableAsciiWord(w) || BytesOf(w, '"') != 0;
        Comma |= BytesOf(w, ',') != 0;
    }
#if defined(__SSE2__)
    void Sixteen(const char* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // As signed bytes, printable ASCII is above 0x1F and below 0x7F.
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)),
                                                _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
        const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
        Other |= _mm_movemask_epi8(_mm_andnot_si128(quote, printable)) != 0xFFFF;
        Comma |= _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(','))) != 0;
    }
#endif
};

// Looked at in sixteens or words, the last overlapping the one before.
TTextKind KindOf(std::string_view s) {
    TTextBytes bytes;
#if defined(__SSE2__)
    if (s.size() >= 16) {
        for (std::size_t at = 0; at + 16 < s.size(); at += 16)
            bytes.Sixteen(s.data() + at);
        bytes.Sixteen(s.data() + s.size() - 16);
    } else
#endif
        EachWord(s, 'a', [&bytes](std::uint64_t w) {
            bytes.Word(w);
            return true;
        });
    if (bytes.Other)
        return TTextKind::Other;
    return bytes.Comma ? TTextKind::Quoted : TTextKind::Bare;
}

// The output of the export, a piece at a time: a row is written straight
// into the piece, which is handed on once it passes its size.
class TCsvOutput {
public:
    TCsvOutput(const std::function<bool(std::string_view)>& write, std::size_t maxRow)
        : Write(write), Buffer(new char[Piece + maxRow]), End(Buffer.get()) {}

    // Room for a row of at most maxRow bytes at the returned place; nullptr
    // when a piece could not be written.
    char* Room() {
        if (static_cast<std::size_t>(End - Buffer.get()) >= Piece && !Flush())
            return nullptr;
        return End;
    }
    void Wrote(char* end) { End = end; }
    bool Flush() {
        const std::string_view piece(Buffer.get(), static_cast<std::size_t>(End - Buffer.get()));
        End = Buffer.get();
        return piece.empty() || Write(piece);
    }

private:
    // A piece is written once it passes this; a line is far shorter.
    static constexpr std::size_t Piece = 60 * 1024;
    const std::function<bool(std::string_view)>& Write;
    std::unique_ptr<char[]> Buffer;
    char* End;
};

// Writes a field that is not plain, through the full conversion.
template <typename TAppend> char* PutConverted(char* out, std::string& scratch, TAppend append) {
    // A byte before the field, so that it is not taken for the start of a text.
    scratch.assign(1, ',');
    append(scratch);
    std::memcpy(out, scratch.data() + 1, scratch.size() - 1);
    return out + scratch.size() - 1;
}

template <bool Date> char* PutText(char* out, std::string_view stored, std::string& scratch) {
    const TTextKind kind = KindOf(stored);
    if (kind == TTextKind::Other)
        return PutConverted(out, scratch,
                            [&](std::string& s) { AppendTextField(s, stored, Date); });
    const bool quoted = kind == TTextKind::Quoted;
    char* const start = out + (quoted ? 1 : 0);
    std::memcpy(start, stored.data(), stored.size());
    char* end = start + stored.size();
    if constexpr (Date)
        std::replace(start, end, '/', '-');
    if (quoted) {
        *out = '"';
        *end++ = '"';
    }
    return end;
}

// An amount as the form stores it is already its money text once its
// commas are gone, and is not read again.
char* PutAmount(char* out, std::string_view stored, std::string& scratch) {
    char* end = out;
    for (const char c : stored)
        if (c != ',')
            *end++ = c;
    if (IsMoneyText({out, static_cast<std::size_t>(end - out)}))
        return end;
    return PutConverted(out, scratch, [&](std::string& s) { AppendPlainAmount(s, stored); });
}

// The CSV fields of the texts the buttons of the form's field at offset show.
std::vector<std::string> ChoiceFields(TForm& form, std::size_t offset) {
    std::vector<std::string> fields;
    if (auto* buttons = dynamic_cast<TRadioButtons*>(ControlAt(form, offset)))
        for (const std::string& s : buttons->Strings) {
            fields.emplace_back();
            AppendCsvField(fields.back(), Cp437ToUtf8(CStrText(s)));
        }
    return fields;
}

char* PutChoice(char* out, const std::vector<std::string>& fields, std::uint16_t value) {
    if (value < fields.size()) {
        const std::string& f = fields[value];
        std::memcpy(out, f.data(), f.size());
        return out + f.size();
    }
    const std::string number = std::to_string(value);
    std::memcpy(out, number.data(), number.size());
    return out + number.size();
}

std::size_t LongestOf(const std::vector<std::string>& fields) {
    std::size_t longest = 5; // a choice the form lacks, as a number
    for (const std::string& f : fields)
        longest = std::max(longest, f.size());
    return longest;
}

} // namespace

bool WriteReceiptsCsv(const TDataCollection& collection, TForm& form,
                      const std::function<bool(std::string_view)>& write) {
    const std::vector<std::string> categories = ChoiceFields(form, offsetof(TDataRec, RcptType));
    const std::vector<std::string> payments = ChoiceFields(form, offsetof(TDataRec, PaidBy));
    // A character of a text is at most three bytes of UTF-8, a quote in it
    // two; a field in quotes has two more.
    constexpr std::size_t TextBytes =
        3 * (DateWidth + AcctWidth + NameWidth + AmntWidth + AddrWidth) + 2 * 5;
    const std::size_t maxRow = TextBytes + LongestOf(categories) + LongestOf(payments) + 8;
    TCsvOutput out(write, std::max(maxRow, CsvColumns.size() + 2));
    char* p = out.Room();
    std::memcpy(p, CsvColumns.data(), CsvColumns.size());
    p += CsvColumns.size();
    *p++ = '\r';
    *p++ = '\n';
    out.Wrote(p);
    std::string scratch;
    for (int i = 0; i < collection.Count; ++i) {
        const auto& r = *static_cast<const TDataRec*>(collection.Items[i]);
        p = out.Room();
        if (!p)
            return false;
        p = PutText<true>(p, FieldText(r.RcptDate), scratch);
        *p++ = ',';
        p = PutText<false>(p, WithoutLeadingBlanks(FieldText(r.Acct)), scratch);
        *p++ = ',';
        p = PutText<false>(p, FieldText(r.Name), scratch);
        *p++ = ',';
        p = PutAmount(p, FieldText(r.RcptAmnt), scratch);
        *p++ = ',';
        p = PutText<false>(p, FieldText(r.RcptAddr), scratch);
        *p++ = ',';
        p = PutChoice(p, categories, r.GetRcptType());
        *p++ = ',';
        p = PutChoice(p, payments, r.GetPaidBy());
        *p++ = '\r';
        *p++ = '\n';
        out.Wrote(p);
    }
    return out.Flush();
}

namespace {

// The characters of a value a message quotes; a longer value is cut there,
// so that a field of megabytes is no message of megabytes.
constexpr int MaxShown = 40;

// A value as a message shows it: in quotes, with line breaks, other control
// characters and bytes that are no UTF-8 written as escapes, so that one
// refused row stays one line; after MaxShown characters, "..." follows the
// closing quote instead of the rest.
std::string Shown(std::string_view value) {
    std::string out = "\"";
    int shown = 0;
    for (std::size_t i = 0; i < value.size(); ++shown) {
        if (shown == MaxShown)
            return out + "\"...";
        const std::size_t start = i;
        char32_t u = 0;
        const bool ok = DecodeUtf8(value, i, u);
        if (ok && u >= 32 && u != 127 && u != '"' && u != '\\') {
            out.append(value.substr(start, i - start));
            continue;
        }
        const auto b = static_cast<unsigned char>(value[start]);
        char escape[8];
        if (b == '"' || b == '\\')
            std::snprintf(escape, sizeof escape, "\\%c", b);
        else if (b == '\n')
            std::snprintf(escape, sizeof escape, "\\n");
        else if (b == '\r')
            std::snprintf(escape, sizeof escape, "\\r");
        else
            std::snprintf(escape, sizeof escape, "\\x%02X", b);
        out += escape;
        i = start + 1;
    }
    return out + "\"";
}

// The first and last day of a fiscal year, as 1992-07-01 and 1993-06-30.
std::string FiscalYearText(std::uint16_t year, std::uint16_t month) {
    const TFiscalCalendar calendar(year, month);
    return PlainDate(calendar.FirstDay()) + " to " + PlainDate(calendar.MonthEnd.back());
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

class TRowReader {
public:
    using TRefuse = std::function<void(const std::string&)>;

    TRowReader(std::string_view csvName, TForm& form, TCsvReceipts& result, const TRefuse& refuse,
               std::size_t maxRows)
        : CsvName(csvName), Form(form), Result(result), RefuseLine(refuse), MaxRows(maxRows) {}

    // Takes the first line's names; false when they are not the columns.
    bool Header(const TCsvFields& rec) {
        std::string why;
        Order.clear();
        Fields.clear();
        for (const std::string_view field : rec.Fields) {
            const std::string_view name = Trimmed(field);
            const auto column = std::find_if(Columns.begin(), Columns.end(), [&](const TColumn& c) {
                return EqualIgnoringCase(c.Name, name);
            });
            if (column == Columns.end()) {
                why = "the first line names no column " + Shown(field);
                break;
            }
            if (std::find(Order.begin(), Order.end(), &*column) != Order.end()) {
                why = "the first line names the column " + std::string(column->Name) + " twice";
                break;
            }
            Order.push_back(&*column);
            Fields.push_back(FieldOf(*column));
        }
        for (const TColumn& c : Columns)
            if (why.empty() && std::find(Order.begin(), Order.end(), &c) == Order.end())
                why = "the first line does not name the column " + std::string(c.Name);
        if (!why.empty()) {
            Refuse(rec.Line, why + " (the columns are " + std::string(CsvColumns) + ")");
            return false;
        }
        return true;
    }

    void Row(const TCsvFields& rec) {
        if (rec.Fields.size() != Order.size()) {
            Refuse(rec.Line, std::to_string(rec.Fields.size()) +
                                 " fields where the first line names " +
                                 std::to_string(Order.size()));
            return;
        }
        // A row that may be kept is read in its place in Rows, and given
        // back when it is refused; any other into a record of its own.
        const bool kept = Result.Refused == 0 && Result.Rows.size() < MaxRows;
        TDataRec scratch;
        TDataRec& r = kept ? Result.Rows.emplace_back() : (scratch = TDataRec{});
        auto* bytes = reinterpret_cast<std::uint8_t*>(&r);
        std::string message;
        for (std::size_t i = 0; i < Order.size(); ++i) {
            const TField& field = Fields[i];
            // One string for the reasons of all fields, so that a field taken
            // costs no allocation. No reason given: the form has no such field.
            std::string& why = Why;
            why.clear();
            if (field.Control && field.Taker.TakeText(rec.Fields[i], bytes + Order[i]->Offset, why))
                continue;
            if (why.empty())
                why = "the receipt form has no such field";
            why += field.Hint;
            message += (message.empty() ? "" : "; ") + std::string(Order[i]->Name) + " " +
                       Shown(rec.Fields[i]) + ": " + why;
        }
        if (!message.empty()) {
            if (kept)
                Result.Rows.pop_back();
            Refuse(rec.Line, message);
        } else if (Result.Refused == 0) {
            ++Result.Count;
        }
    }

    void Refuse(int line, const std::string& why) {
        Report(std::string(CsvName) + ":" + std::to_string(line) + ": " + why);
    }
    // A refusal of the whole file, which no line shows.
    void RefuseFile(const std::string& why) { Report(std::string(CsvName) + ": " + why); }

private:
    // The form's field of a column, found once for all the rows.
    struct TField {
        TView* Control = nullptr;
        TFieldTaker Taker;
        std::string Hint; // after the reason a value is refused
    };

    TField FieldOf(const TColumn& column) {
        TField field;
        field.Control = ControlAt(Form, column.Offset);
        field.Taker = TakerOf(field.Control);
        if (auto* date = dynamic_cast<TDateInputLine*>(field.Control))
            field.Hint = " " + FiscalYearText(date->FYear, date->FMnth) +
                         " (write it as 1992-07-15 or 07/15/1992)";
        return field;
    }

    void Report(const std::string& message) {
        ++Result.Refused;
        RefuseLine(message);
    }

    std::string_view CsvName;
    TForm& Form;
    TCsvReceipts& Result;
    const TRefuse& RefuseLine;
    std::size_t MaxRows;
    std::vector<const TColumn*> Order; // the columns as the first line names them
    std::vector<TField> Fields;        // the form's field of each
    std::string Why;                   // why a field refuses its value
};

} // namespace

TCsvReceipts ReadReceiptsCsv(std::string_view csv, std::string_view csvName, TForm& form) {
    TCsvReader reader(csv);
    std::vector<std::string> errors;
    TCsvReceipts result = ReadReceiptsCsv(
        reader, csvName, form, [&errors](const std::string& e) { errors.push_back(e); },
        std::numeric_limits<std::size_t>::max());
    result.Errors = std::move(errors);
    return result;
}

TCsvReceipts ReadReceiptsCsv(TCsvReader& reader, std::string_view csvName, TForm& form,
                             const std::function<void(const std::string&)>& refuse,
                             std::size_t maxRows, std::size_t expectedRows) {
    TCsvReceipts result;
    // Without a guess, room for a few rows first; more come by whole blocks.
    constexpr std::size_t FewRows = 64;
    result.Rows = TRecordRows(expectedRows == 0 ? FewRows : std::min(expectedRows, maxRows));
    TRowReader rows(csvName, form, result, refuse, maxRows);
    TCsvFields rec;
    bool header = true;
    for (;;) {
        const TCsvReader::TResult read = reader.Next(rec);
        if (read == TCsvReader::TResult::End)
            break;
        if (read == TCsvReader::TResult::Bad) {
            rows.Refuse(reader.Error().Line, reader.Error().Message);
            if (header)
                break;
            continue;
        }
        if (header) {
            header = false;
            if (!rows.Header(rec))
                break;
            continue;
        }
        rows.Row(rec);
    }
    if (header && result.Refused == 0)
        rows.RefuseFile("is empty; its first line must name the columns " +
                        std::string(CsvColumns));
    if (result.Refused > 0)
        result.Rows.clear();
    return result;
}

namespace {

// The sort keys of records, built once each and kept side by side in one text.
class TSortKeys {
public:
    explicit TSortKeys(const TDataCollection& collection) : Collection(collection) {}

    struct TKey {
        std::size_t Start, Size;
        void* Rec; // the record, or where it is to go
    };

    // Room for the keys of receipts, which are 16 bytes: the date and the account.
    void Reserve(std::size_t records) { Text.reserve(records * 16); }

    TKey Add(const void* rec, void* place) {
        const std::size_t start = Text.size();
        Collection.AppendSortKey(rec, Text);
        return {start, Text.size() - start, place};
    }

    // Whether a sorts before b, as the collection's Compare finds.
    bool Before(const TKey& a, const TKey& b) const { return View(a) < View(b); }

private:
    std::string_view View(const TKey& k) const { return {Text.data() + k.Start, k.Size}; }

    const TDataCollection& Collection;
    std::string Text;
};

// Whether rows are in the collection's order already, each key built once
// and only the last one kept.
bool RowsSorted(const TDataCollection& collection, const TRecordRows& rows) {
    // Two texts take turns, the last key in one and the next in the other.
    std::string keys[2];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string& key = keys[i % 2];
        key.clear();
        collection.AppendSortKey(&rows[i], key);
        if (i > 0 && std::string_view(key) < std::string_view(keys[(i + 1) % 2]))
            return false;
    }
    return true;
}

} // namespace

bool AddInKeyOrder(TDataCollection& collection, TRecordRows& rows) {
    const std::size_t total = static_cast<std::size_t>(collection.Count) + rows.size();
    if (total > static_cast<std::size_t>(MaxCollectionSize) ||
        collection.ItemSize != sizeof(TDataRec))
        return false;
    if (rows.empty())
        return true;
    if (collection.Limit < static_cast<int>(total))
        collection.SetLimit(static_cast<int>(total));
    if (collection.Limit < static_cast<int>(total))
        return false;
    // Sorted rows into an empty collection, as an export imported again,
    // go in as they are, with no keys kept for a sort or a merge.
    if (collection.Count == 0 && RowsSorted(collection, rows)) {
        // Items past Count mean nothing until Count grows.
        for (std::size_t i = 0; i < rows.size(); ++i)
            collection.Items[i] = &rows[i];
        if (!collection.TakeRows(rows))
            return false;
        collection.Count = static_cast<int>(total);
        return true;
    }
    // Each key is built once, not twice for every comparison; the order is
    // that of the collection's Compare all the same.
    TSortKeys keys(collection);
    std::vector<TSortKeys::TKey> added;
    std::vector<TSortKeys::TKey> held;
    keys.Reserve(total);
    added.reserve(rows.size());
    held.reserve(static_cast<std::size_t>(collection.Count));
    for (std::size_t i = 0; i < rows.size(); ++i)
        added.push_back(keys.Add(&rows[i], &rows[i]));
    for (int i = 0; i < collection.Count; ++i)
        held.push_back(keys.Add(collection.Items[i], collection.Items[i]));
    const auto before = [&keys](const TSortKeys::TKey& a, const TSortKeys::TKey& b) {
        return keys.Before(a, b);
    };
    // Rows come sorted more often than not: an export, a bank's statement.
    if (!std::is_sorted(added.begin(), added.end(), before))
        std::stable_sort(added.begin(), added.end(), before);
    // The rows stay where they are; only their places in Items are sorted.
    if (!collection.TakeRows(rows))
        return false;
    // Merging takes from the first range (the new rows) until the second
    // holds a record that sorts before, so new rows go before held records
    // of an equal key.
    // The keys keep the held records' places, so the merge writes straight
    // into Items over the places it has read.
    std::size_t a = 0;
    std::size_t h = 0;
    while (a < added.size() || h < held.size()) {
        void*& place = collection.Items[a + h];
        if (h == held.size() || (a < added.size() && !before(held[h], added[a])))
            place = added[a++].Rec;
        else
            place = held[h++].Rec;
    }
    collection.Count = static_cast<int>(total);
    return true;
}
