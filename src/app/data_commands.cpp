/*
 * Runs the commands that make a data file, write its receipts out and add receipts to it, all
 * without a window on the screen. DataCommand picks the command by argv[1] from one table and
 * hands back its exit code. A command first reads its words, then checks values through the
 * controls of the dialog or form that would take them when typed, and writes last, so that a
 * refusal leaves before any output. Export and import share the way in: ReadDataFile gives the
 * file and its collection, and FormOf the form that goes with them. The helpers that fail have
 * already said why, so their callers just return the exit code.
 */
#include "app/data_commands.h"

#include "app/command_data_file.h"
#include "app/command_exit.h"
#include "app/command_help.h"
#include "app/command_words.h"
#include "app/file_commands.h"
#include "app/new_file_stream.h"
#include "app/rcpt_app.h"
#include "app/receipt_csv.h"
#include "app/receipt_export.h"
#include "database/data_collection.h"
#include "database/data_file.h"
#include "database/form.h"
#include "fields/num_input_line.h"
#include "fields/text_taker.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "streams/resource_file.h"
#include "ui/dialogs/dialog.h"
#include "util/csv.h"
#include "util/date_util.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// The count of receipts as a sentence begins: "1 receipt", "12 receipts".
std::string Receipts(std::size_t n) {
    // Zero takes the plural too: "0 receipts".
    return std::to_string(n) + (n == 1 ? " receipt" : " receipts");
}

