// A seven-block chart generated through the automation interface on the built-in
// engine and saved as .xlsx: the whole of "エクセル変換" without the window; with holidays
// coloured, with Saturdays, holidays and 20 closed ranges, and the holiday test alone over a
// chart's 462 days.
#include <benchmark/benchmark.h>

#include "automation/builtin/builtin_engine.h"

#include <unistd.h>
#include <cstdio>
#include <string>

#include "automation/registry.h"
#include "chart/chart_generator.h"
#include "core/days_off.h"
#include "core/holidays.h"
#include "engine/xlsx/writer.h"
#include "seven_block_chart.h"

namespace {

// The program's default engine, registered before the benchmarks run.
const bool registered = [] {
    automation::registerBuiltinEngine();
    return true;
}();

void BM_SevenBlockChart(benchmark::State& state) {
    const std::string path = "/tmp/tarvelo-bench-chart-" + std::to_string(::getpid()) + ".xlsx";
    chart::ChartInputs in = bench::sevenBlockInputs();
    in.holidayColouring = state.range(1) != 0;
    for (auto _ : state) {
        chart::ChartRefs refs;
        chart::generateChart(in, refs, {});
        if (state.range(0)) refs.WorkBook.SaveAs(path);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SevenBlockChart)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"save", "holidays"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// Every day-off option at once: Saturdays, holidays and 20 closed ranges of the site (ten
// every year, ten once), the weekday colours and fills of 462 days.
void BM_SevenBlockChartDaysOff(benchmark::State& state) {
    chart::ChartInputs in = bench::sevenBlockInputs();
    in.holidayColouring = true;
    in.saturdayColouring = true;
    std::string list;
    for (int m = 1; m <= 10; ++m) list += std::to_string(m) + "/10-" + std::to_string(m) + "/12\n";
    for (int m = 1; m <= 10; ++m)
        list += "2022/" + std::to_string(m) + "/20-2022/" + std::to_string(m) + "/21 行事\n";
    in.closedDays = core::parseClosedDays(list);
    for (auto _ : state) {
        chart::ChartRefs refs;
        chart::generateChart(in, refs, {});
    }
}
BENCHMARK(BM_SevenBlockChartDaysOff)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// The save alone: the built chart's parts written as XML and zipped in memory.
void BM_SevenBlockChartPackage(benchmark::State& state) {
    const chart::ChartRefs refs = bench::sevenBlockChart();
    const auto book = automation::builtinModel(refs.WorkBook);
    std::size_t size = 0;
    for (auto _ : state) size = engine::xlsx::packageBytes(*book).size();
    state.counters["xlsx_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SevenBlockChartPackage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// What the generator asks of the holiday rules for a seven-block chart: each of its days
// twice (the weekday colour and the fill).
void BM_HolidayTestOfAChart(benchmark::State& state) {
    constexpr int kDays = 7 * 66;
    for (auto _ : state) {
        core::CivilDate d{2021, 4, 1};
        int found = 0;
        for (int i = 0; i < kDays; ++i, d = core::nextDay(d))
            found += core::isHoliday(d) + core::isHoliday(d);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_HolidayTestOfAChart)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
