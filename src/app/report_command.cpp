/*
 * Runs the journal, accounts and cash reports from the command line, with the dialogs' defaults
 * and field checks but without showing a dialog. A table ties each command to its options,
 * defaults, dialog and writer. The option values go into a byte record laid out as the report's
 * options struct, and the writer gets them back as that struct. A run parses its words, reads the
 * data file, fills the record and only then opens the output, so a refused option leaves no output
 * behind. Failures are told through Complain and returned as exit codes.
 */
#include "app/report_command.h"

#include "app/command_data_file.h"
#include "app/command_exit.h"
#include "app/command_help.h"
#include "app/command_words.h"
#include "app/rcpt_app.h"
#include "database/data_collection.h"
#include "database/data_file.h"
#include "fields/date_input_line.h"
#include "fields/text_taker.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "printer/printer.h"
#include "reports/accounts_report.h"
#include "reports/cash_report.h"
#include "reports/journal.h"
#include "reports/report_run.h"
#include "streams/resource_file.h"
#include "ui/controls/check_boxes.h"
#include "ui/dialogs/dialog.h"
#include "util/date_util.h"
#include "util/report_pages.h"
#include "util/str_util.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An option of a report command: a field of the dialog's data record at
// Offset, or with Bit not 0 a check box of the field at Offset.
struct TOption {
    std::string_view Name;
    std::size_t Offset;
    // All check box options of one command must share one Offset, because FillRecord stores a
    // single mask at the offset of the first.
    std::uint16_t Bit = 0;
};

// One report with the type of its options struct erased, so that reports of different structs fit
// in one table. The void pointers passed to Defaults and Write must lead to DataSize bytes.
struct TReportCommand {
    std::string_view Name;
    std::vector<TOption> Options;
    std::size_t DataSize;
    std::function<void(const TDataCollection&, void*)> Defaults;
    // Returns a new dialog that the caller owns.
    TDialog* (*Dialog)(const TDataCollection&);
    std::function<void(TPrinter&, const TDataCollection&, const void*)> Write;
};

// Wraps the typed functions of one report. T sets the record's size and both conversions, and
// defaults and write must agree on it or the call does not compile.
template <class T>
TReportCommand Command(std::string_view name, std::vector<TOption> options,
                       T (*defaults)(const TDataCollection&),
                       TDialog* (*dialog)(const TDataCollection&),
                       void (*write)(TPrinter&, const TDataCollection&, const T&)) {
    return {name,
            std::move(options),
            sizeof(T),
            [defaults](const TDataCollection& c, void* data) {
                // Copied as bytes because the target is a plain buffer that holds no T; T
                // therefore has to be trivially copyable.
                const T d = defaults(c);
                std::memcpy(data, &d, sizeof d);
            },
            dialog,
            [write](TPrinter& p, const TDataCollection& c, const void* data) {
                // The bytes go back into a real T, so the writer does not depend on the alignment
                // of the buffer.
                T d;
                std::memcpy(&d, data, sizeof d);
                write(p, c, d);
            }};
}

#define FIELD(T, f) offsetof(T, f)

// The table is built on the first call and kept, so the pointers FindCommand gives out stay valid.
// Options with values are checked in table order, so of several bad ones the first listed here is
// reported.
const std::vector<TReportCommand>& Commands() {
    using J = TJournalOptions;
    using A = TAccountOptions;
    using C = TCashReportData;
    static const std::vector<TReportCommand> commands = {
        Command<J>("journal",
                   {{"--from", FIELD(J, BeginDate)},
                    {"--to", FIELD(J, EndDate)},
                    {"--detail", FIELD(J, ReportOptions), joDetail},
                    {"--address", FIELD(J, ReportOptions), joAddress},
                    {"--by-day", FIELD(J, ReportOptions), joByDay},
                    {"--by-month", FIELD(J, ReportOptions), joByMonth},
                    {"--by-quarter", FIELD(J, ReportOptions), joByQuarter},
                    {"--by-category", FIELD(J, ReportOptions), joByCategory}},
                   JournalDefaults, JournalDialog, WriteJournal),
        Command<A>("accounts",
                   {{"--from", FIELD(A, BeginDate)},
                    {"--to", FIELD(A, EndDate)},
                    {"--first-account", FIELD(A, BeginAcct)},
                    {"--last-account", FIELD(A, EndAcct)},
                    {"--detail", FIELD(A, ReportOptions), aoDetail},
                    {"--address", FIELD(A, ReportOptions), aoAddress}},
                   AccountDefaults, AccountsDialog, WriteAccounts),
        Command<C>("cash",
                   {{"--date", FIELD(C, CashDate)},
                    {"--clerk", FIELD(C, Clerk)},
                    {"--pennies", FIELD(C, Pennies)},
                    {"--nickels", FIELD(C, Nickels)},
                    {"--dimes", FIELD(C, Dimes)},
                    {"--quarters", FIELD(C, Quarters)},
                    {"--halves", FIELD(C, Halves)},
                    {"--ones", FIELD(C, Ones)},
                    {"--fives", FIELD(C, Fives)},
                    {"--tens", FIELD(C, Tens)},
                    {"--twenties", FIELD(C, Twenties)},
                    {"--other-bills", FIELD(C, OtherBills)},
                    {"--checks", FIELD(C, Checks)},
                    {"--money-orders", FIELD(C, MoneyOrders)},
                    {"--credit-cards", FIELD(C, CreditCards)},
                    {"--card-fees", FIELD(C, CardFees)},
                    {"--paid-out", FIELD(C, PaidOut)},
                    {"--cash-fund", FIELD(C, CashFund)},
                    {"--deposit", FIELD(C, DepositAmnt)}},
                   CashReportDefaults, CashReportDialog, WriteCashReport),
    };
    return commands;
}

