// Prints the journal, the receipts by account and the daily cash report of a
// collection and options made from arbitrary bytes. A data file may hold
// anything in a receipt (length bytes past a field, dates that are no dates,
// amounts that do not read, choices the form lacks, records out of key
// order) and a fiscal year of any number, so each receipt is either made of
// raw bytes or built from a few that pick a date of the fiscal year, an
// account and an amount, which is what makes the subtotals and page breaks
// run. The writers must never crash, hang or leak, and the last page must
// end within the page's length.

#include "database/data_collection.h"
#include "database/receipt.h"
#include "platform/clock.h"
#include "printer/printer.h"
#include "reports/accounts_report.h"
#include "reports/cash_report.h"
#include "reports/journal.h"
#include "reports/report_run.h"
#include "streams/memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

void Require(bool ok) {
    if (!ok)
        std::abort();
}

// The input read front to back; past its end every byte is 0.
class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

    std::uint8_t U8() { return At < Size ? Data[At++] : 0; }
    std::uint16_t U16() {
        const std::uint8_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint16_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::string Bytes(std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += static_cast<char>(U8());
        return s;
    }
    // A length byte as it lies in a field, and the characters it holds.
    template <std::size_t N> void RawField(std::uint8_t (&field)[N]) {
        const std::uint8_t length = U8();
        SetFieldText(field, Bytes(std::min<std::size_t>(length, N - 1)));
        field[0] = length;
    }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
};

