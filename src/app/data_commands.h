#pragma once

#include <string_view>

// The data-file commands of the command line:
//   tillwrt new --business NAME --year YYYY --month M
//   tillwrt export FILE.RCT [-o FILE] [--format csv|journal|json]
//   tillwrt import FILE.RCT FILE.csv
// new makes the data file of a fiscal year as File, New does; export writes
// the receipts as CSV, a ledger journal or JSON; import adds the rows of a
// CSV file, each checked as the receipt form checks what is typed, and
// saves as F2 does.
//
// Exit codes: 0 done; 1 the output or the data file could not be written
// (an import's data file is then as it was); 2 a refused argument, value,
// row or file (nothing is written).
bool IsDataCommand(std::string_view name);
int DataCommand(int argc, char** argv);
