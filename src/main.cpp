#include "app/data_commands.h"
#include "app/rcpt_app.h"
#include "app/report_command.h"
#include "database/receipt.h"
#include "streams/memory.h"
#include "ui/drivers/ncurses_driver.h"
#include "util/date_util.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// The terminal cannot run the program: no terminal, an unknown type, or one
// that cannot place the cursor.
constexpr int NoTerminalExit = 3;

const char* const Usage = "usage: tillwrt [--help | --version]\n";

// The printer ports, as the help text tells of them.
const char* const PrinterHelp =
    "\nReports print to the port chosen in their dialog, or with Screen open in a\n"
    "window to read first. LPT1, LPT2 and LPT3 write the files LPT1.PRN, LPT2.PRN\n"
    "and LPT3.PRN in the current directory, each replaced by the next report,\n"
    "unless a setting names another destination:\n"
    "\n"
    "TILLWRT_LPT1  (likewise TILLWRT_LPT2, TILLWRT_LPT3) a file or device path,\n"
    "              such as /dev/usb/lp0, or | and a command that receives the\n"
    "              report on its input, such as '|lp -d office'. The command is\n"
    "              split into words at blanks ('...' and \"...\" hold blanks) and\n"
    "              run without a shell.\n";

int Options(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("Tillwright 1.1\n", stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Usage, stdout);
        std::fputs(DataUsage, stdout);
        std::fputs(ReportUsage, stdout);
        std::fputs("\nKeeps the cash receipts of a small business, one data file per fiscal year,\n"
                   "and prints the journal, daily cash and account reports. Run it without\n"
                   "arguments in a terminal of at least 80 by 25. F1 shows help, Alt-X exits.\n"
                   "\nnew creates the data file of a fiscal year in the current directory, as\n"
                   "File, New does, and prints its name (Acme Tools from July 1992 is\n"
                   "AT199207.RCT). export writes the receipts as CSV (UTF-8, a first line\n"
                   "naming the columns date,account,name,amount,address,category,payment) to\n"
                   "the standard output or FILE; --format journal writes them as a journal\n"
                   "that ledger and hledger read, --format json as a JSON array of the same\n"
                   "fields, one object a line. import adds the rows of a CSV file with\n"
                   "those columns, each checked as the receipt form checks it, and saves as F2\n"
                   "does, keeping FILE.BAK; if any row is refused, each is reported as\n"
                   "FILE.csv:LINE: why, and nothing is added. A debit (a negative or empty\n"
                   "amount) and a row equal to a receipt in the file are refused. Its options\n"
                   "read a bank's export: --columns names the column of each field,\n"
                   "--skip-debits, --skip-outside and --skip-duplicates skip what is no new\n"
                   "receipt of the year, listing each line skipped, and --dry-run checks and\n"
                   "reports without writing.\n"
                   "\nThe report commands print a report of the data file FILE.RCT to the\n"
                   "standard output (-o FILE: to FILE). --format printer writes it byte for\n"
                   "byte as the printer receives it, the default for a file or a pipe;\n"
                   "--format text, the default for a terminal, writes UTF-8 text with LF line\n"
                   "ends, underlined lines merged and a ruled line between pages, in place of\n"
                   "form feeds. Each option sets the dialog field of that name and is checked\n"
                   "as the field checks it; dates are typed month first (03/07/1993). Without\n"
                   "any of the check-box options the dialog's default applies; with any,\n"
                   "exactly those.\n"
                   "\nExit status: 0 done; 1 the output or a file could not be written (an\n"
                   "import's data file is then as it was); 2 a refused option, value, row or\n"
                   "file, an unreadable data file or one open in the program (nothing is\n"
                   "written).\n"
                   "\nNO_COLOR  when set, the screen uses no colours.\n",
                   stdout);
        std::fputs(PrinterHelp, stdout);
        return 0;
    }
    std::fputs(Usage, stderr);
    std::fputs(DataUsage, stderr);
    std::fputs(ReportUsage, stderr);
    return 2;
}

// Output that cannot be written (a full disk, a closed pipe) is an error,
// not a success: the caller would otherwise take a cut-off text for whole.
int Finish(int code) {
    const bool failed = std::ferror(stdout) != 0;
    if (std::fclose(stdout) != 0 || failed) {
        std::fprintf(stderr, "tillwrt: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return code;
}

// What the program sets up before its first command, in the terminal or on
// the command line: the memory reserve, the find globals and today's date.
void InitState() {
    InitMemory();
    InitRecordGlobals();
    InitDates();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (IsReportCommand(argv[1]) || IsDataCommand(argv[1]))) {
        InitState();
        return Finish(IsReportCommand(argv[1]) ? ReportCommand(argc, argv)
                                               : DataCommand(argc, argv));
    }
    if (argc > 1)
        return Finish(Options(argc, argv));
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("tillwrt: needs a terminal\n", stderr);
        return NoTerminalExit;
    }
    std::unique_ptr<TNcursesDriver> driver;
    try {
        driver = std::make_unique<TNcursesDriver>();
    } catch (const TTerminalError& e) {
        std::fprintf(stderr, "tillwrt: %s\n", e.what());
        return NoTerminalExit;
    }

    InitState();
    int code = 0;
    {
        SetDriver(driver.get());
        try {
            TRcptApp app;
            app.Run();
        } catch (const TProgramHangup& hangup) {
            // Ended from outside: the shell's convention for a signal, or 1
            // when the terminal went away.
            code = hangup.Signal ? 128 + hangup.Signal : 1;
        }
        SetDriver(nullptr);
    }
    driver.reset();
    return code;
}
