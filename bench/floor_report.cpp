// The floor of "tillwrt journal FILE.RCT" and "tillwrt accounts FILE.RCT"
// with their default options: the least work a process can do to print
// either report of a data file. It maps the file, finds the receipts
// through the resource file's index, totals the amounts in cents and
// builds the report's pages by hand, line after line, in one buffer that
// goes out whenever it fills; the account report first sorts the receipts
// on its key. It links none of the program's libraries, checks no checksum
// and reads only the shapes of text the benchmark's files hold (dates
// 1992/07/01, amounts 1,234.50), so the program's time above it is what
// its own design costs.
//
// Usage: floor_report journal|accounts FILE.RCT, the report to the standard
// output, byte for byte as the program prints it for those files.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using std::string_view;

// A receipt as it lies in the file: length-prefixed texts of fixed room.
constexpr std::size_t DateAt = 0, AcctAt = 11, NameAt = 18, AmountAt = 54;
constexpr std::size_t DateRoom = 10, AcctRoom = 6, NameRoom = 35, AmountRoom = 12;

unsigned U16(const unsigned char* p) { return p[0] | p[1] << 8; }
std::uint32_t U32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

string_view Text(const unsigned char* rec, std::size_t at, std::size_t room) {
    return {reinterpret_cast<const char*>(rec + at + 1), std::min<std::size_t>(rec[at], room)};
}

// A receipt's texts, read where the record lies in the mapped file.
struct TReceipt {
    explicit TReceipt(const unsigned char* r)
        : Date(Text(r, DateAt, DateRoom)), Acct(Text(r, AcctAt, AcctRoom)),
          Name(Text(r, NameAt, NameRoom)), Amount(Text(r, AmountAt, AmountRoom)) {}
    string_view Date, Acct, Name, Amount;
};

struct TYear {
    std::string Business;
    unsigned Year = 0, Month = 0;
    const unsigned char* Records = nullptr;
    unsigned Count = 0, ItemSize = 0;
};

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "floor_report: %s\n", why);
    std::exit(2);
}

// The receipts of the collection stored under "FormData": after the type
// number, the record size, the count, limit and delta, the records, the
// duplicates flag, the key type, the business name and the key offset
// come the fiscal year and month.
TYear ReadYear(const unsigned char* b, std::size_t size) {
    if (size < 18 || std::memcmp(b, "TWRF", 4) != 0)
        Fail("no data file");
    const std::size_t index = U32(b + 8);
    const unsigned entries = U16(b + index);
    const unsigned char* e = b + index + 2;
    for (unsigned i = 0; i < entries; e += 1 + e[0] + 12, ++i) {
        if (string_view(reinterpret_cast<const char*>(e + 1), e[0]) != "FormData")
            continue;
        const unsigned char* p = b + U32(e + 1 + e[0]);
        TYear year;
        year.ItemSize = U16(p + 2);
        year.Count = U16(p + 4);
        year.Records = p + 10;
        p = year.Records + std::size_t{year.Count} * year.ItemSize;
        p += 2; // the duplicates flag and the key type
        year.Business.assign(reinterpret_cast<const char*>(p + 1), p[0]);
        p += 1 + p[0] + 2;
        year.Year = U16(p);
        year.Month = U16(p + 2);
        return year;
    }
    Fail("no receipts");
}

// 1,234.50 in cents.
std::int64_t Cents(string_view amount) {
    std::int64_t cents = 0;
    int decimals = -1;
    for (const char c : amount) {
        if (c >= '0' && c <= '9') {
            cents = cents * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.') {
            decimals = 0;
        }
    }
    for (int d = decimals < 0 ? 0 : decimals; d < 2; ++d)
        cents *= 10;
    return cents;
}

// Cents as the reports print a total: 20,221,110.00.
std::string Money(std::int64_t cents) {
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(cents / 100));
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            s += ',';
        s += digits[i];
    }
    std::snprintf(digits, sizeof digits, ".%02d", static_cast<int>(cents % 100));
    return s + digits;
}

