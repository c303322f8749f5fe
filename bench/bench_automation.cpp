// 10,000 formatting and value calls through the automation interface on the built-in
// engine, then the workbook saved as .xlsx: the shape of a chart generation run.
#include <benchmark/benchmark.h>

#include "automation/builtin/builtin_engine.h"

#include <unistd.h>
#include <cstdio>
#include <string>

#include "automation/automation.h"
#include "core/column_name.h"

namespace {

// The program's default engine, registered before the benchmarks run.
const bool registered = [] {
    automation::registerBuiltinEngine();
    return true;
}();

constexpr int kCallsPerCell = 8;
constexpr int kCells = 10'000 / kCallsPerCell;

// Day cell and weekday cell, as a chart block writes them: 8 calls per column.
void writeCells(automation::Worksheet& ws) {
    for (int i = 0; i < kCells; ++i) {
        const std::string c = core::columnName(3 + i % 66);
        const int m = 3 + (i / 66) * 3;
        const std::string dayRef = c + std::to_string(m + 1);
        auto day = ws.Range(dayRef);
        day.HorizontalAlignment = 3;
        day.Value = automation::Date{44287.0 + i};
        day.Font().Size = 10;
        day.NumberFormatLocal = "d";
        auto wd = ws.Range(c + std::to_string(m + 2));
        wd.HorizontalAlignment = 3;
        wd.Font().Size = 10;
        wd.Value = "=TEXT(" + dayRef + ",\"aaa\")";
        benchmark::DoNotOptimize(wd.Value.text());
    }
}

void BM_CallsAndSave(benchmark::State& state) {
    const std::string path = "/tmp/tarvelo-bench-" + std::to_string(::getpid()) + ".xlsx";
    for (auto _ : state) {
        automation::Application app = automation::CreateObject("Excel.Application");
        automation::Workbook wb = app.Workbooks().Add();
        automation::Worksheet ws = wb.Worksheets(1);
        writeCells(ws);
        if (state.range(0)) wb.SaveAs(path);
    }
    std::remove(path.c_str());
    state.counters["calls"] = kCells * kCallsPerCell;
}
BENCHMARK(BM_CallsAndSave)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("save")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// A bar's look for its dates: each day cell of a seven-block chart read as Cells(r, c).Value,
// a navigation and a read per cell (924 calls).
void BM_DayRowReads(benchmark::State& state) {
    automation::Application app = automation::CreateObject("Excel.Application");
    automation::Workbook wb = app.Workbooks().Add();
    automation::Worksheet ws = wb.Worksheets(1);
    for (int c = 3; c <= 68; ++c) ws.Cells(4, c).Value = automation::Date{44287.0 + c};
    for (auto _ : state)
        for (int block = 0; block < 7; ++block)
            for (int c = 3; c <= 68; ++c)
                benchmark::DoNotOptimize(ws.Cells(4 + block * 7, c).Value.get());
    state.counters["calls"] = 7 * 66 * 2;
}
BENCHMARK(BM_DayRowReads)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
