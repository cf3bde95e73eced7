#pragma once

#include "util/money.h"

#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class TDataCollection;
class TPrinter;

// The journal layout that the journal and the account report print: the
// page header, the detail line and the total lines.

// A text of at most 16 bytes as two numbers and its length, which order as
// the texts do: its bytes most significant first, with zeros past its end,
// and then the shorter first. The reports pick receipts by ranges of dates
// and accounts, one comparison or two for each receipt of the year.
struct TShortText {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
    std::size_t Length = 0;

    explicit TShortText(std::string_view text) {
        unsigned char bytes[16] = {};
        Length = text.size() < 16 ? text.size() : 16;
        std::memcpy(bytes, text.data(), Length);
        Set(bytes);
    }
    // The text of a stored field of at most 16 characters, its bytes read
    // whole and those past its length left out.
    template <std::size_t N> explicit TShortText(const std::uint8_t (&field)[N]) {
        static_assert(N - 1 <= 16);
        unsigned char bytes[16] = {};
        std::memcpy(bytes, field + 1, N - 1);
        Length = field[0] < N ? field[0] : N - 1;
        Set(bytes);
        const auto kept = [](std::size_t bytesKept) {
            return bytesKept >= 8   ? ~std::uint64_t{0}
                   : bytesKept == 0 ? std::uint64_t{0}
                                    : ~std::uint64_t{0} << (64 - 8 * bytesKept);
        };
        High &= kept(Length);
        Low &= kept(Length > 8 ? Length - 8 : 0);
    }

    auto operator<=>(const TShortText&) const = default;

private:
    void Set(const unsigned char (&bytes)[16]) {
        std::memcpy(&High, bytes, 8);
        std::memcpy(&Low, bytes + 8, 8);
        if constexpr (std::endian::native == std::endian::little) {
            High = __builtin_bswap64(High);
            Low = __builtin_bswap64(Low);
        }
    }
};

// The business name of a data file, as its reports print it.
std::string BusinessNameOf(const TDataCollection& collection);

// Header lines 1 to 5 of the journal and the account report: the title
// centred, the date range month first, the column line, and blanks.
void SetReportHeaders(TPrinter& printer, std::string_view title, std::string_view beginDate,
                      std::string_view endDate);

// Prints a receipt's line in the journal layout: the account in columns 1
// to 10, the name from column 11, the date month first and the amount as
// stored, right-aligned to end in column 72. The line is built in place:
// a year's report prints one for every receipt.
void PrintDetailLine(TPrinter& printer, std::string_view acct, std::string_view name,
                     std::string_view date, std::string_view amount);

// Prints a receipt's address line: the address from column 15.
void PrintAddressLine(TPrinter& printer, std::string_view address);

// The title of a report's window: the report, the business and the dates,
// month first: "Journal: Acme Tools, 07/01/1992 to 06/30/1993", one date
// when the report is of one day.
std::string ReportTitle(std::string_view report, const TDataCollection& collection,
                        std::string_view beginDate, std::string_view endDate);

// Count characters c, none for a count below 1.
std::string Fill(int count, char c);

// A stored date month first: 1992/03/07 gives 03/07/1992.
std::string ModStdDate(std::string_view stored);

// A total line: head, periods to fill room less the length of the amount's
// text, a blank and that text.
inline constexpr std::string_view TotalFor = "               Total for ";
std::string TotalLine(std::string_view head, int room, TMoney amount);

// "               Total for " + name + periods + the amount, ending in
// column 72; nothing unless the amount is above 0.
void PrintNamedTotal(TPrinter& printer, std::string_view name, TMoney amount);

// The grand-total line, after a blank line; printed whatever the total.
void PrintGrandTotal(TPrinter& printer, TMoney total);
