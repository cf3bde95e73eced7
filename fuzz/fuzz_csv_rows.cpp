// Reads arbitrary bytes as a CSV file to import into a data file: the first
// two bytes choose the fiscal year of the receipt form, the rest is the CSV
// text. Every row the import accepts must hold what the form itself would
// store: a year-first date of ten characters within the fiscal year, an
// account right-aligned in six characters, money text within the amount's
// limits, texts without control characters and choices the form has. A
// refusal is one line per message and takes every row with it.
//
// The same text is read again as a bank's export: its first line, up to the
// first line break, is the text of --columns, and the high parts of the
// first two bytes choose the other options. Rows taken must still be what the form
// stores, and each line is taken, skipped or refused at most once.

#include "app/receipt_csv.h"
#include "database/form.h"
#include "database/receipt.h"
#include "streams/memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Require(bool ok) {
    if (!ok)
        std::abort();
}

constexpr std::string_view CsvName = "in.csv";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

int DaysIn(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

std::string DateText(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

// The fiscal years the form is built for: the ordinary ones around a leap
// year and a turn of the century, and the first and last a data file can
// have (one from January 9999 is the last that ends by 12/31/9999).
void ChooseFiscalYear(std::uint8_t monthByte, std::uint8_t yearByte) {
    static constexpr std::uint16_t Extremes[] = {1900, 1901, 9998, 9999};
    FFMnth = static_cast<std::uint16_t>(monthByte % 12 + 1);
    const int pick = yearByte % 20;
    FFYear = pick < 16 ? static_cast<std::uint16_t>(1988 + pick) : Extremes[pick - 16];
    if (FFYear == 9999)
        FFMnth = 1;
}

// A stored date: YYYY/MM/DD, a calendar date from the first day of the
// fiscal year to its last.
void CheckDate(std::string_view date) {
    Require(date.size() == DateWidth && date[4] == '/' && date[7] == '/');
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        Require(IsDigit(date[static_cast<std::size_t>(i)]));
    const int year = Number(date.substr(0, 4));
    const int month = Number(date.substr(5, 2));
    const int day = Number(date.substr(8, 2));
    Require(month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(year, month));
    const int lastYear = FFMnth == 1 ? FFYear : FFYear + 1;
    const int lastMonth = FFMnth == 1 ? 12 : FFMnth - 1;
    Require(date >= DateText(FFYear, FFMnth, 1));
    Require(date <= DateText(lastYear, lastMonth, DaysIn(lastYear, lastMonth)));
}

// Money text as the amount line stores it: 1,234.50, 0.07; no sign, no
// leading zero, a comma before each group of three, up to 99,999.99.
void CheckAmount(std::string_view amount) {
    Require(amount.size() >= 4 && amount.size() <= AmntWidth);
    const std::size_t point = amount.size() - 3;
    Require(amount[point] == '.' && IsDigit(amount[point + 1]) && IsDigit(amount[point + 2]));
    const std::string_view whole = amount.substr(0, point);
    Require(!whole.empty());
    const std::size_t first = (whole.size() - 1) % 4 + 1; // digits before the first comma
    Require(first <= 3);
    std::string digits;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const bool commaPlace = i >= first && (i - first) % 4 == 0;
        Require(commaPlace ? whole[i] == ',' : IsDigit(whole[i]));
        if (!commaPlace)
            digits += whole[i];
    }
    Require(digits == "0" || digits[0] != '0');
    Require(digits.size() < 5 || (digits.size() == 5 && Number(digits) <= 99999));
}

void CheckText(std::string_view text, std::size_t capacity) {
    Require(text.size() <= capacity);
    for (char c : text)
        Require(static_cast<unsigned char>(c) >= 32 && c != 127);
}

void CheckRow(const TDataRec& r) {
    // A length byte beyond the capacity would be read as the capacity.
    Require(r.RcptDate[0] <= DateWidth && r.Acct[0] <= AcctWidth && r.Name[0] <= NameWidth &&
            r.RcptAmnt[0] <= AmntWidth && r.RcptAddr[0] <= AddrWidth);
    CheckDate(FieldText(r.RcptDate));
    Require(r.Acct[0] == AcctWidth);
    CheckText(FieldText(r.Acct), AcctWidth);
    CheckAmount(FieldText(r.RcptAmnt));
    CheckText(FieldText(r.Name), NameWidth);
    CheckText(FieldText(r.RcptAddr), AddrWidth);
    Require(r.GetRcptType() < 7 && r.GetPaidBy() < 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        InitMemory();
        FBusinessName = "Acme Tools";
        return true;
    }();
    Require(ready);
    if (size < 2)
        return 0;
    ChooseFiscalYear(data[0], data[1]);
    const std::unique_ptr<TForm> form(MakeForm());
    const std::string_view csv(reinterpret_cast<const char*>(data + 2), size - 2);

    const TCsvReceipts read = ReadReceiptsCsv(csv, CsvName, *form);
    if (!read.Errors.empty())
        Require(read.Rows.empty());
    for (const std::string& e : read.Errors) {
        Require(e.starts_with(std::string(CsvName) + ":"));
        Require(e.find_first_of("\r\n") == std::string::npos);
    }
    for (std::size_t i = 0; i < read.Rows.size(); ++i)
        CheckRow(read.Rows[i]);

    TImportOptions options;
    std::string why;
    const std::size_t eol = csv.find('\n');
    if (!ParseColumnMap(csv.substr(0, eol), options, why)) {
        Require(!why.empty() && why.find_first_of("\r\n") == std::string::npos);
        return 0;
    }
    const unsigned flags = data[0] / 12u;
    options.SkipDebits = flags & 1;
    options.SkipOutside = flags & 2;
    options.Truncate = flags & 4;
    options.Category = flags & 8 ? "Cash Sales" : "";
    options.Payment = flags & 8 ? "3" : "";
    options.Dates = static_cast<TImportOptions::TDates>(data[1] / 20u % 4u);
    std::size_t notes = 0;
    options.Note = [&](const std::string& note) {
        Require(note.starts_with(std::string(CsvName) + ":"));
        Require(note.find_first_of("\r\n") == std::string::npos);
        ++notes;
    };
    const std::string_view rest = eol == std::string_view::npos ? "" : csv.substr(eol + 1);
    const TCsvReceipts mapped = ReadReceiptsCsv(rest, CsvName, *form, options);
    if (!mapped.Errors.empty())
        Require(mapped.Rows.empty());
    for (const std::string& e : mapped.Errors)
        Require(e.starts_with(std::string(CsvName) + ":") &&
                e.find_first_of("\r\n") == std::string::npos);
    Require(mapped.Skipped <= notes);
    for (std::size_t i = 0; i < mapped.Rows.size(); ++i)
        CheckRow(mapped.Rows[i]);
    return 0;
}
