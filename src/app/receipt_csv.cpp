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
#include "util/date_util.h"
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
#include <unordered_set>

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
    for (const std::string& text : ChoiceTexts(form, offset)) {
        fields.emplace_back();
        AppendCsvField(fields.back(), text);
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

std::vector<std::string> ChoiceTexts(TForm& form, std::size_t offset) {
    std::vector<std::string> texts;
    if (auto* buttons = dynamic_cast<TRadioButtons*>(ControlAt(form, offset)))
        for (const std::string& s : buttons->Strings)
            texts.push_back(Cp437ToUtf8(CStrText(s)));
    return texts;
}

TReceiptTexts ReceiptTexts(const TDataRec& r) {
    TReceiptTexts t;
    t.Date = PlainDate(FieldText(r.RcptDate));
    t.Account = Cp437ToUtf8(WithoutLeadingBlanks(FieldText(r.Acct)));
    t.Name = Cp437ToUtf8(FieldText(r.Name));
    const std::string_view amount = FieldText(r.RcptAmnt);
    const std::optional<TMoney> m = ReadAmount(amount);
    t.Amount = m ? m->Text().Str() : Cp437ToUtf8(amount);
    t.Address = Cp437ToUtf8(FieldText(r.RcptAddr));
    return t;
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

// Blanks and tabs around a cell, as spreadsheets and banks pad them; a
// plain loop, since every amount and date goes through it.
std::string_view WithoutBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// An amount cell as a bank writes it: blanks around it, a currency sign
// before or after it, a minus before or after, or parentheses for a debit.
struct TAmountCell {
    std::string_view Text; // what the amount field is given
    bool Empty = false;
    bool Negative = false;
};

TAmountCell ReadAmountCell(std::string_view cell) {
    static constexpr std::string_view Signs[] = {"$", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5"};
    TAmountCell a;
    std::string_view s = cell;
    // The commonest cell, digits from end to end, is as it stands.
    if (!s.empty() && IsDigit(s.front()) && IsDigit(s.back())) {
        a.Text = s;
        return a;
    }
    s = WithoutBlanks(s);
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        a.Negative = true;
        s = WithoutBlanks(s.substr(1, s.size() - 2));
    }
    const auto minus = [&](bool front) {
        if (!s.empty() && (front ? s.front() : s.back()) == '-') {
            a.Negative = true;
            s = WithoutBlanks(front ? s.substr(1) : s.substr(0, s.size() - 1));
        }
    };
    // One sign of currency, before or after the number, each side of which
    // a minus may stand.
    minus(true);
    minus(false);
    for (const std::string_view sign : Signs) {
        if (s.starts_with(sign)) {
            s = WithoutBlanks(s.substr(sign.size()));
            minus(true);
            break;
        }
        if (s.ends_with(sign)) {
            s = WithoutBlanks(s.substr(0, s.size() - sign.size()));
            minus(false);
            break;
        }
    }
    a.Empty = s.empty();
    // -0.00 is no debit.
    if (a.Negative && s.find_first_of("123456789") == std::string_view::npos)
        a.Negative = false;
    a.Text = s;
    return a;
}

// The three parts of a date written with "/", "-" or "." between them, each
// of digits only.
std::optional<std::array<std::string_view, 3>> DateParts(std::string_view s) {
    std::array<std::string_view, 3> parts;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? s.find_first_of("/-.") : s.size();
        if (end == std::string_view::npos || end == 0)
            return std::nullopt;
        parts[i] = s.substr(0, end);
        if (!std::all_of(parts[i].begin(), parts[i].end(), IsDigit) || parts[i].size() > 4)
            return std::nullopt;
        s.remove_prefix(std::min(s.size(), end + 1));
    }
    return parts;
}

// A date cell in the form --date-format asks for (not Any), put in out as
// the form's date field reads it (year first, or month first without the
// century); false when it is in another form.
bool DateText(std::string_view cell, TImportOptions::TDates dates, std::string& out) {
    using D = TImportOptions::TDates;
    const std::string_view s = WithoutBlanks(cell);
    const auto parts = DateParts(s);
    if (!parts)
        return false;
    out.clear();
    const bool yearFirst = (*parts)[0].size() == 4;
    if (dates == D::Iso) {
        out = s;
        return yearFirst;
    }
    if (yearFirst || (*parts)[0].size() > 2 || (*parts)[1].size() > 2)
        return false;
    const std::string_view month = dates == D::MonthFirst ? (*parts)[0] : (*parts)[1];
    const std::string_view day = dates == D::MonthFirst ? (*parts)[1] : (*parts)[0];
    const std::string_view year = (*parts)[2];
    const auto two = [&out](std::string_view n) {
        if (n.size() == 1)
            out += '0';
        out += n;
    };
    // With the century given, year first: the form reads that the fastest.
    if (year.size() == 4) {
        out += year;
        out += '-';
        two(month);
        out += '-';
        two(day);
    } else {
        out += month;
        out += '/';
        out += day;
        out += '/';
        out += year;
    }
    return true;
}

// Whether a date text the form's field refused is still a calendar date,
// and so one outside the fiscal year: month first, or year first, a year of
// two digits taking its century as the form's field takes it.
bool IsCalendarDate(std::string_view text, std::uint16_t fYear, std::uint16_t fMonth) {
    const auto parts = DateParts(text);
    if (!parts)
        return false;
    const bool yearFirst = (*parts)[0].size() == 4;
    const std::string_view y = yearFirst ? (*parts)[0] : (*parts)[2];
    const std::string_view m = yearFirst ? (*parts)[1] : (*parts)[0];
    const std::string_view d = yearFirst ? (*parts)[2] : (*parts)[1];
    if (m.size() > 2 || d.size() > 2 || (y.size() != 4 && y.size() != 2))
        return false;
    int year = std::stoi(std::string(y));
    if (y.size() == 2)
        year += FindCentury(m, fYear, fMonth) / 100 * 100;
    const int month = std::stoi(std::string(m));
    const int day = std::stoi(std::string(d));
    return year > 0 &&
           ValidDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                     static_cast<std::uint16_t>(day)) == 0;
}

