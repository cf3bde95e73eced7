#include "app/report_command.h"

#include "app/rcpt_app.h"
#include "database/data_collection.h"
#include "database/data_file.h"
#include "dos/files.h"
#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "fields/right_input_line.h"
#include "reports/accounts_report.h"
#include "reports/cash_report.h"
#include "reports/journal.h"
#include "reports/printer/printer.h"
#include "tv/controls/check_boxes.h"
#include "tv/dialogs/dialog.h"
#include "tv/drivers/cp437.h"
#include "tv/objects/resource_file.h"
#include "util/date_util.h"
#include "util/str_util.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

const char* const ReportUsage =
    "       tillwrt journal FILE.RCT [--from DATE] [--to DATE] [--detail] [--address]\n"
    "                       [--by-day] [--by-month] [--by-quarter] [--by-category]\n"
    "       tillwrt accounts FILE.RCT [--from DATE] [--to DATE] [--first-account N]\n"
    "                       [--last-account N] [--detail] [--address]\n"
    "       tillwrt cash FILE.RCT [--date DATE] [--clerk NAME] [--pennies AMOUNT]\n"
    "                       [--nickels AMOUNT] [--dimes AMOUNT] [--quarters AMOUNT]\n"
    "                       [--halves AMOUNT] [--ones AMOUNT] [--fives AMOUNT]\n"
    "                       [--tens AMOUNT] [--twenties AMOUNT] [--other-bills AMOUNT]\n"
    "                       [--checks AMOUNT] [--money-orders AMOUNT]\n"
    "                       [--credit-cards AMOUNT] [--card-fees AMOUNT]\n"
    "                       [--paid-out AMOUNT] [--cash-fund AMOUNT] [--deposit AMOUNT]\n";

