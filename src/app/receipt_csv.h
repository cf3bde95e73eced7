#pragma once

#include "database/receipt.h"
#include "database/record_rows.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TCsvReader;
class TDataCollection;
class TForm;

// Receipts as CSV (RFC 4180, UTF-8, CR LF), for spreadsheets, banks and
// accountants. The columns, as the first line names them:
inline constexpr std::string_view CsvColumns = "date,account,name,amount,address,category,payment";

// The receipts of a collection of 112-byte receipt records, in its order,
// after a first line that names the columns: the date as 1992-07-15, the
// account without the blanks that align it, the amount with two decimals
// and no separators (1234.50), the category and the payment method by the
// texts the form's buttons show. A stored value that is no such thing (a
// damaged record) is written as it is stored, or as a number for a choice
// the form lacks, so that nothing is lost and an import refuses it. The
// text is handed to write in pieces of whole lines, each some tens of
// kilobytes, so that a year of receipts is never held whole; false as soon
// as write returns false.
bool WriteReceiptsCsv(const TDataCollection& collection, TForm& form,
                      const std::function<bool(std::string_view)>& write);

// How an import reads a CSV in another shape than the export's, such as a
// bank's, and what it does with the rows it cannot take.
struct TImportOptions {
    // The CSV column of each field named, field first ("date", "Posted").
    // When any is given, only these columns are read, the others ignored.
    std::vector<std::pair<std::string, std::string>> Columns;
    // The category and the payment of the rows when no column gives them.
    std::string Category, Payment;
    enum class TDates { Any, Iso, MonthFirst, DayFirst };
    TDates Dates = TDates::Any;
    bool SkipDebits = false;  // rows of a negative or empty amount
    bool SkipOutside = false; // rows dated outside the fiscal year
    bool Truncate = false;    // a name or address too long is cut, not refused
    enum class TDuplicates { Refuse, Skip, Allow };
    TDuplicates Duplicates = TDuplicates::Refuse;
    // The receipts already in the file, which a row equal in every field
    // duplicates; none when null.
    const TDataCollection* Existing = nullptr;
    // Told of each line skipped and each field cut, "NAME:LINE: what".
    std::function<void(const std::string&)> Note;
};

// Reads the text of --columns, "date=Posted,name=Description", into
// options.Columns; false, with why, when it names no field, a field twice
// or an empty column.
bool ParseColumnMap(std::string_view text, TImportOptions& options, std::string& why);

// The texts of a receipt's fields as the export writes them, in UTF-8 and
// before any quoting: the date as 1992-07-15, the account without its
// aligning blanks, the amount as 1234.50, or as it is stored when it does
// not read.
struct TReceiptTexts {
    std::string Date, Account, Name, Amount, Address;
};
TReceiptTexts ReceiptTexts(const TDataRec& r);

// The texts, in UTF-8, of the buttons of the form's field at offset (the
// category's or the payment's), in the order of their numbers.
std::vector<std::string> ChoiceTexts(TForm& form, std::size_t offset);

// The receipts of a CSV text, each row checked as the form checks what is
// typed into it (see TTextTaker). The first line names the columns, in
// any order and letter case; every row has a field for each. Errors holds
// one message for each refused line, "NAME:LINE: why" with the CSV's name,
// and when it is not empty Rows is not to be used. An amount may carry a
// currency sign and blanks around it; one that is negative or empty is a
// debit, refused unless skipped.
struct TCsvReceipts {
    TRecordRows Rows;
    std::vector<std::string> Errors;
    std::size_t Count = 0;   // the rows taken, also any past those kept in Rows
    std::size_t Refused = 0; // the lines refused
    std::size_t Skipped = 0; // the lines skipped, as the options ask
};
TCsvReceipts ReadReceiptsCsv(std::string_view csv, std::string_view csvName, TForm& form,
                             const TImportOptions& options = {});

// The same from a reader, such as one on a file read piece by piece: each
// refusal is handed to refuse as it is found instead of kept in Errors, and
// Rows keeps at most maxRows rows, so that memory does not grow with what
// would be refused as a whole. Room for expectedRows rows (no more than
// maxRows) is made at the start, so that Rows need not grow by steps.
TCsvReceipts ReadReceiptsCsv(TCsvReader& reader, std::string_view csvName, TForm& form,
                             const std::function<void(const std::string&)>& refuse,
                             std::size_t maxRows, std::size_t expectedRows = 0,
                             const TImportOptions& options = {});

// Adds the rows to a collection of 112-byte receipt records, each at its
// key's place: rows of equal keys in the order given, before the records
// the collection holds with that key (where the form would put each one,
// entered from the last to the first). The collection takes the rows over,
// leaving rows empty. False, the collection and the rows unchanged, when it
// would hold more than it may or memory runs out (its capacity may have
// grown).
bool AddInKeyOrder(TDataCollection& collection, TRecordRows& rows);
