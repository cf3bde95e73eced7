#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TPrinter;

// A report's run to its printer port: the port of the dialog's choice, the
// refusal of an output that is a data file, the lines and the closing
// message.

// The port a dialog's printer choice opens: 1 "LPT2", 2 "LPT3", any other
// value "LPT1".
std::string_view PortName(std::uint16_t choice);

// The printer choice that shows the report in a window instead.
inline constexpr std::uint16_t ScreenChoice = 3;

// A destination as the message after printing names it: "LPT1.PRN", or
// "the command lp -d office" for a port set to "|lp -d office".
std::string DestinationText(std::string_view destination);

// The report's lines, then the closing form-feed line.
void WriteReport(TPrinter& printer, const std::function<void(TPrinter&)>& write);

// What a destination path is when a report or an export may not write it:
// "the data file being read" (the file reading, by device and inode, so
// that links and other spellings are found) or "a data file" (any file that
// begins as a data file does), which the output would destroy; empty when
// it may be written.
std::string OverwriteFault(const std::string& destination, const std::string& reading = "");
// The same for a destination open on fd, such as the standard output.
std::string OverwriteFault(int fd, const std::string& reading);

// The report's printer bytes, written through the writer as a port would
// get them but into memory; false with the reason when memory fails.
bool PrintToMemory(const std::function<void(TPrinter&)>& write, std::string& bytes,
                   std::string& failure);

// The writer on a port (choice 0 to 2), the message window, what fill
// writes, and the message that tells how it ended: "The report was
// printed." with the destination on a second line, or an error naming the
// destination and the reason when it could not be printed. A port set to a
// data file is refused so, before anything is written.
void PrintToPort(std::uint16_t printerChoice, const std::function<void(TPrinter&)>& fill);

// The report run after its dialog: to the chosen port, or for ScreenChoice
// into a report window on the desktop, titled title, that shows the lines
// as they would print.
void RunReport(std::uint16_t printerChoice, const std::string& title,
               const std::function<void(TPrinter&)>& write);