// Fills the dialog's record from the three options, checks year and month together, makes the file
// name from them and creates the file.
int NewCommand(int argc, char** argv) {
    TCommandWords words;
    if (const auto end =
            ParseCommandWords({"new", {"--business", "--year", "--month"}}, argc, argv, words))
        return *end;
    if (!words.Files.empty()) {
        RefuseUsage("new",
                    "new takes no file name; the name is made from the business, year and month");
        return Refused;
    }
    // The dialog is built for its controls alone and is not shown: they check the values and store
    // them in rec.
    const std::unique_ptr<TDialog> dialog(NewFileDialog());
    TNewFileRec rec{};
    // The controls write through this byte view, each at the offset where its member of
    // TNewFileRec lies, so the record's layout and the dialog's data have to agree.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&rec);
    struct TField {
        std::string_view Option, Shape;
        std::size_t Offset;
    };
    const TField fields[] = {{"--business", "NAME", offsetof(TNewFileRec, BusinessName)},
                             {"--year", "YYYY", offsetof(TNewFileRec, Year)},
                             {"--month", "M", offsetof(TNewFileRec, Month)}};
    // All three options are required; the first one missing in the table's order is the one named.
    for (const TField& f : fields) {
        const auto given = words.Values.find(f.Option);
        if (given == words.Values.end()) {
            RefuseUsage("new", "new needs " + std::string(f.Option) + " " + std::string(f.Shape));
            return Refused;
        }
        std::string value = given->second;
        // This reason stands when ControlAt finds no control; otherwise TakeText gets the string
        // for its own.
        std::string why = "the dialog has no such field";
        // Months are counted from 1 on the command line, the buttons from 0,
        // whose message would count them so.
        const bool month = f.Offset == offsetof(TNewFileRec, Month);
        // A number moves from the user's count to the buttons' count: "7" and "07" become "6",
        // "12" becomes "11", while "0" and "007" become "-1". A month's name passes unchanged. The
        // limit of two digits also keeps std::stoi from throwing on a long number.
        if (month && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
            // Out of 1 to 12 (0, 13, 007), the number names no button.
            value = std::to_string((value.size() <= 2 ? std::stoi(value) : 0) - 1);
        TView* control = ControlAt(*dialog, f.Offset);
        if (!control || !TakerOf(control).TakeText(value, bytes + f.Offset, why)) {
            if (month)
                why = "is no month (1 to 12, or its name)";
            Complain(std::string(f.Option) + " " + given->second + ": " + why);
            return Refused;
        }
    }
    // Year and month can each pass their own control and still fail as a pair: a year from January
    // 9999 ends in time, one from February 9999 does not. The record holds the month from 0, so
    // each use outside the dialog adds 1.
    if (!FiscalYearEndsInTime(rec.Year, rec.Month + 1)) {
        const auto* year =
            dynamic_cast<const TNumInputLine*>(ControlAt(*dialog, offsetof(TNewFileRec, Year)));
        Complain("--year " + words.Values["--year"] + ": " +
                 (year ? year->RangeMessage() : std::string()) + "\n" + "(the fiscal year from " +
                 std::string(LongMonthName[rec.Month + 1]) + " " + std::to_string(rec.Year) +
                 " would end after 12/31/9999)");
        return Refused;
    }
    const std::string business(FieldText(rec.BusinessName));
    const std::string name = FiscalYearFileName(business, rec.Year, rec.Month + 1);
    // This early look spares the work for a name already taken. A file that appears between here
    // and CreateDataFile is reported through exists below, with the same message and exit code.
    if (FileExists(name)) {
        Complain(name + ": There is already a file for this fiscal year.");
        return Refused;
    }
    // The types are registered before the data file is written, as the other commands do before
    // they read one.
    RegisterProgramTypes();
    // The system's reason for the stream's first failure.
    int failure = 0;
    bool exists = false;
    if (!CreateDataFile(
            name, business, static_cast<std::uint16_t>(rec.Year),
            static_cast<std::uint16_t>(rec.Month + 1),
            [&failure](int, int info) { failure = info; }, exists)) {
        if (exists) {
            Complain(name + ": There is already a file for this fiscal year.");
            return Refused;
        }
        // A value that is not positive is no system error number, so the message falls back to a
        // general input/output error.
        Complain("cannot write " + name + ": " + std::strerror(failure > 0 ? failure : EIO));
        return OutputFailed;
    }
    // The name was made here and not given, so it goes to the standard output, where a script can
    // pick it up.
    std::printf("%s\n", name.c_str());
    return 0;
}

// The receipt form of a data file read by ReadDataFile, for its fiscal year.
std::unique_ptr<TForm> FormOf(const std::string& name, TDataFileContents& data) {
    std::unique_ptr<TForm> form;
    // The size is compared before the records are used as TDataRec: with another size the offsets
    // into it would point at the wrong bytes. A null form, from here or from ReceiptForm, gives
    // the one message below.
    if (data.Collection->ItemSize == sizeof(TDataRec)) {
        // The fiscal year is set before the form is built, so the two calls keep this order.
        SetFiscalYearOf(*data.Collection);
        form = ReceiptForm(data.File.get(), data.Collection->ItemSize);
    }
    if (!form)
        Complain(name + ": holds no receipts and receipt form of this program, or it is damaged");
    return form;
}

// Writes what produce hands its writer to the file name, whole or not at
// all, or to the standard output when name is empty; false, said on the
// standard error, when it cannot.
bool WriteOut(const std::string& name,
              const std::function<bool(const std::function<bool(std::string_view)>&)>& produce) {
    TOutputFile file;
    const int fd = name.empty() ? STDOUT_FILENO : file.Open(name);
    // A failed Open skips produce, and a failed piece makes the writer return false, which produce
    // passes on as its own result.
    bool ok = fd >= 0 && produce([fd](std::string_view piece) {
                  return WriteAll(fd, piece.data(), piece.size());
              });
    // Commit is reached when all pieces were written, and a failure in it counts like a failed
    // write. The standard output has nothing to commit: pieces sent there before a failure stay
    // sent.
    if (ok && !name.empty())
        ok = file.Commit();
    // errno is saved before the message is put together, since building strings may change it.
    const int failure = ok ? 0 : errno;
    if (!ok)
        Complain("cannot write " + (name.empty() ? std::string("the standard output") : name) +
                 ": " + std::strerror(failure != 0 ? failure : EIO));
    return ok;
}

// Checks the words and the format, reads the file without locking it for changes, makes sure the
// output would not overwrite a data file, and then streams the chosen format through WriteOut.
int ExportCommand(int argc, char** argv) {
    constexpr std::string_view FormatOption = "--format";
    TCommandWords words;
    if (const auto end = ParseCommandWords(
            {.Name = "export", .ValueOptions = {FormatOption}, .Output = true}, argc, argv, words))
        return *end;
    if (words.Files.size() != 1) {
        RefuseUsage("export", "export takes one data file (export FILE.RCT [-o FILE.csv])");
        return Refused;
    }
    const auto given = words.Values.find(FormatOption);
    const std::string format = given != words.Values.end() ? given->second : "csv";
    // The format is settled before the data file is opened, so a mistyped one costs no reading.
    if (format != "csv" && format != "journal" && format != "json") {
        Complain(std::string(FormatOption) + " " + format + ": it is csv, journal or json");
        return Refused;
    }
    RegisterProgramTypes();
    const std::string& name = words.Files[0];
    std::optional<TDataFileContents> data = ReadDataFile(name);
    if (!data)
        return Refused;
    const std::unique_ptr<TForm> form = FormOf(name, *data);
    if (!form)
        return Refused;
    // This has to come before WriteOut, which opens the output by its name.
    if (!OutputSparesData(words.Output, name, "the export"))
        return Refused;
    if (format == "journal") {
        // The tools would refuse such a journal, or read another amount.
        const std::vector<std::string> refusals = JournalRefusals(*data->Collection);
        // All refusals are listed before the command gives up, so they can be corrected in one go;
        // a single one is enough to stop the journal.
        for (const std::string& why : refusals)
            std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
        if (!refusals.empty()) {
            Complain(name + ": no journal was written; " + Receipts(refusals.size()) +
                     (refusals.size() == 1 ? " was" : " were") + " refused");
            return Refused;
        }
    }
    // The journal gets the file name without its directory: books/SHOP.RCT is passed on as
    // SHOP.RCT.
    const TPathParts parts = FSplit(name);
    // The lambda borrows data, form and parts by reference, which holds because WriteOut calls it
    // before this function returns.
    const auto produce = [&](const std::function<bool(std::string_view)>& write) {
        if (format == "journal")
            return WriteReceiptsJournal(*data->Collection, parts.Name + parts.Ext, write);
        if (format == "json")
            return WriteReceiptsJson(*data->Collection, *form, write);
        return WriteReceiptsCsv(*data->Collection, *form, write);
    };
    return WriteOut(words.Output, produce) ? 0 : OutputFailed;
}

// A CSV file read piece by piece, as the reader's source: a pipe or a
// device is read as it comes, and the system's reason for a read that
// fails is kept.
struct TCsvFile {
    // Less than 0 means not open; 0 is a valid descriptor, so the tests are for 0 or more.
    int Fd = -1;
    int Failure = 0;
    std::size_t Size = 0; // of a regular file, 0 for anything else

    TCsvFile() = default;
    // The struct owns its descriptor: a copy would close the same one a second time.
    TCsvFile(const TCsvFile&) = delete;
    TCsvFile& operator=(const TCsvFile&) = delete;
    ~TCsvFile() {
        if (Fd >= 0)
            ::close(Fd);
    }

    // False, said on the standard error, when it cannot be opened or is a
    // directory.
    bool Open(const std::string& name) {
        // On a FIFO this call waits until someone opens the other end for writing.
        Fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        const bool stated = Fd >= 0 && ::fstat(Fd, &st) == 0;
        if (stated && S_ISDIR(st.st_mode)) {
            // A directory opens for reading without an error and would fail at the first read, so
            // the reason is set by hand for the message below. The destructor closes the
            // descriptor.
            errno = EISDIR;
        } else if (Fd >= 0) {
            // The size is just a hint for the number of rows; when fstat fails it stays 0 and the
            // file is read all the same.
            if (stated && S_ISREG(st.st_mode))
                Size = static_cast<std::size_t>(st.st_size);
            return true;
        }
        Complain(name + ": " + std::strerror(errno));
        return false;
    }

    // Returns 0 both at the end of the file and on a failed read, so the caller has to look at
    // Failure once reading is over. A read broken off by a signal is tried again.
    std::size_t Read(char* buf, std::size_t size) {
        for (;;) {
            const ssize_t n = ::read(Fd, buf, size);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR) {
                Failure = errno;
                return 0;
            }
        }
    }
};