void WriteAll(const char* bytes, std::size_t size) {
    for (std::size_t put = 0; put < size;) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes + put, size - put);
        if (n <= 0)
            Fail("cannot write the report");
        put += static_cast<std::size_t>(n);
    }
}

// The pages of a report: at most 61 lines each, headers included, the
// pages after the first after a form feed; every line ends in CR LF. They
// go out through one buffer of 64 KiB, written whenever it fills: memory a
// process touches for the first time costs more than the writes.
class TPages {
public:
    explicit TPages(std::string header) : Header(std::move(header)) {}
    ~TPages() { WriteAll(Out, Used); }

    // A receipt's line: the account in 10 columns, the name in 38, the date
    // month first and the amount right-aligned to end in column 72.
    void Detail(string_view acct, string_view name, string_view date, string_view amount) {
        Break();
        char* line = Room(74);
        std::memset(line, ' ', 72);
        std::memcpy(line, acct.data(), acct.size());
        std::memcpy(line + 10, name.data(), name.size());
        std::memcpy(line + 48, date.data() + 5, 5);
        line[53] = '/';
        std::memcpy(line + 54, date.data(), 4);
        std::memcpy(line + 72 - amount.size(), amount.data(), amount.size());
        line[72] = '\r';
        line[73] = '\n';
        ++Lines;
    }
    void Line(string_view text) {
        Break();
        Put(text);
        Put("\r\n");
        ++Lines;
    }
    // A blank line, or at the top of a page only the page's start.
    void Blank() {
        if (Full())
            return Heading();
        Put("\r\n");
        ++Lines;
    }
    // A total line: head, periods to fill room less the amount, the amount.
    void Total(string_view head, int room, std::int64_t cents) {
        const std::string amount = Money(cents);
        Line(std::string(head) +
             std::string(std::max(room - static_cast<int>(amount.size()), 0), '.') + " " + amount);
    }

private:
    bool Full() const { return Lines == 0 || Lines > 60; }
    void Break() {
        if (Full())
            Heading();
    }
    void Heading() {
        if (Pages++ > 0)
            Put("\f");
        Put(Header);
        Lines = 5;
    }
    char* Room(std::size_t n) {
        if (Used + n > sizeof Out) {
            WriteAll(Out, Used);
            Used = 0;
        }
        Used += n;
        return Out + Used - n;
    }
    void Put(string_view text) { std::memcpy(Room(text.size()), text.data(), text.size()); }

    std::string Header;
    char Out[64 * 1024];
    std::size_t Used = 0;
    int Lines = 0;
    int Pages = 0;
};

std::string Centered(const std::string& s) {
    const std::size_t pad = s.size() < 80 ? 80 - s.size() : 0;
    return std::string(pad / 2, ' ') + s + std::string(pad - pad / 2, ' ') + "\r\n";
}

std::string MonthFirst(const std::string& date) { return date.substr(5) + "/" + date.substr(0, 4); }

bool Leap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The first and the last day of the fiscal year, stored year first.
void FiscalYear(const TYear& y, std::string& first, std::string& last) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const unsigned lastMonth = y.Month == 1 ? 12 : y.Month - 1;
    const unsigned lastYear = y.Month == 1 ? y.Year : y.Year + 1;
    const unsigned lastDay = days[lastMonth - 1] + (lastMonth == 2 && Leap(lastYear));
    char text[40];
    std::snprintf(text, sizeof text, "%04u/%02u/01", y.Year, y.Month);
    first = text;
    std::snprintf(text, sizeof text, "%04u/%02u/%02u", lastYear, lastMonth, lastDay);
    last = text;
}

void Journal(const TYear& y, const std::string& header, string_view first, string_view last) {
    TPages pages(header);
    std::int64_t total = 0;
    for (unsigned i = 0; i < y.Count; ++i) {
        const TReceipt r(y.Records + std::size_t{i} * y.ItemSize);
        if (r.Date < first || r.Date > last)
            continue;
        total += Cents(r.Amount);
        pages.Detail(r.Acct, r.Name, r.Date, r.Amount);
    }
    pages.Blank();
    pages.Total("     Total ", 60, total);
    pages.Line("\f");
}

