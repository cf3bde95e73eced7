#include "app/receipt_csv.h"

#include "database/data_collection.h"
#include "database/form.h"
#include "fields/date_input_line.h"
#include "fields/text_taker.h"
#include "platform/cp437.h"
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
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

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

// The texts the buttons of the form's field at offset show, in UTF-8.
std::vector<std::string> ChoiceTexts(TForm& form, std::size_t offset) {
    std::vector<std::string> texts;
    if (auto* buttons = dynamic_cast<TRadioButtons*>(ControlAt(form, offset)))
        for (const std::string& s : buttons->Strings)
            texts.push_back(Cp437ToUtf8(CStrText(s)));
    return texts;
}

std::string ChoiceText(const std::vector<std::string>& texts, std::uint16_t value) {
    return value < texts.size() ? texts[value] : std::to_string(value);
}

// A stored amount without its separators, with two decimals; a text that
// is no amount stays as it is.
std::string PlainAmount(std::string_view stored) {
    std::string digits(stored);
    std::erase(digits, ',');
    const std::optional<TMoney> m = ReadMoney(digits);
    return m ? m->Text().Str() : Cp437ToUtf8(stored);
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

} // namespace

std::string ReceiptsCsv(const TDataCollection& collection, TForm& form) {
    const std::vector<std::string> categories = ChoiceTexts(form, offsetof(TDataRec, RcptType));
    const std::vector<std::string> payments = ChoiceTexts(form, offsetof(TDataRec, PaidBy));
    std::string out;
    out.reserve(static_cast<std::size_t>(collection.Count) * 96 + CsvColumns.size() + 2);
    out += CsvColumns;
    out += "\r\n";
    std::array<std::string, 7> fields;
    for (int i = 0; i < collection.Count; ++i) {
        const auto& r = *static_cast<const TDataRec*>(collection.Items[i]);
        fields[0] = PlainDate(FieldText(r.RcptDate));
        fields[1] = Cp437ToUtf8(WithoutLeadingBlanks(FieldText(r.Acct)));
        fields[2] = Cp437ToUtf8(FieldText(r.Name));
        fields[3] = PlainAmount(FieldText(r.RcptAmnt));
        fields[4] = Cp437ToUtf8(FieldText(r.RcptAddr));
        fields[5] = ChoiceText(categories, r.GetRcptType());
        fields[6] = ChoiceText(payments, r.GetPaidBy());
        AppendCsvRecord(out, {fields.begin(), fields.end()});
    }
    return out;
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
    bool Header(const TCsvRecord& rec) {
        std::string why;
        Order.clear();
        Fields.clear();
        for (const std::string& field : rec.Fields) {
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

    void Row(const TCsvRecord& rec) {
        if (rec.Fields.size() != Order.size()) {
            Refuse(rec.Line, std::to_string(rec.Fields.size()) +
                                 " fields where the first line names " +
                                 std::to_string(Order.size()));
            return;
        }
        TDataRec r{};
        auto* bytes = reinterpret_cast<std::uint8_t*>(&r);
        std::string message;
        for (std::size_t i = 0; i < Order.size(); ++i) {
            const TField& field = Fields[i];
            std::string why = "the receipt form has no such field";
            if (field.Control && field.Taker.TakeText(rec.Fields[i], bytes + Order[i]->Offset, why))
                continue;
            why += field.Hint;
            message += (message.empty() ? "" : "; ") + std::string(Order[i]->Name) + " " +
                       Shown(rec.Fields[i]) + ": " + why;
        }
        if (!message.empty()) {
            Refuse(rec.Line, message);
        } else if (Result.Refused == 0) {
            ++Result.Count;
            if (Result.Rows.size() < MaxRows)
                Result.Rows.push_back(r);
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
                             std::size_t maxRows) {
    TCsvReceipts result;
    TRowReader rows(csvName, form, result, refuse, maxRows);
    TCsvRecord rec;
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

bool AddInKeyOrder(TDataCollection& collection, const std::vector<TDataRec>& rows) {
    const std::size_t total = static_cast<std::size_t>(collection.Count) + rows.size();
    if (total > static_cast<std::size_t>(MaxCollectionSize) ||
        collection.ItemSize != sizeof(TDataRec))
        return false;
    std::vector<void*> added;
    added.reserve(rows.size());
    for (const TDataRec& r : rows) {
        void* block = MemAlloc(sizeof r);
        if (!block || LowMemory()) {
            MemFree(block);
            for (void* p : added)
                MemFree(p);
            return false;
        }
        std::memcpy(block, &r, sizeof r);
        added.push_back(block);
    }
    const auto before = [&collection](const void* a, const void* b) {
        return collection.Compare(a, b) < 0;
    };
    // Rows come sorted more often than not: an export, a bank's statement.
    if (!std::is_sorted(added.begin(), added.end(), before))
        std::stable_sort(added.begin(), added.end(), before);
    // Merging takes from the first range (the new rows) until the second
    // holds a record that sorts before, so new rows go before held records
    // of an equal key.
    std::vector<void*> merged(total);
    std::merge(added.begin(), added.end(), collection.Items, collection.Items + collection.Count,
               merged.begin(), before);
    if (collection.Limit < static_cast<int>(total))
        collection.SetLimit(static_cast<int>(total));
    if (collection.Limit < static_cast<int>(total)) {
        for (void* p : added)
            MemFree(p);
        return false;
    }
    std::copy(merged.begin(), merged.end(), collection.Items);
    collection.Count = static_cast<int>(total);
    return true;
}