int DaysIn(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

// The stored date of day n counted from 0 at the start of the fiscal year;
// days past its last one run into the next.
std::string FiscalDay(std::uint16_t year, std::uint16_t month, int n) {
    int y = year;
    int m = month;
    while (n >= DaysIn(y, m)) {
        n -= DaysIn(y, m);
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", y, m, n + 1);
    return text;
}

// A right-aligned account of six characters.
std::string Account(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%6d", n);
    return text;
}

// Money text with its commas, 1,234.50; one too long for a field is cut as
// SetFieldText cuts it.
std::string Money(std::uint32_t cents) {
    const std::string digits = std::to_string(cents / 100);
    std::string whole;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            whole += ',';
        whole += digits[i];
    }
    char decimals[8];
    std::snprintf(decimals, sizeof decimals, ".%02u", static_cast<unsigned>(cents % 100));
    return whole + decimals;
}

struct TFiscalYear {
    std::uint16_t Year;
    std::uint16_t Month;
};

template <std::size_t N>
void DateField(TInput& in, const TFiscalYear& fy, std::uint8_t (&field)[N]) {
    switch (in.U8() % 4) {
    case 0:
        SetFieldText(field, FiscalDay(fy.Year, fy.Month, in.U16() % 400));
        break;
    case 1:
        in.RawField(field);
        break;
    case 2:
        SetFieldText(field, "");
        break;
    default:
        break; // as it was
    }
}

TDataRec MakeReceipt(TInput& in, const TFiscalYear& fy) {
    TDataRec r{};
    const std::uint8_t kind = in.U8();
    if (kind & 1) {
        const std::string raw = in.Bytes(sizeof r);
        std::memcpy(&r, raw.data(), sizeof r);
        return r;
    }
    SetFieldText(r.RcptDate, FiscalDay(fy.Year, fy.Month, in.U16() % 400));
    if (kind & 2)
        in.RawField(r.Acct);
    else
        SetFieldText(r.Acct, Account(in.U8() % 50));
    in.RawField(r.Name);
    if (kind & 4)
        in.RawField(r.RcptAmnt);
    else
        SetFieldText(r.RcptAmnt, Money(kind & 8 ? in.U32() : in.U16()));
    in.RawField(r.RcptAddr);
    r.SetRcptType(kind & 16 ? in.U16() : in.U8() % 8);
    r.SetPaidBy(kind & 32 ? in.U16() : in.U8() % 5);
    return r;
}

// An amount of the cash report's dialog as its line stores it, or as a
// damaged one might.
template <std::size_t N> void CashAmount(TInput& in, std::uint8_t (&field)[N]) {
    const std::uint8_t kind = in.U8();
    switch (kind % 4) {
    case 0:
        SetFieldText(field, Money(in.U16()));
        break;
    case 1:
        SetFieldText(field, Money(in.U32()));
        break;
    case 2:
        in.RawField(field);
        break;
    default:
        break; // 0.00
    }
}

// The report into /dev/null, as the reports are run: the lines, then the
// closing form feed.
template <class Write> void Print(Write write) {
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Require(fd >= 0);
    TPrinter printer(fd, "/dev/null");
    WriteReport(printer, write);
    // The line that reaches the bottom margin is the page's last: 61 lines.
    Require(printer.PrntLineCount <= printer.PrntPageLength - printer.PrntBottomMargin + 1);
    Require(printer.Close());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        InitMemory();
        return SetFixedDate(2026, 12, 24);
    }();
    Require(ready);
    TInput in(data, size);

    const TFiscalYear fy{in.U16(), static_cast<std::uint16_t>(in.U8() % 12 + 1)};
    const std::uint8_t flags = in.U8();
    const std::string business = in.Bytes(in.U8());
    TDataCollection c(16, 16, sizeof(TDataRec), StringKey, business, ReceiptKey2Ofs, fy.Year,
                      fy.Month);
    c.Duplicates = AllowDuplicates;
    const int count = in.U8();
    for (int i = 0; i < count; ++i) {
        const TDataRec r = MakeReceipt(in, fy);
        void* block = MemAlloc(sizeof r);
        Require(block != nullptr);
        std::memcpy(block, &r, sizeof r);
        // In key order as the program keeps them, or as a damaged file
        // holds them.
        const bool inserted = flags & 1 ? c.AtInsert(c.Count, block) : c.Insert(block);
        Require(inserted);
    }

    TJournalOptions journal = JournalDefaults(c);
    DateField(in, fy, journal.BeginDate);
    DateField(in, fy, journal.EndDate);
    journal.ReportOptions.Set(in.U16());

    TAccountOptions accounts = AccountDefaults(c);
    DateField(in, fy, accounts.BeginDate);
    DateField(in, fy, accounts.EndDate);
    for (auto* acct : {&accounts.BeginAcct, &accounts.EndAcct}) {
        const std::uint8_t kind = in.U8();
        if (kind % 3 == 0)
            SetFieldText(*acct, Account(kind / 3 % 50));
        else if (kind % 3 == 1)
            in.RawField(*acct);
    }
    accounts.ReportOptions.Set(in.U16());

    TCashReportData cash = CashReportDefaults(c);
    in.RawField(cash.Clerk);
    // Mostly the day of one of the receipts, so that it has some to sum.
    if (const std::uint8_t pick = in.U8(); pick < 0xC0 && c.Count > 0)
        std::memcpy(cash.CashDate, static_cast<const TDataRec*>(c.At(pick % c.Count))->RcptDate,
                    sizeof cash.CashDate);
    else
        DateField(in, fy, cash.CashDate);
    CashAmount(in, cash.Pennies);
    CashAmount(in, cash.Nickels);
    CashAmount(in, cash.Dimes);
    CashAmount(in, cash.Quarters);
    CashAmount(in, cash.Halves);
    CashAmount(in, cash.Ones);
    CashAmount(in, cash.Fives);
    CashAmount(in, cash.Tens);
    CashAmount(in, cash.Twenties);
    CashAmount(in, cash.OtherBills);
    CashAmount(in, cash.Checks);
    CashAmount(in, cash.MoneyOrders);
    CashAmount(in, cash.CreditCards);
    CashAmount(in, cash.CardFees);
    CashAmount(in, cash.PaidOut);
    CashAmount(in, cash.CashFund);
    CashAmount(in, cash.DepositAmnt);

    Print([&](TPrinter& p) { WriteJournal(p, c, journal); });
    Print([&](TPrinter& p) { WriteAccounts(p, c, accounts); });
    Print([&](TPrinter& p) { WriteCashReport(p, c, cash); });
    return 0;
}
