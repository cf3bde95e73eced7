#include "reports/report_run.h"

#include "platform/output_file.h"
#include "platform/printer_port.h"
#include "printer/printer.h"
#include "printer/wait.h"
#include "streams/resource_file.h"
#include "ui/dialogs/message_box.h"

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

void RunReport(std::uint16_t printerChoice, const std::function<void(TPrinter&)>& write) {
    // A port set to a command writes no file; any other destination is a path.
    if (const std::string destination = PrinterDestination(PortName(printerChoice));
        !destination.starts_with('|')) {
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
    std::string failure;
    {
        TPrinter printer(PortName(printerChoice));
        WriteReport(printer, write);
        printed = printer.Close();
        if (!printed)
            failure = "\x03"
                      "Cannot print to " +
                      printer.Destination() + ":\r\x03" + printer.Failure();
    }
    CloseWait(wait);
    if (printed)
        MessageBox("\x03The report was printed.", mfConfirmation | mfOKButton);
    else
        MessageBox(failure, mfError | mfOKButton);
}
