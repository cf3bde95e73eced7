#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Character capacities of the receipt's text fields.
enum : std::uint8_t {
    DateWidth = 10,
    AcctWidth = 6,
    NameWidth = 35,
    AmntWidth = 12,
    AddrWidth = 40,
};

// Income categories (RcptType).
enum : std::uint16_t {
    AcctRec = 0,
    CashSale = 1,
    SaleTax = 2,
    Deposit = 3,
    UD1 = 4,
    UD2 = 5,
    UD3 = 6,
};

// Methods of payment (PaidBy).
enum : std::uint16_t {
    Check = 0,
    Cash = 1,
    MoneyOrder = 2,
    CreditCard = 3,
};

// The income categories by RcptType and the methods of payment by PaidBy,
// as the reports and the register name them.
inline constexpr std::string_view CategoryName[] = {"Accounts Receivable", "Cash Sales",
                                                    "Sales Tax Collected", "Deposits Received",
                                                    "Fees & Services",     "Refunds",
                                                    "Other"};
inline constexpr std::string_view PaidByName[] = {"Check", "Cash", "Money Order", "Credit Card"};

// One receipt exactly as it lies in a data file: 112 bytes, no gaps. Texts
// are a length byte followed by code page 437 characters; the bytes after
// the last character carry no meaning and are kept as read. The two choices
// are 16-bit little-endian numbers.
struct TDataRec {
    std::uint8_t RcptDate[1 + DateWidth]; // stored year first: 1993/01/05
    std::uint8_t Acct[1 + AcctWidth];     // right-aligned in six characters
    std::uint8_t Name[1 + NameWidth];
    std::uint8_t RcptAmnt[1 + AmntWidth]; // 1,234.50
    std::uint8_t RcptAddr[1 + AddrWidth];
    std::uint8_t RcptType[2];
    std::uint8_t PaidBy[2];

    std::uint16_t GetRcptType() const { return Word(RcptType); }
    std::uint16_t GetPaidBy() const { return Word(PaidBy); }
    void SetRcptType(std::uint16_t v) { SetWord(RcptType, v); }
    void SetPaidBy(std::uint16_t v) { SetWord(PaidBy, v); }

private:
    static std::uint16_t Word(const std::uint8_t* p) {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    static void SetWord(std::uint8_t* p, std::uint16_t v) {
        p[0] = static_cast<std::uint8_t>(v & 0xFF);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    }
};
using PDataRec = TDataRec*;

static_assert(sizeof(TDataRec) == 112);
static_assert(offsetof(TDataRec, RcptDate) == 0);
static_assert(offsetof(TDataRec, Acct) == 11);
static_assert(offsetof(TDataRec, Name) == 18);
static_assert(offsetof(TDataRec, RcptAmnt) == 54);
static_assert(offsetof(TDataRec, RcptAddr) == 67);
static_assert(offsetof(TDataRec, RcptType) == 108);
static_assert(offsetof(TDataRec, PaidBy) == 110);

// The text of a length-prefixed field of the given capacity; a length byte
// above the capacity is read as the capacity.
template <std::size_t N> std::string_view FieldText(const std::uint8_t (&field)[N]) {
    const std::size_t len = field[0] < N ? field[0] : N - 1;
    return {reinterpret_cast<const char*>(field + 1), len};
}

// Stores a text in a field, cut to its capacity; the bytes after it stay.
template <std::size_t N> void SetFieldText(std::uint8_t (&field)[N], std::string_view text) {
    const std::size_t len = text.size() < N - 1 ? text.size() : N - 1;
    field[0] = static_cast<std::uint8_t>(len);
    for (std::size_t i = 0; i < len; ++i)
        field[1 + i] = static_cast<std::uint8_t>(text[i]);
}

// Key settings of new data files.
enum KeyTypes : std::uint8_t { StringKey = 0, LongIntKey = 1 };
extern KeyTypes DataKeyType;
inline constexpr bool AllowDuplicates = true;
// The secondary key of a receipt is its account, at this offset.
inline constexpr std::uint16_t ReceiptKey2Ofs = 11;

// The fiscal year of the file last created or opened; forms are built for it.
extern std::uint16_t FFYear;
extern std::uint16_t FFMnth;
extern std::string FBusinessName;

// The find operation's state, shared by all list windows.
inline constexpr bool Forward = true;
inline constexpr bool Backward = false;
extern PDataRec FoundRecord;
extern PDataRec OldFoundRecord;
extern std::string NameToFind; // at most 80 characters
extern bool FindDirection;

// Sets the find globals to their start-up values.
void InitRecordGlobals();

// Called by a collection as it releases a record: a find global that holds
// it becomes none, so that no reference outlives its receipt.
void ForgetFoundRecord(const void* record);
