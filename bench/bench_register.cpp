// A keystroke in the register's filter line over a full data file (16,380
// receipts): the key through the program's dispatch, the rows filtered
// again with their running totals, and the frame that shows them. Beside
// it, in the same run, the floor: one pass over the collection that looks
// for the same text in the same four fields of every receipt, letter case
// counting, as plain string search does it. The ratio is printed beside its
// target of three passes.
//
// The keys alternate between a letter and Backspace: each of them filters
// the whole year (the letter narrows from every row, Backspace widens back
// to them all), the most a keystroke does.
#include "bench_app.h"
#include "full_data_file.h"
#include "median.h"

#include "database/data_collection.h"
#include "database/list_dialog.h"
#include "database/register_window.h"
#include "ids/commands.h"
#include "ui/controls/input_line.h"
#include "ui/core/keys.h"
#include "ui/program/desktop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The floor: the receipts that hold text in one of the four fields.
int FloorPass(const TDataCollection& c, std::string_view text) {
    int kept = 0;
    for (int i = 0; i < c.Count; ++i) {
        const auto* r = static_cast<const TDataRec*>(c.Items[i]);
        kept += FieldText(r->Name).find(text) != std::string_view::npos ||
                FieldText(r->Acct).find(text) != std::string_view::npos ||
                FieldText(r->RcptAddr).find(text) != std::string_view::npos ||
                FieldText(r->RcptAmnt).find(text) != std::string_view::npos;
    }
    return kept;
}

void BM_RegisterFilterKey(benchmark::State& state) {
    TBenchApp bench;
    auto* list =
        static_cast<TListDialog*>(RcptApp->InsertWindow(new TListDialog(FullDataFile().Data)));
    if (!list) {
        state.SkipWithError("the window did not open");
        return;
    }
    Message(list, evCommand, cmRegister, nullptr);
    auto* reg = dynamic_cast<TRegisterWindow*>(Desktop->Current);
    if (!reg || reg->Rows.All() != MaxCollectionSize) {
        state.SkipWithError("the register does not show the full file");
        return;
    }
    bench.App->Flush();
    std::vector<double> key, floor;
    bool letter = true;
    for (auto _ : state) {
        TEvent e = letter ? TEvent::Key(static_cast<std::uint16_t>('1')) : TEvent::Key(kbBack);
        const auto t0 = Clock::now();
        bench.App->HandleEvent(e);
        bench.App->Flush();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(FloorPass(*list->DataCollection, "1"));
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        key.push_back(Us(t1 - t0));
        floor.push_back(Us(t2 - t1));
        if (reg->FilterLine->Data != (letter ? "1" : "")) {
            state.SkipWithError("the key did not reach the filter line");
            break;
        }
        letter = !letter;
    }
    const double k = Median(key), f = Median(floor);
    state.counters["key_us"] = k;
    state.counters["floor_us"] = f;
    state.counters["passes"] = f > 0 ? k / f : 0;
    state.counters["target_passes"] = 3;
}
BENCHMARK(BM_RegisterFilterKey)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
