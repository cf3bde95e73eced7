/*
 * Builds the help and usage texts of the command line from one table of commands. Commands holds
 * the table; Find looks a command up and Synopsis lays out its usage lines. ProgramUsage strings
 * together every synopsis, ProgramHelp puts the general description, settings and exit codes after
 * it, and CommandHelp assembles one command's page, adding the shared report texts where they
 * belong. These three return strings and print nothing; only RefuseUsage writes, to the standard
 * error. Nothing here parses options, so the texts have to be kept in step with the code that
 * does.
 */
#include "app/command_help.h"

#include "app/command_exit.h"

#include <cstdio>
#include <vector>

namespace {

// A command's synopsis, a line or more after "tillwrt ", its help down to
// the list of its options, and what follows that list.
struct TCommandText {
    std::string_view Name;
    // At least one line is needed, since CommandHelp looks at the last one. That line must be
    // ReportOutput for a report and for nothing else.
    std::vector<std::string_view> Synopsis;
    // A report's Help has to end inside its option list, because CommandHelp goes straight on with
    // the shared options.
    std::string_view Help;
    // Empty unless the entry gives it; new, export and import leave it out.
    std::string_view After = {};
};

// What the three reports share.
constexpr std::string_view ReportOutput = "[--format printer|text] [-o FILE]";

// Continues the option list of a report's Help, so it opens with no blank line and keeps the same
// columns: options from column 2, descriptions from column 20.
constexpr std::string_view ReportOptionsHelp =
    "  --format printer  the bytes the printer receives, in code page 437: lines\n"
    "                    end in CR LF, pages of at most 61 lines are separated by\n"
    "                    form feeds; the default for a file or a pipe\n"
    "  --format text     UTF-8 text for a person: lines end in LF, underlined\n"
    "                    lines are merged and a ruled line separates the pages;\n"
    "                    the default for a terminal\n"
    "  -o FILE           print to FILE instead, whole or not at all\n";

// Set apart by a blank line that CommandHelp adds, as this paragraph applies to the whole list of
// options and not to its last one.
constexpr std::string_view ReportNotesHelp =
    "Each option sets the dialog field of that name and is checked as the field\n"
    "checks what is typed; a field not given keeps the dialog's default. Dates\n"
    "are typed month first (08/01/1992, 8/1/92) or year first (1992-08-01) and\n"
    "lie in the file's fiscal year; amounts have at most two decimals (1,200.00).\n";

// The order of the entries is the order in which ProgramUsage lists them. Nothing wraps the texts
// later, so each line carries its own break and has to fit the terminal as typed; an option too
// long for its column, such as --columns FIELD=COLUMN,..., gets its description on the next line.
const std::vector<TCommandText>& Commands() {
    // Built on the first call and kept until the program ends, so references to it and the
    // pointers from Find stay good. The string_views inside point at literals, which last as long.
    static const std::vector<TCommandText> commands = {
        {"new",
         {"new --business NAME --year YYYY --month M"},
         "Creates the data file of a fiscal year in the current directory, as File,\n"
         "New does, and prints its name: Acme Tools from July 1992 is AT199207.RCT.\n"
         "An existing file for that fiscal year is refused.\n"
         "\n"
         "  --business NAME   the business, 1 to 80 characters\n"
         "  --year YYYY       the year in which the fiscal year begins, 1900 to 9999\n"
         "  --month M         its first month, 1 to 12 or its name (July)\n"},
        {"export",
         {"export FILE.RCT [-o FILE] [--format csv|journal|json]"},
         "Writes the receipts of the data file, in the file's order, to the\n"
         "standard output. It reads the file even while the program has it open.\n"
         "\n"
         "  --format csv      CSV (UTF-8, CR LF) with a first line naming the columns\n"
         "                    date,account,name,amount,address,category,payment;\n"
         "                    the default\n"
         "  --format journal  a journal that ledger and hledger read, one cleared\n"
         "                    transaction a receipt\n"
         "  --format json     a JSON array (UTF-8) of the CSV's fields, one object a\n"
         "                    line\n"
         "  -o FILE           write to FILE instead, whole or not at all\n"},
        {"import",
         {"import FILE.RCT FILE.csv [--columns FIELD=COLUMN,...]",
          "[--category NAME] [--payment NAME]", "[--date-format iso|month-first|day-first]",
          "[--skip-debits] [--skip-outside] [--truncate]",
          "[--skip-duplicates | --allow-duplicates]", "[--dry-run]"},
         "Adds the rows of a CSV file (UTF-8, a byte order mark allowed) to the data\n"
         "file, each checked as the receipt form checks what is typed, and saves as\n"
         "F2 does, keeping FILE.BAK. The first line names the columns that export\n"
         "writes. If any row is refused, each is reported as FILE.csv:LINE: why,\n"
         "and nothing is added. A debit (a negative or empty amount) and a row equal\n"
         "to a receipt in the file are refused.\n"
         "\n"
         "  --columns FIELD=COLUMN,...\n"
         "                    the column of each field (date, account, name, amount,\n"
         "                    address, category, payment) by the name on the first\n"
         "                    line; other columns are ignored\n"
         "  --category NAME   the category of the rows, where no column gives it\n"
         "  --payment NAME    the payment of the rows, where no column gives it\n"
         "  --date-format iso|month-first|day-first\n"
         "                    dates written 1992-07-15, 07/15/1992 or 15/07/1992\n"
         "  --skip-debits     skip the rows of debits\n"
         "  --skip-outside    skip the rows dated outside the fiscal year\n"
         "  --truncate        cut a name to 35 characters and an address to 40\n"
         "  --skip-duplicates skip the rows equal to a receipt in the file\n"
         "  --allow-duplicates\n"
         "                    import such rows\n"
         "  --dry-run         check and report everything, write nothing\n"
         "\n"
         "Every line skipped and every text cut is listed on the standard error.\n"},
        {"journal",
         {"journal FILE.RCT [--from DATE] [--to DATE] [--detail] [--address]",
          "[--by-day] [--by-month] [--by-quarter] [--by-category]", ReportOutput},
         "Prints the journal of receipts of the data file to the standard output.\n"
         "\n"
         "  --from DATE       the first day, by default the fiscal year's first\n"
         "  --to DATE         the last day, by default the fiscal year's last\n"
         "  --detail          a line for each receipt\n"
         "  --address         the address below each receipt's line\n"
         "  --by-day          subtotals by day\n"
         "  --by-month        subtotals by month\n"
         "  --by-quarter      subtotals by quarter\n"
         "  --by-category     subtotals by income category\n",
         "Without any of --detail to --by-category the detail is printed, as the\n"
         "dialog starts; with any, exactly those.\n"},
        {"accounts",
         {"accounts FILE.RCT [--from DATE] [--to DATE] [--first-account N]",
          "[--last-account N] [--detail] [--address]", ReportOutput},
         "Prints the receipts by account of the data file to the standard output.\n"
         "\n"
         "  --from DATE       the first day, by default the fiscal year's first\n"
         "  --to DATE         the last day, by default the fiscal year's last\n"
         "  --first-account N the first account, by default 0\n"
         "  --last-account N  the last account, by default 999999\n"
         "  --detail          a line for each receipt\n"
         "  --address         the address below each receipt's line\n",
         "Without --detail or --address the detail is printed, as the dialog\n"
         "starts; with either, exactly those.\n"},
        {"cash",
         {"cash FILE.RCT [--date DATE] [--clerk NAME] [--pennies AMOUNT]",
          "[--nickels AMOUNT] [--dimes AMOUNT] [--quarters AMOUNT]",
          "[--halves AMOUNT] [--ones AMOUNT] [--fives AMOUNT]",
          "[--tens AMOUNT] [--twenties AMOUNT] [--other-bills AMOUNT]",
          "[--checks AMOUNT] [--money-orders AMOUNT]",
          "[--credit-cards AMOUNT] [--card-fees AMOUNT]",
          "[--paid-out AMOUNT] [--cash-fund AMOUNT] [--deposit AMOUNT]", ReportOutput},
         "Prints the daily cash report of the data file to the standard output: the\n"
         "drawer as counted beside the receipts of the day, and whether it is short\n"
         "or over.\n"
         "\n"
         "  --date DATE       the day, by default today\n"
         "  --clerk NAME      who counted the drawer, up to 30 characters\n"
         "  --pennies, --nickels, --dimes, --quarters, --halves AMOUNT\n"
         "                    the value of the coins of each kind, not their number\n"
         "  --ones, --fives, --tens, --twenties, --other-bills AMOUNT\n"
         "                    the value of the bills of each kind\n"
         "  --checks, --money-orders, --credit-cards AMOUNT\n"
         "                    the totals of the checks, money orders and card slips\n"
         "  --card-fees, --paid-out, --cash-fund, --deposit AMOUNT\n"
         "                    the fees on the card slips, the cash paid out, the\n"
         "                    float of the day and the amount to deposit\n",
         "Every amount left out is 0.00.\n"},
    };
    return commands;
}

const TCommandText* Find(std::string_view name) {
    // The match is exact and minds case: "journal" is found, "Journal" and "jour" are not.
    for (const TCommandText& c : Commands())
        if (c.Name == name)
            return &c;
    return nullptr;
}

// The synopsis lines of a command, the first one after lead.
std::string Synopsis(const TCommandText& command, std::string_view lead) {
    std::string out;
    for (std::size_t i = 0; i < command.Synopsis.size(); ++i) {
        // Both callers pass a lead of 7 columns, which puts the command name at column 7 + 8 = 15.
        // Later lines are indented by 23, so they stand 8 columns further in; a longer lead would
        // need another number here.
        out += i == 0 ? std::string(lead) + "tillwrt " : std::string(23, ' ');
        out += command.Synopsis[i];
        // Each line ends in a break, the last included, so callers can append the next piece
        // directly.
        out += '\n';
    }
    return out;
}

// Codes 1 and 2 are OutputFailed and Refused of command_exit.h, and a change there has to be
// repeated here. The last row adds the signal's number to 128: SIGHUP is 1, hence 129, and SIGTERM
// is 15, hence 143.
constexpr std::string_view ExitHelp =
    "\nExit status:\n"
    "  0      done\n"
    "  1      the terminal went away, or the output or a file could not be\n"
    "         written (an import's data file is then as it was)\n"
    "  2      an unknown or refused argument, option, value or CSV row, a data\n"
    "         file that cannot be read or is open in the program, or an existing\n"
    "         file for new (nothing is written)\n"
    "  3      no usable terminal: standard input or output is no terminal, or\n"
    "         TERM is unset, unknown or cannot place the cursor\n"
    "  128+n  ended by signal n (129 SIGHUP, 143 SIGTERM)\n";

// Text only: no variable is read here, so a new setting or a changed default has to be entered by
// hand.
constexpr std::string_view SettingsHelp =
    "\nSettings:\n"
    "  TILLWRT_LPT1      (likewise TILLWRT_LPT2, TILLWRT_LPT3) where the printer\n"
    "                    port prints, instead of the file LPT1.PRN in the\n"
    "                    current directory: a file or device path, such as\n"
    "                    /dev/usb/lp0, or | and a command that receives the\n"
    "                    report on its input, such as '|lp -d office'. The\n"
    "                    command is split into words at blanks ('...' and\n"
    "                    \"...\" hold blanks) and run without a shell.\n"
    "  TILLWRT_TODAY     a date, YYYY-MM-DD, taken for today instead of the\n"
    "                    system's\n"
    "  TILLWRT_CONFIG    the settings file that keeps the colours and the mouse\n"
    "                    options from one run to the next, instead of\n"
    "                    $XDG_CONFIG_HOME/tillwrt/settings (by default\n"
    "                    ~/.config/tillwrt/settings); empty: none is read or\n"
    "                    written\n"
    "  NO_COLOR          when set, the screen uses no colours\n"
    "  TMPDIR            where a printer command's error output is kept\n";

} // namespace

