/*
 * Carries a report from its writing callback to a printer port or a window. RunReport chooses the
 * way: PrintToPort refuses to overwrite a data file, then writes and tells the outcome, while
 * PrintToMemory collects the same printer bytes for OpenReportWindow. Both run the callback to its
 * end before they return, with a wait window standing meanwhile.
 */
#include "reports/report_run.h"

#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/printer_port.h"
#include "printer/printer.h"
#include "printer/wait.h"
#include "reports/report_window.h"
#include "streams/resource_file.h"
#include "ui/dialogs/message_box.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

std::string_view PortName(std::uint16_t choice) {
    switch (choice) {
    case 1:
        return "LPT2";
    case 2:
        return "LPT3";
    default:
        return "LPT1";
    }
}

void WriteReport(TPrinter& printer, const std::function<void(TPrinter&)>& write) {
    write(printer);
    printer.Print(FormFeed);
}

// The file being read is tested first, so that it gets the more exact wording even if it also
// begins with the signature.
std::string OverwriteFault(const std::string& destination, const std::string& reading) {
    if (!reading.empty() && NamesSameFile(destination, reading))
        return "the data file being read";
    if (FileBeginsWith(destination, TResourceFile::Signature))
        return "a data file";
    return "";
}

std::string OverwriteFault(int fd, const std::string& reading) {
    if (DescriptorIsFile(fd, reading))
        return "the data file being read";
    if (DescriptorBeginsWith(fd, TResourceFile::Signature))
        return "a data file";
    return "";
}

std::string DestinationText(std::string_view destination) {
    if (!destination.starts_with('|'))
        return std::string(destination);
    std::string_view command = destination.substr(1);
    // For a command of blanks only the search finds nothing and returns npos; the minimum then
    // removes just the whole text. From "| lp" one blank goes, giving "the command lp".
    command.remove_prefix(std::min(command.size(), command.find_first_not_of(" \t")));
    return "the command " + std::string(command);
}

bool PrintToMemory(const std::function<void(TPrinter&)>& write, std::string& bytes,
                   std::string& failure) {
    bytes.clear();
    int fd, reader;
    if (!MemoryFile(fd, reader)) {
        failure = std::strerror(errno);
        return false;
    }
    // The printer must be closed before the reader is used, since Close flushes the buffered
    // bytes. Its failure text is copied while the printer still exists.
    bool written;
    {
        TPrinter printer(fd, "memory");
        WriteReport(printer, write);
        written = printer.Close();
        if (!written)
            failure = printer.Failure();
    }
    if (written && !ReadFromStart(reader, bytes)) {
        failure = std::strerror(errno);
        written = false;
    }
    // Closed last, after the error text was taken from errno, which closing could change.
    FileSystem().Close(reader);
    return written;
}

void PrintToPort(std::uint16_t printerChoice, const std::function<void(TPrinter&)>& fill) {
    // A port set to a command writes no file; any other destination is a path.
    if (const std::string destination = PrinterDestination(PortName(printerChoice));
        !destination.starts_with('|')) {
        // Checked before the TPrinter exists, because its constructor already opens the port. No
        // file being read is passed, so only the signature test can refuse.
        if (const std::string fault = OverwriteFault(destination); !fault.empty()) {
            MessageBox("\x03"
                       "Cannot print to " +
                           destination + ":\r\x03It is " + fault +
                           ", which the report would destroy.",
                       mfError | mfOKButton);
            return;
        }
    }
    TWindow* wait = Wait("Printing ...");
    bool printed;
    std::string message;
    {
        TPrinter printer(PortName(printerChoice));
        fill(printer);
        // Closed explicitly, since a failed flush or command shows only then and the message
        // depends on the result.
        printed = printer.Close();
        message = printed
                      ? "\x03The report was printed.\r\x03" + DestinationText(printer.Destination())
                      : "\x03"
                        "Cannot print to " +
                            printer.Destination() + ":\r\x03" + printer.Failure();
    }
    CloseWait(wait);
    MessageBox(message, printed ? mfConfirmation | mfOKButton : mfError | mfOKButton);
}

void RunReport(std::uint16_t printerChoice, const std::string& title,
               const std::function<void(TPrinter&)>& write) {
    if (printerChoice != ScreenChoice) {
        // PrintToPort calls fill as it is, so the closing form feed is added here; PrintToMemory
        // calls WriteReport itself and gets the bare callback.
        PrintToPort(printerChoice, [&](TPrinter& printer) { WriteReport(printer, write); });
        return;
    }
    TWindow* wait = Wait("Preparing the report ...");
    std::string bytes, failure;
    const bool made = PrintToMemory(write, bytes, failure);
    CloseWait(wait);
    if (!made) {
        MessageBox("\x03"
                   "Cannot show the report:\r\x03" +
                       failure,
                   mfError | mfOKButton);
        return;
    }
    OpenReportWindow(title, std::move(bytes));
}
