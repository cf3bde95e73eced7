// Opening a report window on a full data file (16,380 receipts): the
// journal with its default options written into memory through the
// printer's writer, merged into screen lines, the window built and its
// first frame drawn, as after OK in the journal's dialog with Screen
// chosen. bench/report_window.py sets the median beside the same report
// from the command line.
//
// Run with --make-data-file DIR, the program only writes the full data
// file into DIR and prints its name.
#include "full_data_file.h"
#include "median.h"

#include "app/command_data_file.h"
#include "app/rcpt_app.h"
#include "database/data_collection.h"
#include "printer/printer.h"
#include "reports/journal.h"
#include "reports/report_run.h"
#include "reports/report_window.h"
#include "streams/memory.h"
#include "streams/resource_file.h"
#include "support/guards.h"
#include "ui/drivers/headless_driver.h"
#include "ui/program/desktop.h"
#include "util/date_util.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void BM_OpenReportWindow(benchmark::State& state) {
    THeadlessDriver screen{80, 25};
    TDriverGuard driver{&screen};
    InitMemory();
    InitRecordGlobals();
    InitDates();
    auto app = std::make_unique<TRcptApp>();
    app->Flush();
    std::optional<TDataFileContents> data = ReadDataFile(FullDataFile().Data);
    if (!data) {
        state.SkipWithError("the data file does not read");
        return;
    }
    const TDataCollection& c = *data->Collection;
    const TJournalOptions options = JournalDefaults(c);
    std::vector<double> total;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        RunReport(ScreenChoice, "Journal", [&](TPrinter& p) { WriteJournal(p, c, options); });
        app->Flush();
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        total.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        auto* w = dynamic_cast<TReportWindow*>(Desktop->Current);
        if (!w || w->Viewer->Rows() < MaxCollectionSize || !screen.Contains("Page 1")) {
            state.SkipWithError("the window does not show the whole journal");
            break;
        }
        Desktop->Remove(w).reset();
        app->Flush();
    }
    state.counters["median_ms"] = Median(total);
    app.reset();
}
BENCHMARK(BM_OpenReportWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
