// Full-screen redraw and start-up to first frame, on the headless screen so
// that the figures are the program's own work, not the terminal's.
#include "app/rcpt_app.h"
#include "support/guards.h"
#include "ui/drivers/headless_driver.h"
#include "ui/program/desktop.h"
#include "ui/views/window.h"

#include <benchmark/benchmark.h>

namespace {

void Redraw(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    THeadlessDriver screen(w, h);
    TDriverGuard driver(&screen);
    {
        TRcptApp app;
        for (int i = 0; i < 4; ++i)
            Desktop->Insert(
                new TWindow(TRect(2 + 6 * i, 1 + 2 * i, 42 + 6 * i, 14 + 2 * i), "Window", 1 + i));
        for (auto _ : state) {
            app.DoneMemory(); // every cell goes to the driver
            app.Flush();
        }
        state.counters["cells"] = w * h;
    }
}
BENCHMARK(Redraw)->Args({80, 25})->Args({200, 60})->Unit(benchmark::kMicrosecond);

void StartToFirstFrame(benchmark::State& state) {
    THeadlessDriver screen(80, 25);
    TDriverGuard driver(&screen);
    for (auto _ : state) {
        TRcptApp app;
        app.Flush();
    }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