std::string ProgramUsage() {
    std::string out = "usage: tillwrt [--help | --version]\n";
    // The 7 blanks passed to Synopsis are as wide as "usage: ", so that every tillwrt stands in
    // one column.
    for (const TCommandText& c : Commands())
        out += Synopsis(c, "       ");
    return out;
}

std::string ProgramHelp() {
    // The usage ends in a line break and each piece after it starts with one, which leaves one
    // blank line between the parts.
    std::string out = ProgramUsage();
    out += "\nKeeps the cash receipts of a small business, one data file per fiscal year,\n"
           "and prints the journal, daily cash and account reports. Run it without\n"
           "arguments in a terminal of at least 80 by 25. F1 shows help, Alt-X exits.\n"
           "\nnew creates the data file of a fiscal year; export writes the receipts as\n"
           "CSV, a journal for ledger and hledger, or JSON; import adds receipts from\n"
           "CSV, such as a bank's export; journal, accounts and cash print a report.\n"
           "'tillwrt COMMAND --help' tells of a command and each of its options.\n"
           "\nData files keep their texts in code page 437, and a report goes to its\n"
           "printer port in code page 437, as a printer of the time reads it. On the\n"
           "command line, a report is in code page 437 with --format printer and in\n"
           "UTF-8 with --format text; CSV, journal and JSON are UTF-8.\n";
    out += SettingsHelp;
    out += ExitHelp;
    return out;
}

