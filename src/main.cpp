#include "app/command_exit.h"
#include "app/command_help.h"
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
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The terminal cannot run the program: no terminal, an unknown type, or one
// that cannot place the cursor.
constexpr int NoTerminalExit = 3;

// tillwrt --help, --version, or words that are no command.
int Options(int argc, char** argv) {
    const std::string_view first = argv[1];
    if (first == "--version" || first == "--help") {
        if (argc > 2) {
            RefuseUsage("", "unexpected argument '" + std::string(argv[2]) + "' after " +
                                std::string(first));
            return Refused;
        }
        std::fputs(first == "--version" ? "Tillwright 1.1\n" : ProgramHelp().c_str(), stdout);
        return 0;
    }
    RefuseUsage("", first.starts_with("-") ? "unknown option '" + std::string(first) + "'"
                                           : "unknown command '" + std::string(first) + "'");
    return Refused;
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
