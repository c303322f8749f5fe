// Printing a seven-block chart with bars to PDF in memory: the work of --pdf and of the
// window's PDF export after the chart is built. Reports the PDF's size.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "automation/builtin/builtin_engine.h"
#include "automation/registry.h"
#include "bars/bar_writer.h"
#include "chart/chart_generator.h"
#include "seven_block_chart.h"
#include "sheetprint/print_pdf.h"
#include "sheetprint/sheet_painter.h"

namespace {

std::shared_ptr<engine::Worksheet> chartWithBars() {
    chart::ChartRefs refs = bench::sevenBlockChart();
    bars::BarRequest bar;
    bar.startDate = "2021/4/5";
    bar.endDate = "2021/9/20";
    bar.startRow = bar.endRow = 7;
    bar.label = "配線工事";
    bar.divisions = 7;
    bars::writeBarByDates(refs.WorkSheet, bar);
    return automation::builtinModel(refs.WorkSheet);
}

void BM_PrintSevenBlockChart(benchmark::State& state) {
    const auto sheet = chartWithBars();
    std::size_t size = 0;
    for (auto _ : state) size = static_cast<std::size_t>(sheetprint::printPdf(*sheet).size());
    state.counters["pdf_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PrintSevenBlockChart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    sheetprint::installFontSubstitutes();
    automation::registerBuiltinEngine();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