// The account report's order is that of account, name, date and amount.
// The account, packed into a number, decides most comparisons alone.
struct TLine {
    explicit TLine(const unsigned char* r) : Rec(r) {
        const string_view acct = TReceipt(r).Acct;
        for (std::size_t i = 0; i < AcctRoom; ++i)
            Acct = Acct << 8 | (i < acct.size() ? static_cast<unsigned char>(acct[i]) : 0);
    }
    std::uint64_t Acct = 0;
    const unsigned char* Rec;
};

// How many lines ahead of the one printed its record is fetched.
constexpr std::size_t Ahead = 24;

bool Before(const TLine& x, const TLine& y) {
    if (x.Acct != y.Acct)
        return x.Acct < y.Acct;
    const TReceipt a(x.Rec), b(y.Rec);
    if (a.Name != b.Name)
        return a.Name < b.Name;
    if (a.Date != b.Date)
        return a.Date < b.Date;
    return a.Amount < b.Amount;
}

void Accounts(const TYear& y, const std::string& header, string_view first, string_view last) {
    std::vector<TLine> lines;
    lines.reserve(y.Count);
    for (unsigned i = 0; i < y.Count; ++i) {
        const unsigned char* rec = y.Records + std::size_t{i} * y.ItemSize;
        const TReceipt r(rec);
        if (r.Date >= first && r.Date <= last && r.Acct >= "     0" && r.Acct <= "999999")
            lines.emplace_back(rec);
    }
    std::stable_sort(lines.begin(), lines.end(), Before);
    TPages pages(header);
    std::int64_t total = 0, account = 0, before = 0;
    string_view acct;
    // An account of one line has no total line; nor has one of 0.
    const auto close = [&](std::int64_t lastLine) {
        if (account != lastLine && account > 0)
            pages.Total("               Total for Account " + std::string(acct),
                        46 - 8 - static_cast<int>(acct.size()), account);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The records come out of order: those a few lines on are asked
        // for early, since waiting on memory is most of this loop's time.
        if (i + Ahead < lines.size()) {
            __builtin_prefetch(lines[i + Ahead].Rec);
            __builtin_prefetch(lines[i + Ahead].Rec + 64);
        }
        const TReceipt r(lines[i].Rec);
        const std::int64_t cents = Cents(r.Amount);
        const bool opens = r.Acct != acct;
        if (opens) {
            close(before);
            pages.Blank();
            acct = r.Acct;
            account = 0;
        }
        total += cents;
        account += cents;
        pages.Detail(opens ? r.Acct : string_view(), opens ? r.Name : string_view(), r.Date,
                     r.Amount);
        if (i + 1 == lines.size())
            close(cents);
        before = cents;
    }
    pages.Blank();
    pages.Total("     Total ", 60, total);
    pages.Line("\f");
}

} // namespace

int main(int argc, char** argv) {
    const string_view report = argc == 3 ? argv[1] : "";
    if (report != "journal" && report != "accounts")
        Fail("usage: floor_report journal|accounts FILE.RCT");
    // The file is mapped whole: its pages are those the system already
    // holds, where a read would copy them into memory new to the process.
    const int fd = ::open(argv[2], O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        Fail("cannot open the data file");
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED)
        Fail("cannot read the data file");
    const TYear year = ReadYear(static_cast<const unsigned char*>(map), size);
    std::string first, last;
    FiscalYear(year, first, last);
    const std::string header =
        Centered(year.Business + (report == "journal" ? " Tillwright" : " Receipts By Account")) +
        Centered("for " + MonthFirst(first) + " to " + MonthFirst(last)) + " \r\n" +
        "  Acct #    Account Name" + std::string(28, ' ') + "Date" + std::string(10, ' ') +
        "Amount\r\n \r\n";
    if (report == "journal")
        Journal(year, header, first, last);
    else
        Accounts(year, header, first, last);
    return 0;
}