std::string CommandHelp(std::string_view name) {
    const TCommandText* command = Find(name);
    // An empty string is the sign for an unknown command; a known one never gives it, as its
    // synopsis is always there.
    if (!command)
        return {};
    std::string out = Synopsis(*command, "usage: ");
    out += '\n';
    out += command->Help;
    // string_view compares the characters, so this is true for journal, accounts and cash, whose
    // last synopsis line is ReportOutput. export has a --format and an -o as well, but in a line
    // of its own wording, and so gets no report texts.
    const bool report = command->Synopsis.back() == ReportOutput;
    // Directly after Help, without a blank line, so that both read as one list.
    if (report)
        out += ReportOptionsHelp;
    // The += in brackets gives back out, so the blank line goes in before the text, and none
    // appears when After is empty.
    if (!command->After.empty())
        (out += '\n') += command->After;
    if (report)
        (out += '\n') += ReportNotesHelp;
    // The short form of ExitHelp for a single command; its codes must agree with that table.
    out += "\nExit status: 0 done; 1 the output or a file could not be written; 2 a\n"
           "refused argument, option, value or file (nothing is written).\n";
    return out;
}

// Prints two lines and returns: the exit code is left to the caller, which has Refused for it. The
// command name is put into the hint as given, without a look at the table; an empty one points to
// the general help.
void RefuseUsage(std::string_view command, std::string_view message) {
    Complain(message);
    const std::string help =
        command.empty() ? "tillwrt --help" : "tillwrt " + std::string(command) + " --help";
    std::fprintf(stderr, "Try '%s'.\n", help.c_str());
}
