// Opening workbooks: a saved seven-block chart, and a 100,000-cell workbook opened, edited
// in one cell and saved. `bench_open --make=PATH` only writes the large workbook to PATH
// (for openpyxl_open_save.py and for measuring a whole process under /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "automation/builtin/builtin_engine.h"
#include "chart/chart_generator.h"
#include "engine/workbook.h"
#include "engine/xlsx/reader.h"
#include "engine/xlsx/writer.h"
#include "seven_block_chart.h"

namespace {

const bool registered = [] {
    automation::registerBuiltinEngine();
    return true;
}();

std::string sevenBlockChart() {
    const chart::ChartRefs refs = bench::sevenBlockChart();
    return engine::xlsx::packageBytes(*automation::builtinModel(refs.WorkBook));
}

// 1,000 rows of 100 cells: numbers, dates, repeated and distinct texts, a few styles.
std::string largeWorkbook() {
    engine::Workbook wb("large", 1);
    auto s = wb.sheet(1);
    for (int r = 1; r <= 1000; ++r)
        for (int c = 1; c <= 100; ++c) {
            const engine::CellRect at = engine::cellRect(r, c);
            switch (c % 4) {
                case 0: s->setNumber(at, r * 0.5 + c); break;
                case 1: s->setText(at, "配線工事 " + std::to_string(c)); break;
                case 2: s->setText(at, "項目 " + std::to_string(r * 100 + c)); break;
                default: s->setDate(at, 44000 + r); break;
            }
        }
    s->applyStyle({1, 1, 1000, 10}, [](engine::CellStyle& st) { st.fillColor = 19; });
    return engine::xlsx::packageBytes(wb);
}

void BM_OpenSevenBlockChart(benchmark::State& state) {
    const std::string bytes = sevenBlockChart();
    for (auto _ : state) benchmark::DoNotOptimize(engine::xlsx::readWorkbook(bytes, "chart.xlsx"));
}
BENCHMARK(BM_OpenSevenBlockChart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_OpenEditSave100kCells(benchmark::State& state) {
    const std::string bytes = largeWorkbook();
    for (auto _ : state) {
        auto wb = engine::xlsx::readWorkbook(bytes, "large.xlsx");
        wb->sheet(1)->setText(engine::cellRect(1, 1), "edited");
        benchmark::DoNotOptimize(engine::xlsx::packageBytes(*wb));
    }
}
BENCHMARK(BM_OpenEditSave100kCells)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], "--make=", 7) == 0) {
        std::ofstream(argv[1] + 7, std::ios::binary) << largeWorkbook();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