bool HasFlag(const TCommandWords& words, std::string_view option) {
    return std::find(words.Flags.begin(), words.Flags.end(), option) != words.Flags.end();
}

// The import's options beyond the two files, read into options; false,
// said on the standard error, when one is refused. The category and the
// payment are checked by the form's own fields.
bool ImportOptions(const TCommandWords& words, TForm& form, TImportOptions& options) {
    // The pointer leads into words and is null when the option was not given, which keeps that
    // apart from an empty value.
    const auto value = [&](std::string_view option) -> const std::string* {
        const auto v = words.Values.find(option);
        return v == words.Values.end() ? nullptr : &v->second;
    };
    const auto flag = [&](std::string_view option) { return HasFlag(words, option); };
    std::string why;
    if (const std::string* columns = value("--columns");
        columns && !ParseColumnMap(*columns, options, why)) {
        Complain("--columns " + *columns + ": " + why);
        return false;
    }
    // Both options take the same path: the form's control at the member's offset checks the text,
    // and the text itself goes into options.
    for (const auto& [option, offset, text] :
         {std::tuple{"--category", offsetof(TDataRec, RcptType), &options.Category},
          std::tuple{"--payment", offsetof(TDataRec, PaidBy), &options.Payment}}) {
        const std::string* given = value(option);
        if (!given)
            continue;
        // A scratch place for what the control stores; it is not read afterwards.
        std::uint8_t field[2];
        TView* control = ControlAt(form, offset);
        why = "the receipt form has no such field";
        if (given->empty() || !control || !TakerOf(control).TakeText(*given, field, why)) {
            Complain(std::string(option) + " " + *given + ": " + why);
            return false;
        }
        *text = *given;
    }
    if (const std::string* dates = value("--date-format")) {
        using D = TImportOptions::TDates;
        if (*dates == "iso")
            options.Dates = D::Iso;
        else if (*dates == "month-first")
            options.Dates = D::MonthFirst;
        else if (*dates == "day-first")
            options.Dates = D::DayFirst;
        else {
            Complain("--date-format " + *dates + ": it is iso, month-first or day-first");
            return false;
        }
    }
    // The choice further down would let one of the two win without a word, so the pair is refused
    // here.
    if (flag("--skip-duplicates") && flag("--allow-duplicates")) {
        Complain("--skip-duplicates and --allow-duplicates exclude each other");
        return false;
    }
    options.SkipDebits = flag("--skip-debits");
    options.SkipOutside = flag("--skip-outside");
    options.Truncate = flag("--truncate");
    // With neither flag given, duplicates are refused.
    options.Duplicates = flag("--skip-duplicates")    ? TImportOptions::TDuplicates::Skip
                         : flag("--allow-duplicates") ? TImportOptions::TDuplicates::Allow
                                                      : TImportOptions::TDuplicates::Refuse;
    options.Note = [](const std::string& note) { std::fprintf(stderr, "%s\n", note.c_str()); };
    return true;
}

