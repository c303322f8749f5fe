// The printed page does not change: a seven-block chart with bars of every kind and the
// holidays coloured is printed to PDF, rasterised by poppler at 96 and 200 dpi, and crops
// of each kind of cell, edge, text and bar are compared pixel for pixel with references.
// TARVELO_WRITE_REFERENCE=<folder> writes the references instead (after a change that is
// meant to change the page, and looked at).
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "automation/builtin/builtin_engine.h"
#include "automation/registry.h"
#include "bars/bar_writer.h"
#include "chart/chart_generator.h"
#include "sheetprint/print_pdf.h"
#include "sheetprint/sheet_painter.h"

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

struct Crop {
    const char* name;
    QRect at200;  // in pixels of the 200 dpi page; the 96 dpi crop is the same area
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
    const QString stem = folder + QStringLiteral("/page-%1").arg(dpi);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestPrintedPage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QImage pages[2];  // 96 and 200 dpi

private slots:
    void initTestCase() {
        automation::registerBuiltinEngine();
        sheetprint::installFontSubstitutes();
        const QString pdf = dir.filePath("chart.pdf");
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(printedChart());
        f.close();
        pages[0] = rasterise(pdf, 96, dir.path());
        pages[1] = rasterise(pdf, 200, dir.path());
        QVERIFY2(!pages[0].isNull() && !pages[1].isNull(), "pdftoppm gave no page");
        QCOMPARE(pages[1].size(), QSize(3309, 2339));
        // The whole page beside the references, to choose new crops from: written only
        // where TARVELO_WRITE_REFERENCE points, outside the sources.
        if (const QString write = qEnvironmentVariable("TARVELO_WRITE_REFERENCE"); !write.isEmpty())
            pages[1].save(write + QStringLiteral("/whole-page-200.png"));
    }

    void crops_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QRect>("area");
        for (const Crop& c : kCrops)
            for (int dpi : {96, 200}) {
                const double k = dpi / 200.0;
                const auto scaled = [k](int v) { return static_cast<int>(std::lround(v * k)); };
                const QRect area(scaled(c.at200.x()), scaled(c.at200.y()), scaled(c.at200.width()),
                                 scaled(c.at200.height()));
                QTest::addRow("%s-%d", c.name, dpi) << dpi << area;
            }
    }
    void crops() {
        QFETCH(int, dpi);
        QFETCH(QRect, area);
        const QImage crop = pages[dpi == 96 ? 0 : 1].copy(area);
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
