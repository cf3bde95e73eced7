#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDataCollection;
class TForm;

// The receipts of a collection of 112-byte receipt records, in its order,
// as a journal that ledger and hledger read (UTF-8, LF): a first comment
// line that names the business, the fiscal year and the data file by
// fileName, then one cleared transaction per receipt, a blank line between
// them. The amount goes to the asset account of the payment and is taken
// from the account of the category; a choice the form lacks (a damaged
// record) has the account Assets:Unknown or Income:Unknown. Only for a
// collection in which JournalRefusals finds nothing. The text is handed to
// write in pieces of whole lines; false as soon as write returns false.
bool WriteReceiptsJournal(const TDataCollection& collection, std::string_view fileName,
                          const std::function<bool(std::string_view)>& write);

// Why receipts of a collection cannot go into a journal, one message for
// each: a date that is no calendar date or an amount that does not read,
// which the tools would refuse or read as another amount.
std::vector<std::string> JournalRefusals(const TDataCollection& collection);

// The receipts as a JSON array, one object a line, with the fields the CSV
// export writes, of the same names and texts (the amount too is a text,
// "1234.50", so that no amount is read as a binary real). An empty
// collection gives [].
bool WriteReceiptsJson(const TDataCollection& collection, TForm& form,
                       const std::function<bool(std::string_view)>& write);

// A text as a JSON string, in quotes: a quote, a backslash and control
// characters escaped.
void AppendJsonString(std::string& out, std::string_view utf8);
