// The printed pages do not change: a seven-block chart with bars of every kind and the
// holidays coloured, a sheet with one of each thing an opened workbook may hold (rich,
// wrapped and turned text, the file's colours, conditional formats, a picture, a text box,
// a chart's frame, headings, a header and footer), and a chart with its progress line, are
// printed to PDF, rasterised by
// poppler at 96 and 200 dpi, and crops of each are compared pixel for pixel with references.
// TARVELO_WRITE_REFERENCE=<folder> writes the references instead (after a change that is
// meant to change the page, and looked at).
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "automation/builtin/builtin_engine.h"
#include "automation/registry.h"
#include "bars/bar_records.h"
#include "bars/bar_writer.h"
#include "bars/progress_line.h"
#include "chart/chart_generator.h"
#include "core/date_text.h"
#include "engine/workbook.h"
#include "sheetprint/print_pdf.h"
#include "sheetprint/sheet_painter.h"
#include "support/platform.h"

namespace {

// The chart of the reference images.
QByteArray printedChart() {
    chart::ChartInputs in;
    in.workName = "〇〇〇〇新築電気設備工事";
    in.company = "〇〇〇〇株式会社";
    in.start = in.firstDay = "2021/4/1";
    in.completion = "2022/7/6";
    in.divisions = "7";
    in.holidayColouring = true;
    chart::ChartRefs refs;
    chart::generateChart(in, refs, {});
    auto& ws = refs.WorkSheet;
    ws.Range("B6").Value = "電灯設備";
    ws.Range("B7").Value = "幹線設備の非常に長い工事項目名";
    ws.Range("B13").Value = "動力設備";
    bars::BarRequest line;
    line.startDate = "2021/4/5";
    line.endDate = "2021/7/20";  // into block 2
    line.startRow = line.endRow = 7;
    line.label = "配線工事";
    line.divisions = 7;
    bars::writeBarByDates(ws, line);
    bars::BarRequest thick = line;
    thick.startDate = "2021/4/20";
    thick.endDate = "2021/5/10";
    thick.startRow = thick.endRow = 8;
    thick.thickness = 3;
    thick.lineRgb = 0xFF0000;
    thick.startHead = 2;
    thick.endHead = 4;
    thick.label = "器具取付";
    thick.side = bars::LabelSide::Left;
    bars::writeBarByDates(ws, thick);
    bars::BarRequest fill = line;
    fill.style = bars::BarStyle::Fill;
    fill.startDate = "2021/5/1";
    fill.endDate = "2021/5/20";
    fill.startRow = 13;
    fill.endRow = 14;
    fill.fillIndex = 6;
    fill.label = "試験";
    fill.height = bars::LabelHeight::Bottom;
    bars::writeBarByDates(ws, fill);
    return sheetprint::printPdf(*automation::builtinModel(ws));
}

// A three-block chart whose recorded bars have progress (done, behind, ahead, not begun),
// with the progress line of 2021/5/10 drawn.
QByteArray printedProgress() {
    chart::ChartInputs in;
    in.workName = "〇〇〇〇新築電気設備工事";
    in.company = "〇〇〇〇株式会社";
    in.start = in.firstDay = "2021/4/1";
    in.divisions = "3";
    chart::ChartRefs refs;
    chart::generateChart(in, refs, {});
    const struct {
        const char *from, *to;
        int row;
        const char* label;
        int percent;
    } planned[] = {{"2021/4/5", "2021/4/30", 6, "準備", 100},
                   {"2021/4/20", "2021/5/31", 7, "配管", 10},
                   {"2021/5/3", "2021/5/21", 8, "幹線", 80},
                   {"2021/5/5", "2021/5/20", 9, "盤据付", 0},
                   {"2021/4/26", "2021/6/20", 10, "器具取付", 30}};
    std::vector<bars::BarRecord> drawn;
    for (const auto& p : planned) {
        bars::BarRequest r;
        r.startDate = p.from;
        r.endDate = p.to;
        r.startRow = r.endRow = p.row;
        r.label = p.label;
        r.progress = p.percent;
        r.divisions = r.chartDivisions = 3;
        bars::drawRecordedBar(refs.WorkSheet, r, false, automation::Keep::Nothing,
                              drawn.emplace_back(), false);
    }
    bars::appendBarRecords(refs.WorkBook, std::move(drawn));
    bars::drawProgressLine(refs.WorkSheet, core::toDaySerial(core::parseDateText("2021/5/10")));
    return sheetprint::printPdf(*automation::builtinModel(refs.WorkSheet));
}

// A look of the file's own (as a format read from a file carries it), applied to `r`; a
// new workbook has none, so the n-th look added is format n.
void applyLook(engine::Worksheet& s, const engine::CellRect& r, engine::FormatLook look,
               std::uint32_t& looks) {
    look.asRead = s.styles().at(0);
    s.styles().addLook(look);
    const std::uint32_t origin = ++looks;
    s.applyStyle(r, [&](engine::CellStyle& st) { st.origin = origin; });
}

// One of each thing a workbook from elsewhere may hold, on an A4 page with its headings.
QByteArray printedFeatures() {
    engine::Workbook wb("Book1", 1);
    engine::Worksheet& s = *wb.sheet(1);
    std::uint32_t looks = 0;
    s.setColumnWidth(1, 7, 8);
    s.setRowHeight(4, 4, 60);
    // Rich text: the cell's font, then a bold red run in 14 pt, then an underlined blue one.
    engine::Cell rich;
    rich.kind = engine::ValueKind::Text;
    rich.text = std::string("工程 重要 済");
    rich.kept = true;
    s.loadCell(2, 2, rich);
    s.loadRichText(2, 2,
                   std::make_shared<const engine::RichText>(
                       engine::RichText{{"工程 ", {}, {}, {}, {}, {}, {}, {}},
                                        {"重要 ", {}, 14, 0xFF0000, true, {}, {}, {}},
                                        {"済", {}, {}, 0x0070C0, {}, true, true, {}}}));
    // Wrapped, turned up, stacked and indented text, and a theme fill with a darker font.
    s.setText(engine::cellRect(4, 2), "幹線工事の配線と器具の取付");
    engine::FormatLook wrap;
    wrap.wrap = true;
    applyLook(s, engine::cellRect(4, 2), wrap, looks);
    s.setText(engine::cellRect(4, 3), "上向き");
    engine::FormatLook up;
    up.rotation = 90;
    applyLook(s, engine::cellRect(4, 3), up, looks);
    s.setText(engine::cellRect(4, 4), "縦書き");
    engine::FormatLook stacked;
    stacked.rotation = 255;
    applyLook(s, engine::cellRect(4, 4), stacked, looks);
    s.setText(engine::cellRect(4, 5), "字下げ");
    engine::FormatLook themed;
    themed.indent = 2;
    themed.fillRgb = 0xB4C6E7;
    themed.fontRgb = 0xC65911;
    themed.bold = true;
    applyLook(s, engine::cellRect(4, 5), themed, looks);
    // A centred label over its empty neighbours, and a number too wide for its column.
    s.setText(engine::cellRect(6, 4), "中央に揃えた長い見出し");
    s.applyStyle(engine::cellRect(6, 4),
                 [](engine::CellStyle& st) { st.horizontal = engine::HAlign::Center; });
    s.setColumnWidth(8, 8, 4);
    s.setNumber(engine::cellRect(6, 8), 123456789);
    // Conditional formats: a colour scale, a data bar and a comparison with its own fill.
    for (int i = 0; i < 5; ++i)
        for (int c = 2; c <= 4; ++c) s.setNumber(engine::cellRect(8 + i, c), i + 1);
    engine::DifferentialLook over;
    over.fillRgb = 0xFFC7CE;
    over.fontRgb = 0x9C0006;
    s.styles().addDifferential(over);
    engine::ConditionalRule scale;
    scale.kind = engine::ConditionalRule::Kind::ColourScale;
    scale.stops = {{"min", 0, 0xF8696B}, {"max", 0, 0x63BE7B}};
    engine::ConditionalRule bar;
    bar.kind = engine::ConditionalRule::Kind::DataBar;
    bar.stops = {{"min", 0, 0x638EC6}, {"max", 0, 0}};
    engine::ConditionalRule greater;
    greater.kind = engine::ConditionalRule::Kind::CellIs;
    greater.op = "greaterThan";
    greater.values = {"3"};
    greater.differential = 0;
    s.loadConditionalFormats({{{engine::parseRangeRef("B8:B12")}, {scale}},
                              {{engine::parseRangeRef("C8:C12")}, {bar}},
                              {{engine::parseRangeRef("D8:D12")}, {greater}}});
    // A picture, a text box with fill and line, a chart's frame with its title.
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x80, 0xC0));
    QPainter(&picture).fillRect(10, 10, 20, 20, Qt::yellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const double top = s.rowTop(14);
    engine::DrawnObject image;
    image.kind = engine::DrawnObject::Kind::Picture;
    image.left = 20, image.top = top, image.width = 45, image.height = 30;
    image.picture = std::make_shared<const std::string>(png.toStdString());
    engine::DrawnObject box;
    box.kind = engine::DrawnObject::Kind::Shape;
    box.left = 90, box.top = top, box.width = 120, box.height = 40;
    box.text = "テキストボックス";
    box.fill = 0xFFF2CC;
    box.line = 0xBF9000;
    engine::DrawnObject graph;
    graph.kind = engine::DrawnObject::Kind::Chart;
    graph.left = 240, graph.top = top, graph.width = 150, graph.height = 80;
    graph.text = "月別出来高";
    s.loadDrawnObjects({image, box, graph});
    engine::PrintSettings print;
    print.headings = true;
    print.gridLines = true;
    print.header = "&L&\"ＭＳ Ｐ明朝,太字\"左の見出し&C&A&R&P / &N";
    print.footer = "&C&14中央の脚注";
    s.loadPrintSettings(print);
    return sheetprint::printPdf(s);
}