// The first n characters of a UTF-8 text, and whether it had more.
bool CutToCharacters(std::string_view& s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < s.size(); ++count) {
        if (count == n) {
            s = s.substr(0, i);
            return true;
        }
        char32_t u = 0;
        if (!DecodeUtf8(s, i, u))
            ++i;
    }
    return false;
}

// A receipt's fields as one text, equal for receipts equal in every field.
std::string ReceiptKey(const TDataRec& r) {
    std::string key;
    for (const std::string_view t : {FieldText(r.RcptDate), FieldText(r.Acct), FieldText(r.Name),
                                     FieldText(r.RcptAmnt), FieldText(r.RcptAddr)}) {
        key += static_cast<char>(t.size());
        key += t;
    }
    key.append(reinterpret_cast<const char*>(r.RcptType), 2);
    key.append(reinterpret_cast<const char*>(r.PaidBy), 2);
    return key;
}

class TRowReader {
public:
    using TRefuse = std::function<void(const std::string&)>;

    TRowReader(std::string_view csvName, TForm& form, TCsvReceipts& result, const TRefuse& refuse,
               std::size_t maxRows, const TImportOptions& options)
        : CsvName(csvName), Form(form), Result(result), RefuseLine(refuse), MaxRows(maxRows),
          Options(options) {}

    // Takes the first line's names; false when they do not give the fields.
    bool Header(const TCsvFields& rec) {
        std::string why = Options.Columns.empty() ? OwnColumns(rec) : MappedColumns(rec);
        if (why.empty())
            why = Defaults();
        if (!why.empty()) {
            Refuse(rec.Line, why);
            return false;
        }
        return true;
    }

