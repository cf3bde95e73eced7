// The list window over a full data file (16,380 receipts) on the headless
// screen: opening it up to the frame that shows it, and paging through its
// key list. Each iteration is timed on its own and the medians are printed
// beside their targets, since a single slow frame is what a user notices.
//
// Run with --make-data-file DIR [N], the program only writes the full data
// file (or one of its first N receipts) into DIR and prints its name, for
// the scripts that time the real program.
#include "bench_app.h"
#include "full_data_file.h"
#include "median.h"

#include "app/rcpt_app.h"
#include "database/data_collection.h"
#include "database/list_dialog.h"
#include "database/receipt.h"
#include "streams/memory.h"
#include "support/guards.h"
#include "ui/core/keys.h"
#include "ui/drivers/headless_driver.h"
#include "ui/program/desktop.h"
#include "util/date_util.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The first receipt's key line, as the window shows it.
constexpr std::string_view FirstKey = "1992/07/01      0";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

TListDialog* OpenWindow(const std::string& name) {
    return static_cast<TListDialog*>(RcptApp->InsertWindow(new TListDialog(name)));
}

void CloseWindow(TBenchApp& bench, TListDialog* w) {
    Desktop->Remove(w).reset();
    bench.EndOfEvent();
    bench.App->Flush();
}

// Building the window (reading the form and the receipts, with the "Loading"
// message drawn on the way), inserting it and drawing the frame that shows
// it. The previous frame is the empty desktop, as after File, Open.
void BM_OpenListWindow(benchmark::State& state) {
    const std::string& name = FullDataFile().Data;
    TBenchApp bench;
    std::vector<double> build, frame, total;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto* made = new TListDialog(name);
        const auto t1 = Clock::now();
        TListDialog* w = static_cast<TListDialog*>(RcptApp->InsertWindow(made));
        bench.App->Flush();
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        build.push_back(Ms(t1 - t0));
        frame.push_back(Ms(t2 - t1));
        total.push_back(Ms(t2 - t0));
        if (!w || w->List->Range != MaxCollectionSize || !bench.Screen.Contains(FirstKey)) {
            state.SkipWithError("the window does not show the full file");
            break;
        }
        CloseWindow(bench, w);
    }
    state.counters["median_ms"] = Median(total);
    state.counters["build_ms"] = Median(build);
    state.counters["frame_ms"] = Median(frame);
    state.counters["target_ms"] = 50;
}
BENCHMARK(BM_OpenListWindow)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// PgDn on the focused key list, through the program's dispatch as a key,
// and the frame that shows the next page. At the end of the list the focus
// goes back to the top outside the timing.
void BM_ListPageDown(benchmark::State& state) {
    TBenchApp bench;
    TListDialog* w = OpenWindow(FullDataFile().Data);
    if (!w) {
        state.SkipWithError("the window did not open");
        return;
    }
    bench.EndOfEvent();
    bench.App->Flush();
    std::vector<double> key, frame, total;
    key.reserve(1 << 16);
    frame.reserve(1 << 16);
    total.reserve(1 << 16);
    for (auto _ : state) {
        if (w->List->Focused >= w->List->Range - 1) {
            w->List->FocusItem(0);
            bench.App->Flush();
        }
        TEvent e = TEvent::Key(kbPgDn);
        const auto t0 = Clock::now();
        bench.App->HandleEvent(e);
        const auto t1 = Clock::now();
        bench.App->Flush();
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        key.push_back(Us(t1 - t0));
        frame.push_back(Us(t2 - t1));
        total.push_back(Us(t2 - t0));
    }
    state.counters["median_us"] = Median(total);
    state.counters["key_us"] = Median(key);
    state.counters["frame_us"] = Median(frame);
    state.counters["target_us"] = 1000;
    CloseWindow(bench, w);
}
BENCHMARK(BM_ListPageDown)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::string_view(argv[1]) == "--make-data-file") {
        TFullDataFile file(argv[2], argc == 4 ? std::atoi(argv[3]) : MaxCollectionSize);
        std::puts(file.Data.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
