// The workbook window's repaint while scrolling: a seven-block chart with 100 bars in a
// sheet view of 1400 x 800, scrolled a page down and back, each step's whole viewport
// painted (a frame is well under 16 ms if scrolling is to stay smooth), at 100 and 200 %.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QUndoStack>

#include "automation/builtin/builtin_engine.h"
#include "automation/registry.h"
#include "bars/bar_writer.h"
#include "engine/workbook.h"
#include "engine/xlsx/reader.h"
#include "engine/xlsx/writer.h"
#include "painting_main.h"
#include "seven_block_chart.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/sheet_view.h"

namespace {

std::shared_ptr<engine::Worksheet> chartWithHundredBars() {
    chart::ChartRefs refs = bench::sevenBlockChart();
    for (int i = 0; i < 100; ++i) {
        bars::BarRequest bar;
        const int month = 4 + i % 6, day = 1 + i % 20;
        bar.startDate = "2021/" + std::to_string(month) + "/" + std::to_string(day);
        bar.endDate = "2021/" + std::to_string(month + 1) + "/" + std::to_string(day + 5);
        bar.startRow = bar.endRow = 7 + i % 20;
        bar.label = "工事" + std::to_string(i);
        bar.divisions = 7;
        bars::writeBarByDates(refs.WorkSheet, bar);
    }
    return automation::builtinModel(refs.WorkSheet);
}

void BM_ScrollAndRepaint(benchmark::State& state) {
    const auto sheet = chartWithHundredBars();
    QUndoStack undo;
    sheetview::SheetView view(sheet, &undo);
    view.resize(1400, 800);
    view.setZoom(static_cast<int>(state.range(0)));
    view.show();
    QScrollBar* bar = view.verticalScrollBar();
    int step = 0;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        bar->setValue(step++ % 2 ? 0 : bar->pageStep());
        // The whole viewport painted, as after a jump of a page (a grab paints it all).
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
    state.counters["shapes"] = static_cast<double>(sheet->shapes().size());
}
BENCHMARK(BM_ScrollAndRepaint)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A million cells (100,000 rows of ten: five numbers, five texts) read from a workbook
// file as large as the resave benchmark's, scrolled by a page, then jumped to the middle
// and to the end, each step's whole viewport painted.
void BM_ScrollMillionCells(benchmark::State& state) {
    engine::Workbook made("Book1", 1);
    auto& s = *made.sheet(1);
    for (int r = 1; r <= 100'000; ++r)
        for (int c = 1; c <= 10; ++c) {
            if (c <= 5)
                s.setNumber(engine::cellRect(r, c), r * 10 + c);
            else
                s.setText(engine::cellRect(r, c),
                          "工事項目 " + std::to_string((r * 5 + c) % 10'000));
        }
    const auto book = engine::xlsx::readWorkbook(engine::xlsx::packageBytes(made), "large.xlsx");
    QUndoStack undo;
    sheetview::SheetView view(book->sheet(1), &undo);
    view.resize(1400, 800);
    view.show();
    QScrollBar* bar = view.verticalScrollBar();
    QCoreApplication::processEvents();
    const int stops[] = {0, bar->pageStep(), bar->maximum() / 2, bar->maximum(), 0};
    std::size_t step = 0;
    double slowest = 0;  // the longest frame: none may pass 16 ms
    for (auto _ : state) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue(stops[step++ % std::size(stops)]);
        benchmark::DoNotOptimize(view.viewport()->grab());
        slowest = std::max(slowest, static_cast<double>(frame.nsecsElapsed()) / 1e6);
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ScrollMillionCells)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::paintingMain<QApplication>(argc, argv); }
