// A seven-block chart generated through the automation interface on the built-in
// engine and saved as .xlsx: the whole of "エクセル変換" without the window.
#include <benchmark/benchmark.h>

#include "automation/builtin/builtin_engine.h"

#include <unistd.h>
#include <cstdio>
#include <string>

#include "chart/chart_generator.h"

namespace {

// The program's default engine, registered before the benchmarks run.
const bool registered = [] {
    automation::registerBuiltinEngine();
    return true;
}();

void BM_SevenBlockChart(benchmark::State& state) {
    const std::string path = "/tmp/tarvelo-bench-chart-" + std::to_string(::getpid()) + ".xlsx";
    chart::ChartInputs in;
    in.workName = "〇〇〇〇新築電気設備工事";
    in.company = "〇〇〇〇株式会社";
    in.start = in.firstDay = "2021/4/1";
    in.divisions = "7";
    for (auto _ : state) {
        chart::ChartRefs refs;
        chart::generateChart(in, refs, {});
        if (state.range(0)) refs.WorkBook.SaveAs(path);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SevenBlockChart)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("save")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