// Reads and checks the whole CSV file before the collection is touched, so the import adds its
// rows together or not at all. A dry run takes the same path up to the point where the rows would
// be added.
int ImportCommand(int argc, char** argv) {
    TCommandWords words;
    const TCommandSyntax syntax{
        .Name = "import",
        .ValueOptions = {"--columns", "--category", "--payment", "--date-format"},
        .FlagOptions = {"--skip-debits", "--skip-outside", "--truncate", "--skip-duplicates",
                        "--allow-duplicates", "--dry-run"},
    };
    if (const auto end = ParseCommandWords(syntax, argc, argv, words))
        return *end;
    if (words.Files.size() != 2) {
        RefuseUsage("import", "import takes a data file and a CSV file (import FILE.RCT FILE.csv)");
        return Refused;
    }
    const std::string& name = words.Files[0];
    const std::string& csvName = words.Files[1];
    TCsvFile csv;
    // The CSV file is opened before the data file is locked: a missing one is refused at once, and
    // waiting for a pipe to open holds no lock.
    if (!csv.Open(csvName))
        return Refused;
    RegisterProgramTypes();
    std::optional<TDataFileContents> data = ReadDataFile(name, true);
    if (!data)
        return Refused;
    const std::unique_ptr<TForm> form = FormOf(name, *data);
    if (!form)
        return Refused;
    TImportOptions options;
    if (!ImportOptions(words, *form, options))
        return Refused;
    // A borrowed pointer: data keeps the collection and outlives the options' use in reading.
    options.Existing = data->Collection.get();
    const bool dryRun = HasFlag(words, "--dry-run");
    TDataCollection& collection = *data->Collection;
    // Rows past what the file has room for are only counted: they are
    // refused together, however many there are.
    const auto room = static_cast<std::size_t>(std::max(MaxCollectionSize - collection.Count, 0));
    TCsvReader reader([&csv](char* buf, std::size_t size) { return csv.Read(buf, size); });
    // A row of a receipt is seldom shorter than this; a file of shorter
    // rows grows the rows as it is read.
    constexpr std::size_t ShortRow = 64;
    // Refused lines are printed as they are met and counted in the result. The row estimate for a
    // file of 6400 bytes is 100, and 0 for a pipe, whose size is unknown.
    TCsvReceipts read = ReadReceiptsCsv(
        reader, csvName, *form,
        [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); }, room,
        csv.Size / ShortRow, options);
    // Carries its own "; " in front, so it can follow any of the messages below and vanishes when
    // no line was skipped.
    const std::string skipped = read.Skipped == 0
                                    ? std::string()
                                    : "; " + std::to_string(read.Skipped) +
                                          (read.Skipped == 1 ? " line skipped" : " lines skipped");
    // Tested before the counts: a failed read looks like the end of the file to the reader, so the
    // rows may be just the first part of it.
    if (csv.Failure != 0) {
        Complain(csvName + ": " + std::strerror(csv.Failure) + "; nothing was added");
        return Refused;
    }
    // One refused line stops the whole import. A dry run also tells how many receipts would go in
    // without the refused ones.
    if (read.Refused > 0) {
        Complain(
            name + ": " + (dryRun ? "dry run: nothing would be added; " : "nothing was added; ") +
            std::to_string(read.Refused) + (read.Refused == 1 ? " line was" : " lines were") +
            " refused" +
            (dryRun ? " (without them " + Receipts(read.Count) + " would be added" + skipped + ")"
                    : ""));
        return Refused;
    }
    // Count includes the rows past room that were not kept: with room for 5 and 8 rows read, it is
    // 8 and the import is refused. Behind this test, Rows holds all that were counted.
    if (read.Count > room) {
        Complain(name + ": holds " + Receipts(collection.Count) + ", and " +
                 std::to_string(read.Count) + " more would pass the " +
                 std::to_string(MaxCollectionSize) + " a data file can hold; nothing was added");
        return Refused;
    }
    const std::size_t added = read.Rows.size();
    // Leaves before AddInKeyOrder, so even the collection in memory is unchanged.
    if (dryRun) {
        std::printf("dry run: %s would be added to %s%s; nothing was written\n",
                    Receipts(added).c_str(), name.c_str(), skipped.c_str());
        return 0;
    }
    // With no rows to add, the file is not saved again, and the line at the end reports 0
    // receipts.
    if (added > 0) {
        if (!AddInKeyOrder(collection, read.Rows)) {
            Complain(name + ": not enough memory to add the receipts; nothing was added");
            return OutputFailed;
        }
        // The open file moves into the list file, while the collection stays owned by data and is
        // lent by pointer. The last value marks it as modified, and the test after SaveList relies
        // on that mark being cleared by a save that worked.
        TListFile file{name, std::move(data->File), &collection, true};
        std::vector<std::string> messages;
        // The messages are kept back because it is not known until SaveList returns whether they
        // belong to a failed save.
        SaveList(file, [&](std::string_view message) { messages.emplace_back(message); });
        // Once the new data is in place, a file that cannot be opened again
        // concerns a window that keeps it open, not this command.
        if (file.Modified) {
            // The system's reason, on a line of its own in a box, is a
            // second line here too.
            for (std::string m : messages) {
                std::replace(m.begin(), m.end(), '\r', '\n');
                Complain(name + ": " + m);
            }
            return OutputFailed;
        }
    }
    std::printf("%s added to %s%s\n", Receipts(added).c_str(), name.c_str(), skipped.c_str());
    return 0;
}

struct TDataCommand {
    std::string_view Name;
    int (*Run)(int argc, char** argv);
};

// Both functions below search this table, so a command entered here is recognized and run without
// further changes.
constexpr TDataCommand Commands[] = {
    {"new", NewCommand},
    {"export", ExportCommand},
    {"import", ImportCommand},
};

} // namespace

bool IsDataCommand(std::string_view name) {
    for (const TDataCommand& c : Commands)
        if (c.Name == name)
            return true;
    return false;
}

// Expects a name that IsDataCommand has accepted; without a match it returns Refused and prints
// nothing. The command runs inside ToldWhenOutOfMemory, so running out of memory ends in a message
// with the command's name and an exit code.
int DataCommand(int argc, char** argv) {
    for (const TDataCommand& c : Commands)
        if (argc > 1 && c.Name == argv[1])
            return ToldWhenOutOfMemory(c.Name, [&] { return c.Run(argc, argv); });
    return Refused;
}