    void Row(const TCsvFields& rec) {
        if (rec.Fields.size() != Width) {
            Refuse(rec.Line, std::to_string(rec.Fields.size()) +
                                 " fields where the first line names " + std::to_string(Width));
            return;
        }
        // A row that may be kept is read in its place in Rows, and given
        // back when it is refused; any other into a record of its own.
        const bool kept = Result.Refused == 0 && Result.Rows.size() < MaxRows;
        TDataRec scratch;
        TDataRec& r = kept ? Result.Rows.emplace_back() : (scratch = TDataRec{});
        auto* bytes = reinterpret_cast<std::uint8_t*>(&r);
        std::string message, skip;
        Cuts.clear();
        for (TSlot& slot : Slots) {
            std::string_view value =
                slot.Source >= 0
                    ? std::string_view(rec.Fields[static_cast<std::size_t>(slot.Source)])
                    : std::string_view(slot.Fixed);
            const std::string_view cell = value;
            // One string for the reasons of all fields, so that a field taken
            // costs no allocation. No reason given: the form has no such field.
            std::string& why = Why;
            why.clear();
            std::string_view hint = slot.Hint;
            switch (slot.Column->Offset) {
            case offsetof(TDataRec, RcptAmnt): {
                const TAmountCell amount = ReadAmountCell(value);
                value = amount.Text;
                if (amount.Empty || amount.Negative) {
                    why = amount.Empty ? "is empty, as the credit cell of a debit row is"
                                       : "is negative: a debit";
                    if (Options.SkipDebits) {
                        skip = "amount " + Shown(cell) + " " + why;
                        continue;
                    }
                    hint = " (--skip-debits skips such rows)";
                }
                break;
            }
            case offsetof(TDataRec, RcptDate):
                if (Options.Dates == TImportOptions::TDates::Any) {
                    value = WithoutBlanks(value);
                } else if (DateText(value, Options.Dates, DateBuffer)) {
                    value = DateBuffer;
                } else {
                    why = DateFormWhy();
                    hint = {};
                }
                break;
            case offsetof(TDataRec, Name):
            case offsetof(TDataRec, RcptAddr): {
                const std::size_t capacity =
                    slot.Column->Offset == offsetof(TDataRec, Name) ? NameWidth : AddrWidth;
                if (Options.Truncate && CutToCharacters(value, capacity))
                    Cuts.push_back(std::string(slot.Column->Name) + " cut to " +
                                   std::to_string(capacity) + " characters: " + Shown(value));
                break;
            }
            default:
                break;
            }
            if (why.empty()) {
                if (slot.Control && slot.Taker.TakeText(value, bytes + slot.Column->Offset, why))
                    continue;
                if (why.empty())
                    why = "the receipt form has no such field";
                if (Options.SkipOutside && slot.Column->Offset == offsetof(TDataRec, RcptDate) &&
                    IsOutside(value)) {
                    skip = "date " + Shown(cell) + " lies outside the fiscal year";
                    continue;
                }
            }
            message += (message.empty() ? "" : "; ") + std::string(slot.Column->Name) + " " +
                       Shown(cell) + ": " + why + std::string(hint);
        }
        if (skip.empty() && message.empty() && Duplicates(r)) {
            if (Options.Duplicates == TImportOptions::TDuplicates::Skip)
                skip = "equal in every field to a receipt in the file";
            else
                message = "duplicates a receipt already in the file (--skip-duplicates skips "
                          "such rows, --allow-duplicates imports them)";
        }
        if (!skip.empty() || !message.empty()) {
            if (kept)
                Result.Rows.pop_back();
            if (!skip.empty()) {
                ++Result.Skipped;
                Note(rec.Line, "skipped: " + skip);
            } else {
                Refuse(rec.Line, message);
            }
            return;
        }
        ++Result.Count;
        for (const std::string& cut : Cuts)
            Note(rec.Line, cut);
    }

    void Refuse(int line, const std::string& why) {
        Report(std::string(CsvName) + ":" + std::to_string(line) + ": " + why);
    }
    // A refusal of the whole file, which no line shows.
    void RefuseFile(const std::string& why) { Report(std::string(CsvName) + ": " + why); }

private:
    // Where a field's value comes from: a column of the rows, or a fixed
    // text; and the form's field it goes into, found once for all the rows.
    struct TSlot {
        const TColumn* Column = nullptr;
        int Source = -1; // the column of the rows, or -1 for Fixed
        std::string Fixed;
        TView* Control = nullptr;
        TFieldTaker Taker;
        std::string Hint; // after the reason a value is refused
    };

