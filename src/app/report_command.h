#pragma once

#include <string_view>

// The reports from the command line:
//   tillwrt journal|accounts|cash FILE.RCT [options] [-o FILE]
// Each option sets the field of the same name in the report's dialog and is
// checked as that field checks what is typed; the report goes to the
// standard output, or to FILE. With --format printer (the default for a
// file or a pipe) it is byte for byte as the printer receives it; with
// --format text (the default for a terminal) it is UTF-8 text with the
// overprinted lines merged and a rule between pages.

// Exit codes: 0 printed; 1 the output could not be written; 2 a refused
// option or value, or a data file that cannot be read (nothing is written).
bool IsReportCommand(std::string_view name);
int ReportCommand(int argc, char** argv);
