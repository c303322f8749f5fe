// Bars on a seven-block chart through the automation interface on the built-in engine: one
// bar (the 462 day-cell reads and the segments of "書込" in date mode), and many bars drawn
// and saved, whose time must grow with their number and no faster.
#include <benchmark/benchmark.h>

#include <map>

#include "automation/builtin/builtin_engine.h"
#include "bars/bar_edits.h"
#include "bars/bar_fields.h"
#include "bars/bar_records.h"
#include "bars/bar_writer.h"
#include "bars/rechart.h"
#include "chart/chart_generator.h"
#include "core/date_text.h"
#include "core/day_serial.h"
#include "engine/sheet_state.h"
#include "engine/workbook.h"
#include "engine/xlsx/writer.h"
#include "seven_block_chart.h"

namespace {

const bool registered = [] {
    automation::registerBuiltinEngine();
    return true;
}();

void BM_OneBarSevenBlocks(benchmark::State& state) {
    chart::ChartRefs refs = bench::sevenBlockChart();
    bars::BarRequest r;
    r.divisions = 7;
    r.startDate = "2021/5/20";  // block 1 to block 3: three segments
    r.endDate = "2021/9/10";
    r.label = "配線工事";
    auto sheet = automation::builtinModel(refs.WorkSheet);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bars::writeBarByDates(refs.WorkSheet, r));
        state.PauseTiming();
        while (!sheet->shapes().empty()) sheet->removeShape(sheet->shapes().back().id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneBarSevenBlocks)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// N bars of three segments each, then the package written: what `tarvelo-cli bars` does
// with a plan of N lines. The complexity fit says whether the time is linear in N.
void BM_ManyBarsSaved(benchmark::State& state) {
    bars::BarRequest r;
    r.divisions = 7;
    r.startDate = "2021/5/20";
    r.endDate = "2021/9/10";
    r.label = "配線工事";
    for (auto _ : state) {
        state.PauseTiming();
        chart::ChartRefs refs = bench::sevenBlockChart();
        state.ResumeTiming();
        for (int i = 0; i < state.range(0); ++i) {
            r.startRow = r.endRow = 7 + i % 8;
            bars::writeBarByDates(refs.WorkSheet, r);
        }
        benchmark::DoNotOptimize(
            engine::xlsx::packageBytes(*automation::builtinModel(refs.WorkBook)));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManyBarsSaved)
    ->RangeMultiplier(4)
    ->Range(1 << 8, 1 << 14)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The seven-block chart with 100 recorded bars, four a row on four rows of each block.
chart::ChartRefs chartWithHundredBars() {
    chart::ChartRefs refs = bench::sevenBlockChart();
    const auto& ws = refs.WorkSheet;
    std::vector<bars::BarRecord> drawn;
    const auto first = core::toDaySerial(core::parseDateText("2021/4/1"));
    for (int n = 0; n < 100; ++n) {
        const int block = n / 16, row = n / 4 % 4, slot = n % 4;  // four bars a row
        bars::BarRequest r;
        r.divisions = r.chartDivisions = 7;
        const auto start = first + block * 66 + slot * 15 + 1;
        r.startDate = core::formatDateShort(core::fromDaySerial(start));
        r.endDate = core::formatDateShort(core::fromDaySerial(start + 8));
        r.startRow = r.endRow = 6 + block * 7 + row;
        r.label = "工事" + std::to_string(n);
        bars::drawRecordedBar(ws, r, false, automation::Keep::Nothing, drawn.emplace_back(), false);
    }
    bars::appendBarRecords(refs.WorkBook, std::move(drawn));
    return refs;
}

// A bar dragged from block 1 into block 4 on a chart of 100 recorded bars: the whole undo
// step the workbook window makes (the bar's record checked, the new request, the bar taken
// off and drawn again with its record). The edit is undone between runs.
void BM_MoveBarAcrossBlocks(benchmark::State& state) {
    chart::ChartRefs refs = chartWithHundredBars();
    const auto& ws = refs.WorkSheet;
    for (auto _ : state) {
        const bars::BarRecord bar = bars::shownBar(ws, 2);  // 4/17-4/25 on row 6
        const bars::BarRequest moved =
            bars::draggedRequest(ws, bar, bars::BarDrag::Move, {6, 20}, {27, 20});  // block 4
        const auto edit = bars::changeBar(ws, bar.id, moved);
        state.PauseTiming();
        engine::restoreEdit(*automation::builtinEdit(edit), false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveBarAcrossBlocks)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the workbook window works out each time a dragged bar reaches another cell: the
// bar's record checked, its new request and the writer's layout of it (nothing drawn).
void BM_DragPreview(benchmark::State& state) {
    chart::ChartRefs refs = chartWithHundredBars();
    const auto& ws = refs.WorkSheet;
    for (auto _ : state) {
        const bars::BarRecord bar = bars::shownBar(ws, 2);
        const bars::BarRequest moved =
            bars::draggedRequest(ws, bar, bars::BarDrag::Move, {6, 20}, {27, 20});
        benchmark::DoNotOptimize(bars::layOutBar(ws, moved, false));
    }
}
BENCHMARK(BM_DragPreview)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The seven-block chart with `count` recorded bars of two days, one after another along
// the item rows of every block, labelled with nothing (so none writes over another's label:
// every one is still a bar). Made once for each count.
const chart::ChartRefs& chartWithBars(int count) {
    static std::map<int, chart::ChartRefs> made;
    if (const auto it = made.find(count); it != made.end()) return it->second;
    chart::ChartRefs refs = bench::sevenBlockChart();
    const auto& ws = refs.WorkSheet;
    std::vector<bars::BarRecord> drawn;
    const auto first = core::toDaySerial(core::parseDateText("2021/4/1"));
    for (int n = 0; n < count; ++n) {
        const int block = n % 7, row = n / 7 % 4, slot = n / 28 % 30;
        bars::BarRequest r;
        r.divisions = r.chartDivisions = 7;
        const auto start = first + block * 66 + slot * 2 + 1;
        r.startDate = core::formatDateShort(core::fromDaySerial(start));
        r.endDate = core::formatDateShort(core::fromDaySerial(start + 1));
        r.startRow = r.endRow = 6 + block * 7 + row;
        r.label.clear();
        bars::drawRecordedBar(ws, r, false, automation::Keep::Nothing, drawn.emplace_back(), false);
    }
    bars::appendBarRecords(refs.WorkBook, std::move(drawn));
    return made.emplace(count, std::move(refs)).first->second;
}

// What `tarvelo-cli plan` works out: every record read and checked against the sheet, and
// its fields. Linear in the bars (it was cubic: 10,000 bars took twenty minutes).
void BM_PlanOfManyBars(benchmark::State& state) {
    const auto& ws = chartWithBars(static_cast<int>(state.range(0))).WorkSheet;
    for (auto _ : state) {
        const bars::SheetLines lines(ws);
        std::size_t fields = 0;
        for (const bars::BarRecord& r : bars::readBarRecords(ws.Parent()))
            if (bars::stillDrawn(ws, r, lines)) fields += bars::fieldsOf(r.request, false).size();
        if (fields == 0) state.SkipWithError("no bar was still drawn");
        benchmark::DoNotOptimize(fields);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlanOfManyBars)
    ->RangeMultiplier(10)
    ->Range(1000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// `tarvelo-cli rechart`: the chart made again a week later with every bar drawn again.
void BM_RechartOfManyBars(benchmark::State& state) {
    const auto& ws = chartWithBars(static_cast<int>(state.range(0))).WorkSheet;
    bars::RechartOptions options;
    options.firstDay = "2021/4/8";
    for (auto _ : state) benchmark::DoNotOptimize(bars::rechart(ws, options).drawn);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RechartOfManyBars)
    ->RangeMultiplier(10)
    ->Range(1000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The workbook window's first click on a sheet of 10,000 bars: every bar's footprint read
// (once, then kept until the sheet changes) and the bar under the click found; then the
// bar moved, the whole undo step. Each must be within a frame or two.
void BM_PickBarAmongTenThousand(benchmark::State& state) {
    const auto& ws = chartWithBars(10'000).WorkSheet;
    for (auto _ : state) {
        const auto footprints = bars::barFootprints(ws);
        benchmark::DoNotOptimize(bars::barAt(footprints, {6, 4}, 0));
    }
}
BENCHMARK(BM_PickBarAmongTenThousand)->Unit(benchmark::kMillisecond);

// The parts of it: the records read, and the sheet's lines read.
void BM_ReadTenThousandRecords(benchmark::State& state) {
    const auto& ws = chartWithBars(10'000).WorkSheet;
    for (auto _ : state) benchmark::DoNotOptimize(bars::readBarRecords(ws.Parent()));
}
BENCHMARK(BM_ReadTenThousandRecords)->Unit(benchmark::kMillisecond);

void BM_ReadTenThousandLines(benchmark::State& state) {
    const auto& ws = chartWithBars(10'000).WorkSheet;
    for (auto _ : state) benchmark::DoNotOptimize(bars::SheetLines(ws).size());
}
BENCHMARK(BM_ReadTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_MoveBarAmongTenThousand(benchmark::State& state) {
    const auto& ws = chartWithBars(10'000).WorkSheet;
    for (auto _ : state) {
        const bars::BarRecord bar = bars::shownBar(ws, 1);
        const bars::BarRequest moved =
            bars::draggedRequest(ws, bar, bars::BarDrag::Move, {6, 4}, {7, 4});
        const auto edit = bars::changeBar(ws, bar.id, moved);
        state.PauseTiming();
        engine::restoreEdit(*automation::builtinEdit(edit), false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveBarAmongTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
