/*
 * Renders a receipt collection as an accounting journal or a JSON array, and lists the receipts a
 * journal cannot hold. Both writers append to one string owned by TPieces, which passes it to the
 * caller's callback at entry boundaries once it is large enough, and both end with a flush for the
 * rest. The journal writer does not report bad dates or amounts: JournalRefusals has to be called
 * first and return nothing, or an unreadable amount would go out as a default TMoney. The JSON
 * writer has no such condition, since it writes unreadable fields as they are stored.
 */
#include "app/receipt_export.h"

#include "app/receipt_csv.h"
#include "database/data_collection.h"
#include "database/form.h"
#include "database/receipt.h"
#include "platform/cp437.h"
#include "streams/memory.h"
#include "util/date_util.h"
#include "util/fiscal_calendar.h"
#include "util/money.h"
#include "util/str_util.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>

namespace {

// The accounts of the categories and of the payments, by their numbers.
constexpr std::string_view CategoryAccount[] = {
    "Assets:Receivable",    "Income:Cash Sales",        "Liabilities:Sales Tax",
    "Liabilities:Deposits", "Income:Fees and Services", "Income:Refunds",
    "Income:Other"};
// Indexed by the stored payment number, so the order is fixed by the records: 1 is Assets:Cash, 3
// is Assets:Credit Cards.
constexpr std::string_view PaymentAccount[] = {"Assets:Checks", "Assets:Cash",
                                               "Assets:Money Orders", "Assets:Credit Cards"};
// A choice added to the names without an account here stops the build, instead of sending its
// receipts to an Unknown account.
static_assert(std::size(CategoryAccount) == std::size(CategoryName));
static_assert(std::size(PaymentAccount) == std::size(PaidByName));

// N is deduced from the table, so the bound follows its length: with four payment accounts, 3
// gives the last one and 4 gives unknown.
template <std::size_t N>
std::string_view AccountOf(const std::string_view (&accounts)[N], std::uint16_t value,
                           std::string_view unknown) {
    return value < N ? accounts[value] : unknown;
}

// The pieces handed on: a line is far shorter than this.
constexpr std::size_t Piece = 60 * 1024;

// Hands out the whole lines gathered once they pass a piece.
class TPieces {
public:
    // Reserves a piece plus the entry that takes it past the limit, so the string seldom has to
    // grow. The callback is held by reference and must outlive this object.
    explicit TPieces(const std::function<bool(std::string_view)>& write) : Write(write) {
        Text.reserve(Piece + 1024);
    }
    // The reference stays good across flushes, because Text is cleared but not replaced;
    // WriteReceiptsJson holds on to it for its whole loop.
    std::string& Out() { return Text; }
    // After a whole line: false when a piece could not be written.
    bool Line() { return Text.size() < Piece || Flush(); }
    // Empty text succeeds without a call to Write. The text is dropped even when Write fails, so a
    // failed piece cannot be retried; the writers return at once.
    bool Flush() {
        const bool ok = Text.empty() || Write(Text);
        Text.clear();
        return ok;
    }

private:
    const std::function<bool(std::string_view)>& Write;
    std::string Text;
};

// A file name may hold any byte but the comment must stay one line.
std::string OneLine(std::string_view s) {
    std::string line(s);
    // Bytes from 0x80 up pass, which keeps UTF-8 sequences whole. Without the cast they would
    // compare as negative, and be replaced, where char is signed.
    std::replace_if(
        line.begin(), line.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
    return line;
}

// A stored date as 07/01/1992.
std::string MonthFirst(std::string_view stored) {
    const std::optional<DateRec> d = ReadStoredDate(stored);
    if (!d)
        return Cp437ToUtf8(stored);
    char text[24];
    std::snprintf(text, sizeof text, "%02u/%02u/%04u", d->Month, d->Day, d->Year);
    return text;
}

// No value for text that is no date, which JournalRefusals uses as its test; MonthFirst falls back
// to the stored text instead.
std::optional<std::string> IsoDate(std::string_view stored) {
    const std::optional<DateRec> d = ReadStoredDate(stored);
    if (!d)
        return std::nullopt;
    char text[24];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", d->Year, d->Month, d->Day);
    return text;
}

// Business and file name both go through OneLine, since a line break in either would end the
// comment and leave the rest to be parsed as journal entries. A blank business is left out
// together with its comma.
void AppendHeading(std::string& out, const TDataCollection& collection, std::string_view fileName) {
    out += "; ";
    if (const std::string_view business = Trimmed(PStrText(collection.BusinessName));
        !business.empty())
        out += OneLine(Cp437ToUtf8(business)) + ", ";
    const TFiscalCalendar calendar(collection.FiscalYear, collection.FiscalMonth);
    out += "receipts of the fiscal year from " + MonthFirst(calendar.FirstDay()) + " to " +
           MonthFirst(calendar.MonthEnd.back()) + ", from " + OneLine(fileName) + "\n";
}

// The transaction of a receipt whose date and amount read.
void AppendTransaction(std::string& out, const TDataRec& r) {
    // Must outlive address, which is a view into it; code and payee are copies because they are
    // edited. Account 1042 and name "Lee; Sons" give "1992-07-15 * (1042) Lee, Sons".
    const TReceiptTexts t = ReceiptTexts(r);
    std::string code(Trimmed(t.Account));
    // A parenthesis would end the code or start another.
    std::replace(code.begin(), code.end(), '(', '[');
    std::replace(code.begin(), code.end(), ')', ']');
    std::string payee(Trimmed(t.Name));
    // hledger ends the description at any semicolon.
    std::replace(payee.begin(), payee.end(), ';', ',');
    const std::string_view address = Trimmed(t.Address);
    out += IsoDate(FieldText(r.RcptDate)).value_or(t.Date);
    out += " *";
    // Without a code, a payee in parentheses would be read as one: an
    // empty code comes first.
    if (!code.empty() || payee.starts_with('('))
        out += " (" + code + ")";
    if (!payee.empty())
        out += " " + payee;
    if (!address.empty())
        // Without a payee, ledger would take the comment for it; a comment
        // line of its own belongs to the transaction in both tools.
        out += (payee.empty() ? "\n    ; " : "  ; ") + std::string(address);
    out += "\n";
    // The two postings carry the same amount with opposite signs, so each transaction balances to
    // zero.
    const TMoney amount = ReadAmount(FieldText(r.RcptAmnt)).value_or(TMoney());
    out += "    ";
    out += AccountOf(PaymentAccount, r.GetPaidBy(), "Assets:Unknown");
    // Account names may hold single spaces, as Assets:Money Orders does, so two are needed to end
    // the name and begin the amount.
    out += "  $";
    out += amount.Text().View();
    out += "\n    ";
    out += AccountOf(CategoryAccount, r.GetRcptType(), "Income:Unknown");
    out += "  $";
    out += (-amount).Text().View();
    out += "\n";
}

// The cast is unchecked: it holds only for a collection of receipt records, with i from 0 to Count
// - 1.
const TDataRec& Receipt(const TDataCollection& collection, int i) {
    return *static_cast<const TDataRec*>(collection.Items[i]);
}

// A choice the form lacks as its number, as the CSV writes it.
std::string ChoiceText(const std::vector<std::string>& texts, std::uint16_t value) {
    return value < texts.size() ? texts[value] : std::to_string(value);
}

} // namespace

bool WriteReceiptsJournal(const TDataCollection& collection, std::string_view fileName,
                          const std::function<bool(std::string_view)>& write) {
    TPieces pieces(write);
    AppendHeading(pieces.Out(), collection, fileName);
    for (int i = 0; i < collection.Count; ++i) {
        // Placed before the transaction, so it also separates the first one from the heading.
        pieces.Out() += "\n";
        AppendTransaction(pieces.Out(), Receipt(collection, i));
        if (!pieces.Line())
            return false;
    }
    // Hands on what is left below a full piece; for an empty collection that is the heading alone.
    return pieces.Flush();
}

// Uses the same two readers as AppendTransaction, so an empty result means that neither of its
// fallbacks will be reached.
std::vector<std::string> JournalRefusals(const TDataCollection& collection) {
    std::vector<std::string> refusals;
    for (int i = 0; i < collection.Count; ++i) {
        const TDataRec& r = Receipt(collection, i);
        const bool date = IsoDate(FieldText(r.RcptDate)).has_value();
        const bool amount = ReadAmount(FieldText(r.RcptAmnt)).has_value();
        if (date && amount)
            continue;
        const TReceiptTexts t = ReceiptTexts(r);
        // Receipts count from 1. One that fails twice still gives a single message, such as:
        // receipt 3 ("Lee"): the date "x" is no date, the amount "y" is no amount.
        std::string why = "receipt " + std::to_string(i + 1) + " (";
        AppendJsonString(why, t.Name);
        why += "): ";
        if (!date) {
            why += "the date ";
            AppendJsonString(why, t.Date);
            why += " is no date";
        }
        if (!amount) {
            why += date ? "the amount " : ", the amount ";
            AppendJsonString(why, t.Amount);
            why += " is no amount";
        }
        refusals.push_back(why);
    }
    return refusals;
}

bool WriteReceiptsJson(const TDataCollection& collection, TForm& form,
                       const std::function<bool(std::string_view)>& write) {
    // Read from the form once; each receipt then only looks up its number.
    const std::vector<std::string> categories = ChoiceTexts(form, offsetof(TDataRec, RcptType));
    const std::vector<std::string> payments = ChoiceTexts(form, offsetof(TDataRec, PaidBy));
    TPieces pieces(write);
    std::string& out = pieces.Out();
    out += "[";
    for (int i = 0; i < collection.Count; ++i) {
        const TDataRec& r = Receipt(collection, i);
        const TReceiptTexts t = ReceiptTexts(r);
        const std::pair<std::string_view, std::string_view> fields[] = {
            {"date", t.Date},     {"account", t.Account}, {"name", t.Name},
            {"amount", t.Amount}, {"address", t.Address},
        };
        // The comma comes before every object but the first, so none trails after the last, which
        // JSON forbids.
        out += i == 0 ? "\n{" : ",\n{";
        for (const auto& [name, text] : fields) {
            out += "\"";
            out += name;
            out += "\":";
            AppendJsonString(out, text);
            out += ",";
        }
        out += "\"category\":";
        AppendJsonString(out, ChoiceText(categories, r.GetRcptType()));
        out += ",\"payment\":";
        AppendJsonString(out, ChoiceText(payments, r.GetPaidBy()));
        out += "}";
        if (!pieces.Line())
            return false;
    }
    out += collection.Count == 0 ? "]\n" : "\n]\n";
    return pieces.Flush();
}

// Appends to out without clearing it. Bytes from 0x80 up are copied unchanged, so the result is
// valid UTF-8 only if the input is.
void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", b);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}
