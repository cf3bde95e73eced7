// Cost per call of the money and date routines that run for every printed report line.
#include <benchmark/benchmark.h>

#include "platform/clock.h"
#include "support/guards.h"
#include "util/date_util.h"
#include "util/decimal.h"
#include "util/str_util.h"

namespace {

// A real written as the reports write it, 2 decimals in 14 columns, then made money text.
void BM_DollarStr(benchmark::State& state) {
    const TNumText amount = RealStr(1234567.5, 14, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        Str255 money = DollarStr(amount);
        benchmark::DoNotOptimize(money);
    }
}
BENCHMARK(BM_DollarStr);

void BM_Dollar(benchmark::State& state) {
    const Str15 amount = "1,234,567.50";
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        double value = Dollar(amount);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_Dollar);

void BM_ConvertDateStr(benchmark::State& state, DateType toFormat) {
    const TFixedDate today(1992, 3, 7);
    InitDates();
    const Str10 date = "1992/03/07";
    for (auto _ : state) {
        benchmark::DoNotOptimize(date);
        Str255 text = ConvertDateStr(date, DateType::Reverse, toFormat);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK_CAPTURE(BM_ConvertDateStr, ReverseToModStd, DateType::ModStd);
BENCHMARK_CAPTURE(BM_ConvertDateStr, ReverseToCalendar, DateType::Calendar);

// The step before DollarStr in the reports, for comparison.
void BM_RealStr(benchmark::State& state) {
    double value = 1234567.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        TNumText text = RealStr(value, 14, 2);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_RealStr);

} // namespace

BENCHMARK_MAIN();
