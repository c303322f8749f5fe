// Printing to PDF in memory: a seven-block chart with bars (the work of --pdf and of the
// window's PDF export after the chart is built), and a sheet of 10,000 cells with pictures
// over several pages. Reports the PDF's size.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include "automation/builtin/builtin_engine.h"
#include "automation/registry.h"
#include "bars/bar_writer.h"
#include "chart/chart_generator.h"
#include "engine/workbook.h"
#include "painting_main.h"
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

// 100 rows of 100 cells (numbers, and a text in each tenth column) with 20 photographs of
// 320 x 240 placed among them.
void BM_PrintTenThousandCellsWithPictures(benchmark::State& state) {
    engine::Workbook book("Book1", 1);
    const auto sheet = book.sheet(1);
    for (int r = 1; r <= 100; ++r)
        for (int c = 1; c <= 100; ++c)
            if (c % 10 == 0)
                sheet->setText(engine::cellRect(r, c), "配線" + std::to_string(r));
            else
                sheet->setNumber(engine::cellRect(r, c), r * 1000.5 + c);
    QImage photo(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y, (x + y) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    const auto bytes =
        std::make_shared<const std::string>(png.constData(), std::size_t(png.size()));
    std::vector<engine::DrawnObject> pictures;
    for (int i = 0; i < 20; ++i) {
        engine::DrawnObject o;
        o.kind = engine::DrawnObject::Kind::Picture;
        o.left = sheet->columnLeft(1 + (i % 5) * 20);
        o.top = sheet->rowTop(1 + (i / 5) * 25);
        o.width = 240;
        o.height = 180;
        o.picture = bytes;
        pictures.push_back(o);
    }
    sheet->loadDrawnObjects(std::move(pictures));
    std::size_t size = 0;
    for (auto _ : state) size = static_cast<std::size_t>(sheetprint::printPdf(*sheet).size());
    state.counters["pdf_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PrintTenThousandCellsWithPictures)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::paintingMain<QGuiApplication>(argc, argv); }