#undef FIELD

// Matches the whole name exactly, letter case included; null when there is no such report.
const TReportCommand* FindCommand(std::string_view name) {
    for (const TReportCommand& c : Commands())
        if (c.Name == name)
            return &c;
    return nullptr;
}

// The text field at offset of a record.
std::string_view RecordText(const std::vector<std::uint8_t>& record, std::size_t offset) {
    // A text field is a length byte followed by its characters: with offset 4 and a 3 stored
    // there, the text is bytes 5 to 7. The view points into the record and changes with it.
    return {reinterpret_cast<const char*>(record.data() + offset + 1), record[offset]};
}

constexpr std::string_view FormatOption = "--format";

// Reads the words of a report command into args; the option of a check
// box is one without a value. The exit code when the command ends here.
std::optional<int> ParseArguments(const TReportCommand& command, int argc, char** argv,
                                  TCommandWords& args) {
    TCommandSyntax syntax{.Name = command.Name, .Output = true, .MaxFiles = 1};
    for (const TOption& o : command.Options)
        (o.Bit != 0 ? syntax.FlagOptions : syntax.ValueOptions).push_back(o.Name);
    // Common to all reports and absent from the table, so FillRecord does not look for a dialog
    // field for it.
    syntax.ValueOptions.push_back(FormatOption);
    if (const auto end = ParseCommandWords(syntax, argc, argv, args))
        return end;
    if (args.Files.empty()) {
        RefuseUsage(command.Name, std::string(command.Name) + " needs a data file (FILE.RCT)");
        return Refused;
    }
    // Checked here, before the data file is read, so WantsText can take anything but "text" to
    // mean printer.
    if (const auto f = args.Values.find(FormatOption);
        f != args.Values.end() && f->second != "printer" && f->second != "text") {
        Complain(std::string(FormatOption) + " " + f->second + ": it is printer or text");
        return Refused;
    }
    return std::nullopt;
}

// Text for a person when the report goes to a terminal; the printer's
// bytes for a file or a pipe, unless told.
bool WantsText(const TCommandWords& args) {
    if (const auto f = args.Values.find(FormatOption); f != args.Values.end())
        return f->second == "text";
    return args.Output.empty() && ::isatty(STDOUT_FILENO);
}

// The report's data record: the dialog's defaults, then the options in the
// order given; false when one is refused. A default the dialog would refuse
// when OK is pressed (today outside the file's fiscal year) is refused too.
bool FillRecord(const TReportCommand& command, const TDataCollection& collection,
                const TCommandWords& args, std::vector<std::uint8_t>& record) {
    // Sized first, because Defaults writes DataSize bytes through the bare pointer.
    record.assign(command.DataSize, 0);
    command.Defaults(collection, record.data());
    // Never run: its controls only check the values, each found by the offset of its field in the
    // record.
    const std::unique_ptr<TDialog> dialog(command.Dialog(collection));
    for (const TOption& option : command.Options) {
        if (option.Bit != 0)
            continue;
        const auto found = args.Values.find(option.Name);
        const std::string* given = found != args.Values.end() ? &found->second : nullptr;
        // A copy, since TakeText is handed the very bytes that a default is read from. Defaults
        // take the same path as given values and so meet the same checks.
        const std::string value = given ? *given : std::string(RecordText(record, option.Offset));
        TView* control = ControlAt(*dialog, option.Offset);
        const bool isDate = dynamic_cast<TDateInputLine*>(control) != nullptr;
        // Stands as the reason when there is no control, because TakeText is then not called. The
        // cast above gives null for a null control, so no date hint is added either.
        std::string why = "the dialog has no such field";
        if (!control || !TakerOf(control).TakeText(value, record.data() + option.Offset, why)) {
            // A default date is converted from its stored form to the one a user would type; a
            // given value is shown just as it was typed.
            const std::string shown =
                given || !isDate ? value
                                 : ConvertDateStr(value, DateType::Reverse, DateType::ModStd).Str();
            if (isDate)
                why += " (type it month first, as 03/07/1993)";
            Complain(std::string(option.Name) + (given ? " " : " (the default) ") + shown + ": " +
                     why);
            return false;
        }
    }
    // With any check box given, exactly those are on.
    if (args.Flags.empty())
        return true;
    // Starts from zero, so the default boxes are dropped: journal with --detail alone gives
    // joDetail and nothing else, whatever JournalDefaults had set.
    std::uint16_t bits = 0;
    const TOption* boxes = nullptr;
    for (const TOption& o : command.Options) {
        if (o.Bit == 0)
            continue;
        if (!boxes)
            boxes = &o;
        if (std::find(args.Flags.begin(), args.Flags.end(), o.Name) != args.Flags.end())
            bits |= o.Bit;
    }
    // The mask is stored low byte first: 0x0102 becomes 02, then 01. The writer later reads the
    // two bytes as one 16-bit field.
    record[boxes->Offset] = static_cast<std::uint8_t>(bits & 0xFF);
    record[boxes->Offset + 1] = static_cast<std::uint8_t>(bits >> 8);
    return true;
}

} // namespace