    TSlot SlotOf(const TColumn& column, int source, std::string fixed = {}) {
        TSlot slot;
        slot.Column = &column;
        slot.Source = source;
        slot.Fixed = std::move(fixed);
        slot.Control = ControlAt(Form, column.Offset);
        slot.Taker = TakerOf(slot.Control);
        if (auto* date = dynamic_cast<TDateInputLine*>(slot.Control)) {
            FYear = date->FYear;
            FMonth = date->FMnth;
            slot.Hint = " " + FiscalYearText(date->FYear, date->FMnth) +
                        " (write it as 1992-07-15 or 07/15/1992)";
        }
        return slot;
    }
    bool Has(const TColumn& column) const {
        return std::any_of(Slots.begin(), Slots.end(),
                           [&](const TSlot& s) { return s.Column == &column; });
    }

    // The export's own columns, every one named, in any order; those a
    // default stands for may be left out.
    std::string OwnColumns(const TCsvFields& rec) {
        Slots.clear();
        Width = rec.Fields.size();
        std::string why;
        for (std::size_t i = 0; i < rec.Fields.size() && why.empty(); ++i) {
            const std::string_view field = rec.Fields[i];
            const TColumn* column = ColumnNamed(Trimmed(field));
            if (!column)
                why = "the first line names no column " + Shown(field);
            else if (Has(*column))
                why = "the first line names the column " + std::string(column->Name) + " twice";
            else
                Slots.push_back(SlotOf(*column, static_cast<int>(i)));
        }
        for (const TColumn& c : Columns)
            if (why.empty() && !Has(c) && DefaultOf(c) == nullptr)
                why = "the first line does not name the column " + std::string(c.Name);
        return why.empty() ? why : why + " (the columns are " + std::string(CsvColumns) + ")";
    }

    // The columns --columns names; every other is ignored.
    std::string MappedColumns(const TCsvFields& rec) {
        Slots.clear();
        Width = rec.Fields.size();
        for (const auto& given : Options.Columns) {
            // Named, not bound: a lambda may not take a structured binding.
            const std::string& field = given.first;
            const std::string& name = given.second;
            const TColumn* column = ColumnNamed(field);
            const auto at = std::find_if(rec.Fields.begin(), rec.Fields.end(), [&](const auto& f) {
                return EqualIgnoringCase(Trimmed(f), Trimmed(name));
            });
            if (!column)
                return "--columns names no field " + Shown(field);
            if (at == rec.Fields.end())
                return "the first line names no column " + Shown(name) +
                       " (given in --columns for " + std::string(column->Name) + ")";
            Slots.push_back(SlotOf(*column, static_cast<int>(at - rec.Fields.begin())));
        }
        // A text field no column gives is left empty, as in a new form.
        for (const TColumn& c : Columns)
            if (!Has(c) && DefaultOf(c) == nullptr &&
                (c.Offset == offsetof(TDataRec, Acct) || c.Offset == offsetof(TDataRec, Name) ||
                 c.Offset == offsetof(TDataRec, RcptAddr)))
                Slots.push_back(SlotOf(c, -1));
        for (const TColumn& c : Columns)
            if (!Has(c) && DefaultOf(c) == nullptr)
                return "no column gives the " + std::string(c.Name) + "; name one in --columns" +
                       (c.Offset == offsetof(TDataRec, RcptType) ? " or give --category NAME"
                        : c.Offset == offsetof(TDataRec, PaidBy) ? " or give --payment NAME"
                                                                 : "");
        return {};
    }

    // The fixed texts of the fields no column gives.
    std::string Defaults() {
        for (const TColumn& c : Columns)
            if (const std::string* fixed = DefaultOf(c); fixed && !Has(c))
                Slots.push_back(SlotOf(c, -1, *fixed));
        return {};
    }
    const std::string* DefaultOf(const TColumn& c) const {
        if (c.Offset == offsetof(TDataRec, RcptType) && !Options.Category.empty())
            return &Options.Category;
        if (c.Offset == offsetof(TDataRec, PaidBy) && !Options.Payment.empty())
            return &Options.Payment;
        return nullptr;
    }
    static const TColumn* ColumnNamed(std::string_view name) {
        const auto at = std::find_if(Columns.begin(), Columns.end(), [&](const TColumn& c) {
            return EqualIgnoringCase(c.Name, name);
        });
        return at == Columns.end() ? nullptr : &*at;
    }