namespace {

constexpr int OutputFailed = 1;
constexpr int Refused = 2;

// An option of a report command: a field of the dialog's data record at
// Offset, or with Bit not 0 a check box of the field at Offset.
struct TOption {
    std::string_view Name;
    std::size_t Offset;
    std::uint16_t Bit = 0;
};

struct TReportCommand {
    std::string_view Name;
    std::vector<TOption> Options;
    std::size_t DataSize;
    std::function<void(const TDataCollection&, void*)> Defaults;
    TDialog* (*Dialog)(const TDataCollection&);
    std::function<void(TPrinter&, const TDataCollection&, const void*)> Write;
};

template <class T>
TReportCommand Command(std::string_view name, std::vector<TOption> options,
                       T (*defaults)(const TDataCollection&),
                       TDialog* (*dialog)(const TDataCollection&),
                       void (*write)(TPrinter&, const TDataCollection&, const T&)) {
    return {name,
            std::move(options),
            sizeof(T),
            [defaults](const TDataCollection& c, void* data) {
                const T d = defaults(c);
                std::memcpy(data, &d, sizeof d);
            },
            dialog,
            [write](TPrinter& p, const TDataCollection& c, const void* data) {
                T d;
                std::memcpy(&d, data, sizeof d);
                write(p, c, d);
            }};
}

#define FIELD(T, f) offsetof(T, f)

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

const TReportCommand* FindCommand(std::string_view name) {
    for (const TReportCommand& c : Commands())
        if (c.Name == name)
            return &c;
    return nullptr;
}

void Complain(const std::string& message) {
    std::fprintf(stderr, "tillwrt: %s\n", message.c_str());
}

// The control of the dialog whose data lies at offset of its record.
TView* ControlAt(TDialog& dialog, std::size_t offset) {
    std::size_t at = 0;
    for (const auto& v : dialog.Subviews()) {
        const std::size_t size = v->DataSize();
        if (size > 0 && at == offset)
            return v.get();
        at += size;
    }
    return nullptr;
}

// The text of a command-line word in code page 437; nothing when it holds a
// character the data file's code page lacks, or a control character.
std::optional<std::string> Cp437Text(std::string_view word) {
    std::string text;
    for (std::size_t i = 0; i < word.size();) {
        char32_t u = 0;
        if (!DecodeUtf8(word, i, u))
            return std::nullopt;
        const int b = UnicodeToCp437(u);
        if (b < 32 || b == 127)
            return std::nullopt;
        text += static_cast<char>(b);
    }
    return text;
}

// Blanks run together as one, none at the ends: the messages of the input
// lines pad their numbers.
std::string Squeezed(std::string_view s) {
    std::string out;
    for (const char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The data of a field for a value, checked as the field checks typed text;
// nothing, with the reason in why, when the field would refuse it.
std::optional<std::string> FieldData(TView* control, std::string_view value, std::string& why) {
    auto* line = dynamic_cast<TInputLine*>(control);
    if (!line) {
        why = "the dialog has no such field";
        return std::nullopt;
    }
    const std::optional<std::string> typed = Cp437Text(value);
    if (!typed) {
        why = "holds a character a data file cannot keep";
        return std::nullopt;
    }
    std::optional<std::string> data;
    if (auto* date = dynamic_cast<TDateInputLine*>(line)) {
        data = FiscalDateData(*typed, date->MaxLen, date->FYear, date->FMnth);
        why = "is no date of the file's fiscal year (type it month first, as 03/07/1993)";
    } else if (auto* money = dynamic_cast<TDollarInputLine*>(line)) {
        data = MoneyData(*typed, money->MaxLen, money->RMin, money->RMax);
        why = Squeezed(MoneyRangeMessage(money->RMin, money->RMax));
    } else if (typed->size() <= static_cast<std::size_t>(line->MaxLen)) {
        data = dynamic_cast<TRightInputLine*>(line)
                   ? RightStr(*typed, static_cast<std::uint8_t>(line->MaxLen)).Str()
                   : *typed;
    } else {
        why = "is longer than " + std::to_string(line->MaxLen) + " characters";
    }
    return data;
}

// The text field at offset of a record.
std::string_view RecordText(const std::vector<std::uint8_t>& record, std::size_t offset) {
    return {reinterpret_cast<const char*>(record.data() + offset + 1), record[offset]};
}

// The receipts of a data file, read without a lock: a save replaces the
// file in one step, so a reader sees the old file or the new one whole.
std::unique_ptr<TDataCollection> ReadCollection(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Complain(name + ": " + std::strerror(errno));
        return nullptr;
    }
    ::close(fd);
    std::unique_ptr<TResourceFile> file = OpenDataFile(name, stOpenRead);
    std::unique_ptr<TDataCollection> collection =
        file ? OwnedAs<TDataCollection>(file->Get(FormDataKey)) : nullptr;
    if (!collection || file->Stream()->Status != stOk) {
        Complain(name + ": is no data file, or it is damaged");
        return nullptr;
    }
    return collection;
}

struct TArguments {
    std::string FileName;
    std::string Output; // empty: the standard output
    std::vector<std::pair<const TOption*, std::string>> Values;
    std::uint16_t Bits = 0;
    bool AnyBit = false;
};

bool ParseArguments(const TReportCommand& command, int argc, char** argv, TArguments& args) {
    for (int i = 2; i < argc; ++i) {
        std::string_view word = argv[i];
        std::optional<std::string> value;
        if (const std::size_t eq = word.find('='); word.starts_with("--") && eq != word.npos) {
            value = std::string(word.substr(eq + 1));
            word = word.substr(0, eq);
        }
        if (word == "-o") {
            if (i + 1 >= argc) {
                Complain("-o needs a file name");
                return false;
            }
            args.Output = argv[++i];
            continue;
        }
        if (!word.starts_with("-")) {
            if (!args.FileName.empty()) {
                Complain(std::string(command.Name) + " takes one data file, not also " +
                         std::string(word));
                return false;
            }
            args.FileName = word;
            continue;
        }
        const TOption* option = nullptr;
        for (const TOption& o : command.Options)
            if (o.Name == word)
                option = &o;
        if (!option) {
            Complain(std::string(command.Name) + " has no option " + std::string(word));
            return false;
        }
        if (option->Bit != 0) {
            if (value) {
                Complain(std::string(word) + " takes no value");
                return false;
            }
            args.Bits |= option->Bit;
            args.AnyBit = true;
            continue;
        }
        if (!value) {
            if (i + 1 >= argc) {
                Complain(std::string(word) + " needs a value");
                return false;
            }
            value = argv[++i];
        }
        args.Values.emplace_back(option, *value);
    }
    if (args.FileName.empty()) {
        Complain(std::string(command.Name) + " needs a data file (FILE.RCT)");
        return false;
    }
    return true;
}

// The report's data record: the dialog's defaults, then the options in the
// order given; false when one is refused. A default the dialog would refuse
// when OK is pressed (today outside the file's fiscal year) is refused too.
bool FillRecord(const TReportCommand& command, const TDataCollection& collection,
                const TArguments& args, std::vector<std::uint8_t>& record) {
    record.assign(command.DataSize, 0);
    command.Defaults(collection, record.data());
    const std::unique_ptr<TDialog> dialog(command.Dialog(collection));
    for (const TOption& option : command.Options) {
        if (option.Bit != 0)
            continue;
        const std::string* given = nullptr;
        for (const auto& [o, value] : args.Values)
            if (o == &option)
                given = &value; // the last one given counts
        const std::string value = given ? *given : std::string(RecordText(record, option.Offset));
        std::string why;
        const std::optional<std::string> data =
            FieldData(ControlAt(*dialog, option.Offset), value, why);
        if (!data) {
            const std::string shown =
                given || !dynamic_cast<TDateInputLine*>(ControlAt(*dialog, option.Offset))
                    ? value
                    : ConvertDateStr(value, DateType::Reverse, DateType::ModStd).Str();
            Complain(std::string(option.Name) + (given ? " " : " (the default) ") + shown + ": " +
                     why);
            return false;
        }
        record[option.Offset] = static_cast<std::uint8_t>(data->size());
        std::memcpy(record.data() + option.Offset + 1, data->data(), data->size());
    }
    // With any check box given, exactly those are on.
    if (args.AnyBit)
        for (const TOption& o : command.Options)
            if (o.Bit != 0) {
                record[o.Offset] = static_cast<std::uint8_t>(args.Bits & 0xFF);
                record[o.Offset + 1] = static_cast<std::uint8_t>(args.Bits >> 8);
                break;
            }
    return true;
}

} // namespace

bool IsReportCommand(std::string_view name) { return FindCommand(name) != nullptr; }

int ReportCommand(int argc, char** argv) {
    const TReportCommand* command = argc > 1 ? FindCommand(argv[1]) : nullptr;
    if (!command)
        return Refused;
    TArguments args;
    if (!ParseArguments(*command, argc, argv, args))
        return Refused;
    RegisterProgramTypes();
    const std::unique_ptr<TDataCollection> collection = ReadCollection(args.FileName);
    if (!collection)
        return Refused;
    std::vector<std::uint8_t> record;
    if (!FillRecord(*command, *collection, args, record))
        return Refused;

    // Only now is anything written.
    std::unique_ptr<TPrinter> printer;
    if (args.Output.empty())
        printer = std::make_unique<TPrinter>(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0),
                                             "the standard output");
    else
        printer = std::make_unique<TPrinter>(
            FileSystem().Open(args.Output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666),
            args.Output);
    WriteReport(*printer, [&](TPrinter& p) { command->Write(p, *collection, record.data()); });
    if (!printer->Close()) {
        Complain("cannot print to " + printer->Destination() + ": " + printer->Failure());
        return OutputFailed;
    }
    return 0;
}
