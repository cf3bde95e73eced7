#include "app/rcpt_app.h"
#include "database/receipt.h"
#include "tv/drivers/ncurses_driver.h"
#include "tv/objects/memory.h"
#include "util/date_util.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char* const Usage = "usage: tillwrt [--help | --version]\n";

int Options(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("Tillwright 1.1\n", stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Usage, stdout);
        std::fputs("\nKeeps the cash receipts of a small business, one data file per fiscal year,\n"
                   "and prints the journal, daily cash and account reports. Run it without\n"
                   "arguments in a terminal of at least 80 by 25. F1 shows help, Alt-X exits.\n"
                   "\nNO_COLOR  when set, the screen uses no colours.\n",
                   stdout);
        return 0;
    }
    std::fputs(Usage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        return Options(argc, argv);
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("tillwrt: needs a terminal\n", stderr);
        return 2;
    }

    InitMemory();
    int code = 0;
    {
        TNcursesDriver driver;
        SetDriver(&driver);
        InitRecordGlobals();
        InitDates();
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
    return code;
}