    std::string DateFormWhy() const {
        switch (Options.Dates) {
        case TImportOptions::TDates::Iso:
            return "is no date written year first (1992-07-15), as --date-format iso says";
        case TImportOptions::TDates::MonthFirst:
            return "is no date written month first (07/15/1992), as --date-format month-first "
                   "says";
        default:
            return "is no date written day first (15/07/1992), as --date-format day-first says";
        }
    }
    bool IsOutside(std::string_view text) const {
        return FYear != 0 && IsCalendarDate(WithoutBlanks(text), FYear, FMonth);
    }

    // Whether the row equals a receipt the file held before the import.
    bool Duplicates(const TDataRec& r) {
        if (!Options.Existing || Options.Duplicates == TImportOptions::TDuplicates::Allow ||
            Options.Existing->Count == 0)
            return false;
        if (!KnownBuilt) {
            const TDataCollection& c = *Options.Existing;
            Known.reserve(static_cast<std::size_t>(c.Count));
            for (int i = 0; i < c.Count; ++i)
                Known.insert(ReceiptKey(*static_cast<const TDataRec*>(c.Items[i])));
            KnownBuilt = true;
        }
        return Known.contains(ReceiptKey(r));
    }

    void Report(const std::string& message) {
        ++Result.Refused;
        RefuseLine(message);
    }
    void Note(int line, const std::string& what) const {
        if (Options.Note)
            Options.Note(std::string(CsvName) + ":" + std::to_string(line) + ": " + what);
    }

    std::string_view CsvName;
    TForm& Form;
    TCsvReceipts& Result;
    const TRefuse& RefuseLine;
    std::size_t MaxRows;
    const TImportOptions& Options;
    std::vector<TSlot> Slots; // the fields, with the columns of the first line as named
    std::size_t Width = 0;    // the fields of the first line
    std::uint16_t FYear = 0, FMonth = 0;
    std::string Why;               // why a field refuses its value
    std::vector<std::string> Cuts; // the fields of a row cut short
    std::string DateBuffer;        // a date as the form's field is given it
    std::unordered_set<std::string> Known;
    bool KnownBuilt = false;
};

} // namespace

bool ParseColumnMap(std::string_view text, TImportOptions& options, std::string& why) {
    options.Columns.clear();
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view pair = text.substr(0, comma);
        const std::size_t eq = pair.find('=');
        const std::string_view field = Trimmed(pair.substr(0, eq));
        const std::string_view column = eq == pair.npos ? "" : Trimmed(pair.substr(eq + 1));
        const auto known = std::find_if(Columns.begin(), Columns.end(), [&](const TColumn& c) {
            return EqualIgnoringCase(c.Name, field);
        });
        if (known == Columns.end()) {
            why = "names no field " + Shown(field) + " (the fields are " + std::string(CsvColumns) +
                  ")";
            return false;
        }
        if (eq == pair.npos || column.empty()) {
            why = "gives no column for " + std::string(known->Name) + " (write " +
                  std::string(known->Name) + "=COLUMN)";
            return false;
        }
        for (const auto& [f, c] : options.Columns)
            if (f == known->Name) {
                why = "names the field " + f + " twice";
                return false;
            }
        options.Columns.emplace_back(known->Name, column);
        if (comma == text.npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

TCsvReceipts ReadReceiptsCsv(std::string_view csv, std::string_view csvName, TForm& form,
                             const TImportOptions& options) {
    TCsvReader reader(csv);
    std::vector<std::string> errors;
    TCsvReceipts result = ReadReceiptsCsv(
        reader, csvName, form, [&errors](const std::string& e) { errors.push_back(e); },
        std::numeric_limits<std::size_t>::max(), 0, options);
    result.Errors = std::move(errors);
    return result;
}

TCsvReceipts ReadReceiptsCsv(TCsvReader& reader, std::string_view csvName, TForm& form,
                             const std::function<void(const std::string&)>& refuse,
                             std::size_t maxRows, std::size_t expectedRows,
                             const TImportOptions& options) {
    TCsvReceipts result;
    // Without a guess, room for a few rows first; more come by whole blocks.
    constexpr std::size_t FewRows = 64;
    result.Rows = TRecordRows(expectedRows == 0 ? FewRows : std::min(expectedRows, maxRows));
    TRowReader rows(csvName, form, result, refuse, maxRows, options);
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