bool IsReportCommand(std::string_view name) { return FindCommand(name) != nullptr; }

namespace {

int RunReportCommand(const TReportCommand& command, int argc, char** argv) {
    TCommandWords args;
    if (const auto end = ParseArguments(command, argc, argv, args))
        return *end;
    RegisterProgramTypes();
    const std::optional<TDataFileContents> data = ReadDataFile(args.Files[0]);
    if (!data)
        return Refused;
    // Refers into data, which must therefore live until the report is written.
    const std::unique_ptr<TDataCollection>& collection = data->Collection;
    std::vector<std::uint8_t> record;
    if (!FillRecord(command, *collection, args, record))
        return Refused;
    if (!OutputSparesData(args.Output, args.Files[0], "the report"))
        return Refused;
    const bool toFile = !args.Output.empty();
    // Serves both forms of output, through PrintToMemory or WriteReport. It captures by reference,
    // so the collection and the record must outlive every call.
    const auto write = [&](TPrinter& p) { command.Write(p, *collection, record.data()); };
    std::string text;
    const bool asText = WantsText(args);
    // Text is made completely in memory before the output is opened, so a report that fails here
    // leaves the destination untouched.
    if (asText) {
        std::string bytes, failure;
        if (!PrintToMemory(write, bytes, failure)) {
            Complain("cannot make the report: " + failure);
            return OutputFailed;
        }
        // The report writers produce printer bytes only; the text form is derived from those bytes
        // afterwards.
        text = ReportText(MergePrinterBytes(bytes));
    }

    // Only now is anything written. A file gets the report whole or not at
    // all: the writer has a descriptor of its own, and the file is put in
    // place once the writer is done with it.
    TOutputFile file;
    if (toFile && file.Open(args.Output) < 0) {
        Complain("cannot print to " + args.Output + ": " + std::strerror(errno));
        return OutputFailed;
    }
    // The duplicate gets the lowest free number and is closed on exec. Closing the printer closes
    // only this copy, so standard output itself stays open.
    const auto printer = std::make_unique<TPrinter>(
        ::fcntl(toFile ? file.Descriptor() : STDOUT_FILENO, F_DUPFD_CLOEXEC, 0),
        toFile ? args.Output : "the standard output");
    if (asText)
        printer->Write(text.data(), text.size());
    else
        WriteReport(*printer, write);
    std::string failure;
    // Close comes before Commit because a write error may show only at closing, and an incomplete
    // file must not be put in place. The reason is taken from the printer in the first case and
    // from errno in the second.
    if (!printer->Close())
        failure = printer->Failure();
    else if (toFile && !file.Commit())
        failure = std::strerror(errno);
    if (!failure.empty()) {
        // Reached for standard output as well, where file was never opened.
        file.Abandon();
        Complain("cannot print to " + printer->Destination() + ": " + failure);
        return OutputFailed;
    }
    return 0;
}

} // namespace

int ReportCommand(int argc, char** argv) {
    // The report's name is argv[1]; argc is tested first, so a call without one ends as Refused,
    // just as an unknown name does.
    const TReportCommand* command = argc > 1 ? FindCommand(argv[1]) : nullptr;
    if (!command)
        return Refused;
    // The whole run happens inside the callback, so memory running out at any step is handled in
    // one place.
    return ToldWhenOutOfMemory("the report",
                               [&] { return RunReportCommand(*command, argc, argv); });
}