struct Crop {
    const char* name;
    QRect at200;  // in pixels of the 200 dpi page; the 96 dpi crop is the same area
};
// The A4 page of features is 1653 x 2339 pixels at 200 dpi.
constexpr Crop kFeatureCrops[] = {
    {"features-header", {100, 50, 1450, 60}},            // fonts of its own, the sheet, the pages
    {"features-headings", {135, 145, 400, 120}},         // letters and numbers in ruled boxes
    {"features-rich-text", {360, 220, 320, 50}},         // runs in their fonts and colours
    {"features-turned-text", {360, 295, 600, 175}},      // wrapped, up, stacked, indented, themed
    {"features-spill-and-hashes", {500, 500, 830, 50}},  // a centred label, a number too wide
    {"features-conditional", {365, 575, 440, 200}},      // colour scale, data bar, comparison
    {"features-drawings", {260, 795, 1070, 130}},        // picture, text box, chart frame
};
// The progress line's A3 page: the as-of line and the bends to bars behind and ahead.
constexpr Crop kProgressCrops[] = {
    {"progress-line", {1500, 330, 900, 260}},
};
// The A3 page is 3309 x 2339 pixels at 200 dpi.
constexpr Crop kCrops[] = {
    {"title-and-head", {0, 160, 800, 320}},         // titles, 工事項目 merge, item names run on
    {"thick-bar-start", {1050, 380, 500, 140}},     // 3-point line, arrowhead, label on the left
    {"thick-bar-end", {1900, 380, 300, 140}},       // the other arrowhead
    {"holidays-and-label", {1550, 220, 500, 280}},  // Golden Week, month label, bar label
    {"fill-bar", {1550, 560, 1000, 200}},           // a fill two rows high, its bottom label
    {"block-joint", {240, 480, 560, 260}},          // blocks 1 and 2 meeting, the bar continued
    {"right-frame", {2900, 300, 409, 300}},         // the last day column, the frame, the bar end
    {"bottom-corner", {2900, 2000, 409, 339}},      // the frame's closing corner
};

QImage rasterise(const QString& pdf, int dpi, const QString& folder) {
    const QString stem = QFileInfo(pdf).completeBaseName();
    const QString out = folder + QStringLiteral("/%1-%2").arg(stem).arg(dpi);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, out});
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestPrintedPage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QImage pages[3]
                [2];  // the chart's, the features' and the progress line's page, at 96 and 200 dpi

    bool print(int page, const QByteArray& pdfBytes, QSize at200) {
        static const char* const kNames[] = {"chart", "features", "progress"};
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(kNames[page]));
        QFile f(pdf);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(pdfBytes);
        f.close();
        pages[page][0] = rasterise(pdf, 96, dir.path());
        pages[page][1] = rasterise(pdf, 200, dir.path());
        // The whole page beside the references, to choose new crops from: written only
        // where TARVELO_WRITE_REFERENCE points, outside the sources.
        if (const QString write = qEnvironmentVariable("TARVELO_WRITE_REFERENCE"); !write.isEmpty())
            pages[page][1].save(write + QStringLiteral("/whole-%1-200.png").arg(kNames[page]));
        return !pages[page][0].isNull() && pages[page][1].size() == at200;
    }

private slots:
    void initTestCase() {
        if (support::onWindows())
            QSKIP("the pages are rasterised by poppler's pdftoppm, a Linux program");
        automation::registerBuiltinEngine();
        sheetprint::installFontSubstitutes();
        QVERIFY2(print(0, printedChart(), QSize(3309, 2339)), "the chart's page");
        QVERIFY2(print(1, printedFeatures(), QSize(1653, 2339)), "the features' page");
        QVERIFY2(print(2, printedProgress(), QSize(3309, 2339)), "the progress line's page");
    }

    void crops_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QRect>("area");
        const auto add = [](int page, const Crop& c) {
            for (int dpi : {96, 200}) {
                const double k = dpi / 200.0;
                const auto scaled = [k](int v) { return static_cast<int>(std::lround(v * k)); };
                const QRect area(scaled(c.at200.x()), scaled(c.at200.y()), scaled(c.at200.width()),
                                 scaled(c.at200.height()));
                QTest::addRow("%s-%d", c.name, dpi) << page << dpi << area;
            }
        };
        for (const Crop& c : kCrops) add(0, c);
        for (const Crop& c : kFeatureCrops) add(1, c);
        for (const Crop& c : kProgressCrops) add(2, c);
    }
    void crops() {
        QFETCH(int, page);
        QFETCH(int, dpi);
        QFETCH(QRect, area);
        const QImage crop = pages[page][dpi == 96 ? 0 : 1].copy(area);
        const QString name = QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".png");
        const QString write = qEnvironmentVariable("TARVELO_WRITE_REFERENCE");
        if (!write.isEmpty()) {
            QVERIFY(crop.save(write + QLatin1Char('/') + name));
            return;
        }
        const QImage reference = QImage(QStringLiteral(TARVELO_REFERENCE_DIR "/") + name)
                                     .convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!reference.isNull(), qPrintable(name + " has no reference image"));
        QCOMPARE(crop.size(), reference.size());
        int differing = 0;
        for (int y = 0; y < crop.height(); ++y)
            for (int x = 0; x < crop.width(); ++x)
                differing += crop.pixel(x, y) != reference.pixel(x, y);
        if (differing) crop.save(dir.filePath(name));
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 pixels differ; the page is kept as %2")
                                .arg(differing)
                                .arg(dir.filePath(name))));
    }
};

QTEST_MAIN(TestPrintedPage)
#include "tst_printed_page.moc"
