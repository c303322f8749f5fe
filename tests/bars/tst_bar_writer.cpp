// The bar writers: the calls of one bar, the segments of bars over every division count
// with their continuation rows, the label cell's alignments, the fill style, column mode,
// and the requests they refuse.
#include <QtTest>

#include "automation/builtin/builtin_engine.h"
#include "bars/bar_writer.h"
#include "bars/column_steps.h"
#include "chart/chart_generator.h"
#include "core/column_name.h"
#include "engine/workbook.h"
#include "support/charts.h"
#include "support/proxy_engine.h"

using bars::BarRequest;
using bars::BarStyle;

namespace {
// A chart of `divisions` blocks from 2021/4/1 (a Thursday): block j shows days
// 66(j-1)+1 .. 66j, so 2021/4/1 is C of block 1 and 2021/6/6 is C of block 2.
chart::ChartRefs makeChart(int divisions) { return chartFrom2021April(divisions); }

// Column first, as a cell name reads; the sheet model's calls such as displayText and styleAt take
// the row first, so callers pass c.row, c.col.
struct Cell {
    int col, row;
};

// Splits at the first character that is not a letter: "BO7" becomes column 67 (2 * 26 + 15) and
// row 7. The name must begin with letters that name a column, since the result of columnNumber is
// dereferenced without a check.
Cell parseCell(const QString& name) {
    int i = 0;
    while (i < name.size() && name[i].isLetter()) ++i;
    return {static_cast<int>(*core::columnNumber(name.left(i).toStdString())), name.mid(i).toInt()};
}

// "L8-BQ8;C15-R15": each segment's start and end cell, the line's ends at their top-left
// corners.
QString segmentsOf(const engine::Worksheet& sheet) {
    // The pieces follow the order of the sheet's shapes, so an expected string fixes the order of
    // the segments as well as their places. A sheet without lines gives an empty string.
    QStringList out;
    // Turns a point back into a cell by walking the edges: it stops at the last column whose left
    // edge, and the last row whose top edge, is not beyond the point. The 1e-6 keeps a coordinate
    // that falls a rounding error short of an edge from being named after the cell before it.
    for (const auto& s : sheet.shapes()) {
        const auto name = [&](double x, double y) {
            int col = 1, row = 1;
            while (sheet.columnLeft(col + 1) <= x + 1e-6) ++col;
            while (sheet.rowTop(row + 1) <= y + 1e-6) ++row;
            return QString::fromStdString(core::columnName(col)) + QString::number(row);
        };
        out << name(s.x1, s.y1) + "-" + name(s.x2, s.y2);
    }
    return out.join(";");
}
}  // namespace

// Most tests here draw on a fresh chart through the automation objects and then look at the
// built-in engine's own model of the same sheet, so what is checked does not come back through the
// calls that wrote it. Data rows give expected cells as names, worked out from 66 days a block in
// columns C (3) to BP (68).
class TestBarWriter : public QObject {
    Q_OBJECT

private slots:
    void callsOfOneBar() {
        auto log = std::make_shared<automation::CallLog>();
        // The recording engine has to be in use before the chart is made: the bar is written
        // through the sheet object the chart hands back, and its calls are logged only if that
        // object came from the recorder.
        automation::ScopedEngine use(automation::recordingEngine(automation::builtinEngine(), log));
        auto refs = makeChart(1);
        // Drops the calls that made the chart, so that the indexes below count from the bar's
        // first call.
        log->lines.clear();
        BarRequest r;
        r.startDate = "2021/4/5";
        // Zero-padded, unlike the start date: both spellings must be found among the day cells.
        r.endDate = "2021/04/07";
        r.label = "配線工事";
        const auto result = bars::writeBarByDates(refs.WorkSheet, r);
        QVERIFY(result.startFound);
        QCOMPARE(result.segments, 1);
        QStringList lines;
        for (const auto& l : log->lines) lines << QString::fromStdString(l);
        // One read for each of the 66 day cells in row 4, then twelve calls: four for the
        // coordinates, one for the line, four for its look and three for the label cell.
        QCOMPARE(lines.size(), 66 + 12);
        QCOMPARE(lines[0], QString("Cells(4, 3).Value -> #2021/04/01#"));
        QCOMPARE(lines[65], QString("Cells(4, 68).Value -> #2021/06/05#"));
        // The line runs from the left edge of the first day to the left edge of the column after
        // the last, so the end day is covered whole: 4/5 is G and 4/7 is I, hence J. Three columns
        // of 15.75 make 195.75 - 148.5 = 47.25. The top of row 8 is the bottom edge of the bar's
        // row 7.
        const QString shape = "Shapes.AddLine(148.5, 99.75, 195.75, 99.75)";
        QCOMPARE(lines.mid(66), QStringList({
                                    "Range(\"G8\").Left -> 148.5",
                                    "Range(\"G8\").Top -> 99.75",
                                    "Range(\"J8\").Left -> 195.75",
                                    "Range(\"J8\").Top -> 99.75",
                                    shape,
                                    shape + ".Line.ForeColor.RGB := 255",
                                    shape + ".Line.Weight := 1.6",
                                    shape + ".Line.BeginArrowheadStyle := 6",
                                    shape + ".Line.EndArrowheadStyle := 6",
                                    "Range(\"H7\").HorizontalAlignment := 3",
                                    "Range(\"H7\").VerticalAlignment := 1",
                                    "Range(\"H7\").Value := \"配線工事\"",
                                }));
    }

    // drawBar, the one path of 書込 and tarvelo-cli: a failure takes the whole bar back
    // (with Keep::Record), the record is there only when it was kept and could be.
    void drawBarKeepsOrTakesBack_data() {
        QTest::addColumn<QString>("engine");  // builtin, recorder, or refusing MEMBER
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QString>("failure");  // part of the message; empty: drawn
        QTest::newRow("built-in, kept") << "builtin" << true << true << "";
        QTest::newRow("built-in, not kept") << "builtin" << false << false << "";
        QTest::newRow("through a recorder") << "recorder" << true << true << "";
        // The arrowhead at the end is set after the line has been added and coloured, so this row
        // fails with a half-made bar on the sheet that has to be taken away again.
        QTest::newRow("failure after the line")
            << "EndArrowheadStyle" << true << false << "EndArrowheadStyle";
        QTest::newRow("start before the chart")
            << "builtin" << true << false << "表の期間は 2021/04/01 から 2021/06/05 までです";
    }

    void drawBarKeepsOrTakesBack() {
        QFETCH(QString, engine);
        QFETCH(bool, keep);
        QFETCH(bool, recorded);
        QFETCH(QString, failure);
        auto log = std::make_shared<automation::CallLog>();
        automation::FaultPlan plan;
        // A name other than the two engines is the member to refuse. For "builtin" the plan stays
        // empty, and the fault-injecting engine is used with nothing set to fail.
        if (engine != "builtin" && engine != "recorder") plan.refuseMember = engine.toStdString();
        automation::ScopedEngine use(
            engine == "recorder"
                ? automation::recordingEngine(automation::builtinEngine(), log)
                : automation::faultInjectingEngine(automation::builtinEngine(), plan));
        auto refs = makeChart(1);
        // Taken before the bar is drawn, so that the sheet can still be examined in the catch
        // branch.
        const auto sheet = automation::builtinModel(refs.WorkSheet);
        BarRequest r;
        // The expected message also chooses the input: the row that expects the chart's period to
        // be named gets a start date a month before the first day, 2021/4/1.
        r.startDate = failure.contains("期間") ? "2021/3/1" : "2021/4/5";
        r.endDate = "2021/4/7";
        r.label = "配線工事";
        try {
            const auto record =
                bars::drawBar(refs.WorkSheet, r, false,
                              keep ? automation::Keep::Record : automation::Keep::Nothing);
            QVERIFY2(failure.isEmpty(), "drew what should fail");
            // An empty record stands for a bar drawn without being kept; the line is on the sheet
            // either way.
            QCOMPARE(!record.empty(), recorded);
            QCOMPARE(sheet->shapes().size(), std::size_t(1));
        } catch (const std::exception& e) {
            // Catches std::exception rather than BarError because a refused member may fail with
            // another type. An exception in a row that expects a drawn bar fails here with its own
            // message.
            QVERIFY2(!failure.isEmpty() && QString::fromUtf8(e.what()).contains(failure), e.what());
            QVERIFY(sheet->shapes().empty());
            // Row 7, column 8 is H7, the label cell of a bar from G to I; it must be as empty as
            // before the attempt.
            QCOMPARE(sheet->displayText(7, 8), std::string());
        }
    }

    // Each row: a chart, a bar, and the line segments drawn (start and end cells of each,
    // the cells whose top-left corners the line joins).
    void segments_data() {
        QTest::addColumn<int>("divisions");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("endRow");
        QTest::addColumn<QString>("segments");
        QTest::newRow("same block") << 1 << "2021/4/5"
                                    << "2021/4/7" << 7 << 7 << "G8-J8";
        // A single day still has a width: from the left edge of G to the left edge of H.
        QTest::newRow("one day") << 1 << "2021/4/5"
                                 << "2021/4/5" << 7 << 7 << "G8-H8";
        // 6/1 is day 62, column 64 (BL). An end past the chart stops at the right edge of the last
        // day column BP, which is the left edge of BQ.
        QTest::newRow("end beyond the last day, one block") << 1 << "2021/6/1"
                                                            << "2022/1/1" << 9 << 9 << "BL10-BQ10";
        // 5/30 is day 60, column BJ, and 6/10 is day 71, the fifth of block 2: G, so the line ends
        // at H. Blocks lie 25 rows apart here, so row 8 continues on row 33 and the line on the
        // top of row 34.
        QTest::newRow("two blocks") << 2 << "2021/5/30"
                                    << "2021/6/10" << 8 << 8 << "BJ9-BQ9;C34-H34";
        QTest::newRow("start in block 2, end beyond") << 2 << "2021/7/1"
                                                      << "2030/1/1" << 33 << 33 << "AB34-BQ34";
        // The blocks of a three-block chart are not evenly spaced: row 7 continues on 7 + 16 = 23
        // and then on 23 + 17 = 40, with the lines one row lower at 24 and 41.
        QTest::newRow("three blocks from row 7: 16 then 17")
            << 3 << "2021/6/1"
            << "2021/8/20" << 7 << 7 << "BL8-BQ8;C24-BQ24;C41-M41";
        // The step depends on the row the bar is on, not only on the block its date is in: from
        // row 22 it is 17, giving row 39 and the line at 40.
        QTest::newRow("three blocks from row 22: 17")
            << 3 << "2021/7/30"
            << "2021/8/12" << 22 << 22 << "BE23-BQ23;C40-E40";
        QTest::newRow("four blocks: 13 after block 3")
            << 4 << "2021/10/10"
            << "2021/10/20" << 30 << 30 << "BK31-BQ31;C44-H44";
        QTest::newRow("four blocks: 12 after block 1")
            << 4 << "2021/6/5"
            << "2021/6/6" << 10 << 10 << "BP11-BQ11;C23-D23";
        // Seven blocks hold 7 * 66 = 462 days, up to 2022/7/6, so the end lies past the chart and
        // each block gets a full-width segment, seven rows below the one before.
        QTest::newRow("seven blocks, all of them")
            << 7 << "2021/4/1"
            << "2022/12/31" << 6 << 6
            << "C7-BQ7;C14-BQ14;C21-BQ21;C28-BQ28;C35-BQ35;C42-BQ42;C49-BQ49";
        // The end is not looked for in blocks before the start's; the bar is drawn like one whose
        // end lies beyond the chart, to the right edge of the last block.
        QTest::newRow("end in an earlier block") << 2 << "2021/7/1"
                                                 << "2021/4/10" << 30 << 30 << "AB31-BQ31";
        // Within one block the end is taken as it is found: the line runs backwards from the left
        // edge of 4/10 (L) to the right edge of 4/5 (H).
        QTest::newRow("end before start, same block") << 1 << "2021/4/10"
                                                      << "2021/4/5" << 7 << 7 << "L8-H8";
        QTest::newRow("rows differ: both moved to the next block's rows")
            << 2 << "2021/6/1"
            << "2021/6/8" << 8 << 10 << "BL9-BQ11;C34-F36";
        // One offset serves both ends, so the slant stays the same: rows 7 and 9 become 23 and 25
        // (plus 16), then 40 and 42 (plus 17).
        QTest::newRow("rows differ over three blocks: the start row sets the offset")
            << 3 << "2021/6/1"
            << "2021/8/20" << 7 << 9 << "BL8-BQ10;C24-BQ26;C41-M43";
        // No exception here: the writer draws nothing and reports it through startFound, unlike
        // drawBar, which refuses such a start with an error.
        QTest::newRow("start on no day row") << 2 << "2020/1/1"
                                             << "2021/4/5" << 8 << 8 << "";
    }

    void segments() {
        QFETCH(int, divisions);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, startRow);
        QFETCH(int, endRow);
        QFETCH(QString, segments);
        auto refs = makeChart(divisions);
        BarRequest r;
        r.divisions = divisions;
        r.startDate = from.toStdString();
        r.endDate = to.toStdString();
        r.startRow = startRow;
        r.endRow = endRow;
        const auto result = bars::writeBarByDates(refs.WorkSheet, r);
        QCOMPARE(segmentsOf(*automation::builtinModel(refs.WorkSheet)), segments);
        QCOMPARE(result.startFound, !segments.isEmpty());
        // n segments are joined by n - 1 semicolons; the empty string needs its own case because
        // counting would make it one segment.
        QCOMPARE(result.segments, segments.isEmpty() ? 0 : int(segments.count(';')) + 1);
        // Sheet serial numbers for days. The first and last day are those of the chart, not of the
        // bar, and are filled in even when the start was not found. For one block the last is
        // 44287 + 65 = 44352, 2021/6/5.
        QCOMPARE(result.firstDay, 44287.0);  // 2021/4/1
        QCOMPARE(result.lastDay, 44287.0 + 66 * divisions - 1);
    }

    // The label cell and its alignments, line and fill style (the fill's end is one day
    // less, which also moves the label).
    void labels_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("style");  // 0 line, 1 fill
        QTest::addColumn<int>("side");   // 0 left, 1 centre, 2 right
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("horizontal");
        // The side names where the text goes, the alignment how it gets there: a label to the left
        // is right-aligned, so that it spreads leftwards out of its cell, and one to the right is
        // left-aligned.
        QTest::newRow("one day, line") << "2021/4/5"
                                       << "2021/4/5" << 0 << 0 << "G7" << 4;
        QTest::newRow("one day, fill: left-aligned") << "2021/4/5"
                                                     << "2021/4/5" << 1 << 1 << "G7" << 2;
        QTest::newRow("three days, line: the middle day") << "2021/4/5"
                                                          << "2021/4/7" << 0 << 2 << "H7" << 2;
        // A fill counts one day less for its label: columns 7 to 8 instead of 7 to 9, whose middle
        // rounds down to 7 (G). The same dates as a line put it in H.
        QTest::newRow("three days, fill: the first day, left") << "2021/4/5"
                                                               << "2021/4/7" << 1 << 1 << "G7" << 2;
        // Columns 7 to 10 have no single middle day: (7 + 10) / 2 rounds down to 8 (H), and a
        // centred label is aligned left there.
        QTest::newRow("four days, line: left-aligned") << "2021/4/5"
                                                       << "2021/4/8" << 0 << 1 << "H7" << 2;
        // The last two day columns override the chosen side: in BO a label asked to the left is
        // centred, and in BP one asked to the right is right-aligned, which keeps it from
        // spreading past the chart's right edge.
        QTest::newRow("label in BO") << "2021/6/4"
                                     << "2021/6/4" << 0 << 0 << "BO7" << 3;
        QTest::newRow("label in BP") << "2021/6/5"
                                     << "2021/6/5" << 0 << 2 << "BP7" << 4;
    }

    void labels() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, style);
        QFETCH(int, side);
        QFETCH(QString, cell);
        QFETCH(int, horizontal);
        auto refs = makeChart(1);
        BarRequest r;
        r.startDate = from.toStdString();
        r.endDate = to.toStdString();
        r.style = style ? BarStyle::Fill : BarStyle::Line;
        r.side = static_cast<bars::LabelSide>(side);
        // The same in each row, so the vertical alignment is seen to hold whatever the horizontal
        // rules decide.
        r.height = bars::LabelHeight::Bottom;
        r.label = "盤取付";
        bars::writeBarByDates(refs.WorkSheet, r);
        auto sheet = automation::builtinModel(refs.WorkSheet);
        const Cell c = parseCell(cell);
        QCOMPARE(QString::fromStdString(sheet->displayText(c.row, c.col)), QString("盤取付"));
        QCOMPARE(static_cast<int>(sheet->styleAt(c.row, c.col).horizontal),
                 static_cast<int>(horizontal == 2   ? engine::HAlign::Left
                                  : horizontal == 3 ? engine::HAlign::Center
                                                    : engine::HAlign::Right));
        QCOMPARE(sheet->styleAt(c.row, c.col).vertical, engine::VAlign::Bottom);
    }

    void fillCoversTheRectangle() {
        auto refs = makeChart(2);
        BarRequest r;
        r.divisions = 2;
        r.startDate = "2021/6/3";
        r.endDate = "2021/6/8";
        r.startRow = 8;
        r.endRow = 9;
        r.style = BarStyle::Fill;
        r.fillIndex = 6;
        r.label = "";
        auto sheet = automation::builtinModel(refs.WorkSheet);
        // The rectangle is top, left, bottom, right, so this is the one cell BN8. The part in
        // block 1 is BN to BP; with the fill's day less the label falls at (66 + 67) / 2, rounded
        // down to 66.
        sheet->setText({8, 66, 8, 66}, "古い");  // the label cell: an empty label clears it
        QCOMPARE(bars::writeBarByDates(refs.WorkSheet, r).segments, 2);
        QCOMPARE(sheet->displayText(8, 66), std::string());
        // Block 1: BN..BP (the end day is the block's last), rows 8..9; block 2 on its own
        // rows (both moved by the block's 25), C..E.
        for (int row : {8, 9}) {
            for (int col : {66, 67, 68})
                QCOMPARE(sheet->styleAt(row, col).fillColor, std::int16_t(6));
            // BQ, the first column past the chart's days: a fill colours whole cells and stops at
            // BP, where a line would end on the left edge of BQ.
            QCOMPARE(sheet->styleAt(row, 69).fillColor == 6, false);
            for (int col : {3, 4, 5}) {
                QCOMPARE(sheet->styleAt(row + 25, col).fillColor, std::int16_t(6));
                // Block 2's columns must stay uncoloured on the rows of block 1, which would show
                // a continuation drawn without its row offset.
                QCOMPARE(sheet->styleAt(row, col).fillColor == 6, false);
            }
            QCOMPARE(sheet->styleAt(row + 25, 6).fillColor == 6, false);
        }
        // The fill takes the place of the line; it does not come with one.
        QVERIFY(sheet->shapes().empty());
    }

    void lookOfTheLine() {
        auto refs = makeChart(1);
        BarRequest r;
        r.startDate = r.endDate = "2021/4/5";
        r.lineRgb = 0x00FF00;
        r.thickness = 3;
        r.startHead = 2;
        r.endHead = 5;
        bars::writeBarByDates(refs.WorkSheet, r);
        const auto& line = automation::builtinModel(refs.WorkSheet)->shapes().at(0);
        QCOMPARE(line.rgb, std::uint32_t(0x00FF00));
        QCOMPARE(line.weight, 3.0);
        QCOMPARE(line.beginArrowhead, 2);
        QCOMPARE(line.endArrowhead, 5);
        // Thickness 1 is the exception to weight equals thickness seen above for 3: it is drawn at
        // 1.6 points, the weight in the log of callsOfOneBar.
        QCOMPARE(bars::lineWeight(1), 1.6);
    }

    void columnMode() {
        auto refs = makeChart(1);
        BarRequest r;
        // Column mode wants each column twice, as a name and as its number, and the two must
        // agree; no day row is searched.
        r.startColumnName = "E";
        r.endColumnName = "G";
        r.startColumn = 5;
        r.endColumn = 7;
        r.startRow = 10;
        r.endRow = 10;
        r.side = bars::LabelSide::Right;
        r.label = "照明器具取付";
        bars::writeBarByColumns(refs.WorkSheet, r);
        auto sheet = automation::builtinModel(refs.WorkSheet);
        // As with dates, the end column is included: G ends at the left edge of H, and row 10 is
        // underlined at the top of row 11. The label goes to the middle column, F.
        QCOMPARE(segmentsOf(*sheet), QString("E11-H11"));
        QCOMPARE(QString::fromStdString(sheet->displayText(10, 6)), QString("照明器具取付"));
        QCOMPARE(sheet->styleAt(10, 6).horizontal, engine::HAlign::Left);
        // Past ZZ: three-letter names.
        r.startColumnName = r.endColumnName = "AAA";
        // ZZ is 26 * 26 + 26 = 702, so AAA is 703. The request keeps its row, label and side from
        // the first bar.
        r.startColumn = r.endColumn = 703;
        r.style = BarStyle::Fill;
        bars::writeBarByColumns(refs.WorkSheet, r);
        // 20 is the fill index a request has when none is set.
        QCOMPARE(sheet->styleAt(10, 703).fillColor, std::int16_t(20));
        QCOMPARE(QString::fromStdString(sheet->displayText(10, 703)), QString("照明器具取付"));
    }

    void refused_data() {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("start not a date") << true << "start"
                                          << "4月5日"
                                          << "開始日「4月5日」は日付ではありません";
        QTest::newRow("end not a date") << true << "end"
                                        << "4月5日"
                                        << "終了日「4月5日」は日付ではありません";
        QTest::newRow("column name") << false << "start"
                                     << "4月5日"
                                     << "列名「4月5日」は列の名前ではありません";
        QTest::newRow("start empty") << true << "start"
                                     << ""
                                     << "開始日が空です";
        // A half-width space and an ideographic one (U+3000): text made only of blanks counts as
        // empty, not as a bad date.
        QTest::newRow("end of blanks") << true << "end"
                                       << " \u3000"
                                       << "終了日が空です";
    }

    void refused() {
        QFETCH(bool, dates);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        auto refs = makeChart(1);
        BarRequest r;
        // Both dates start out valid, so that only the field overwritten next can be the reason
        // for the refusal.
        r.startDate = r.endDate = "2021/4/5";
        (field == "start" ? (dates ? r.startDate : r.startColumnName)
                          : (dates ? r.endDate : r.endColumnName)) = text.toStdString();
        try {
            dates ? bars::writeBarByDates(refs.WorkSheet, r)
                  : bars::writeBarByColumns(refs.WorkSheet, r);
            QFAIL("drawn");
        } catch (const bars::BarError& e) {
            // Only the beginning is compared, so the message may go on after the reason.
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(message), e.what());
        }
        QVERIFY(automation::builtinModel(refs.WorkSheet)->shapes().empty());
    }

    // On a chart, a bar whose start, end or continuation row is not an item row is
    // refused before anything is written, with the row and what lies there; a sheet that
    // is no chart takes any row in column mode.
    void calendarRowsRefused_data() {
        QTest::addColumn<int>("divisions");
        QTest::addColumn<bool>("byColumns");
        QTest::addColumn<QString>("from");  // a date, or a column name
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("endRow");
        QTest::addColumn<QString>("reason");  // empty: drawn
        QTest::newRow("the day row") << 1 << false << "2021/4/5"
                                     << "2021/4/9" << 4 << 4 << "4 行目は 1 段目の日付の行です";
        QTest::newRow("the month row") << 3 << false << "2021/4/5"
                                       << "2021/4/9" << 3 << 3 << "3 行目は 1 段目の月の行です";
        QTest::newRow("block 2's day row as the end row")
            << 2 << false << "2021/4/5"
            << "2021/4/9" << 27 << 29 << "29 行目は 2 段目の日付の行です";
        // With three blocks the headings repeat 16 and then 17 rows down: the weekday row 5 is met
        // again at 21 and at 38.
        QTest::newRow("block 3's weekday row")
            << 3 << false << "2021/8/1"
            << "2021/8/9" << 38 << 38 << "38 行目は 3 段目の曜日の行です";
        QTest::newRow("below the chart")
            << 1 << false << "2021/4/5"
            << "2021/4/9" << 70 << 70 << "70 行目は工程表の最後の項目の行 (52 行目) より下です";
        QTest::newRow("a title row")
            << 1 << false << "2021/4/5"
            << "2021/4/9" << 2 << 2 << "2 行目は工程表の上の見出しの行です";
        // Rows 22, 22 + 17 = 39 and 39 + 17 = 56: the first two are item rows, and only the last
        // continuation falls off the chart. All rows must therefore be checked before the first
        // segment is drawn.
        QTest::newRow("continued from row 22 onto row 56")
            << 3 << false << "2021/4/5"
            << "2022/1/1" << 22 << 22 << "56 行目は工程表の最後";
        // The start row 18 sets the offset 16 for both ends. It goes to 34, an item row, but the
        // end goes from 22 to 38, so the end row has to be checked in each block as well.
        QTest::newRow("a slanted bar continued onto block 3's weekday row")
            << 3 << false << "2021/6/1"
            << "2021/6/8" << 18 << 22 << "38 行目は 3 段目の曜日の行です";
        // Block 2's month row is 3 + 16 = 19, so 18 is the nearest row above it that still takes a
        // bar.
        QTest::newRow("the last item row of a block") << 3 << false << "2021/4/5"
                                                      << "2021/4/9" << 18 << 18 << "";
        QTest::newRow("column mode on the day row")
            << 1 << true << "C"
            << "F" << 4 << 4 << "4 行目は 1 段目の日付の行です";
        QTest::newRow("column mode, row 6") << 1 << true << "C"
                                            << "F" << 6 << 6 << "";
        QTest::newRow("column mode off a chart, row 1") << 0 << true << "C"
                                                        << "F" << 1 << 1 << "";
    }
    void calendarRowsRefused() {
        QFETCH(int, divisions);
        QFETCH(bool, byColumns);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, startRow);
        QFETCH(int, endRow);
        QFETCH(QString, reason);
        chart::ChartRefs refs;
        if (divisions) {
            refs = makeChart(divisions);
        } else {
            // Zero divisions mean an ordinary blank workbook, so the refs are filled by hand.
            refs.Excel = automation::CreateObject("Excel.Application");
            refs.WorkBook = refs.Excel.Workbooks().Add();
            refs.WorkSheet = refs.WorkBook.Worksheets(1);
        }
        auto sheet = automation::builtinModel(refs.WorkSheet);
        // Read after the chart is made and before the bar, so that an unchanged number at the end
        // speaks for the bar alone.
        const std::uint64_t before = sheet->revision();
        BarRequest r;
        // The two counts differ only off a chart: divisions stays at least 1, while chartDivisions
        // 0 says that there are no calendar rows to keep clear of.
        r.divisions = std::max(divisions, 1);
        r.chartDivisions = divisions;
        r.startRow = startRow;
        r.endRow = endRow;
        r.label = "工事";
        if (byColumns) {
            r.startColumnName = from.toStdString();
            r.endColumnName = to.toStdString();
            r.startColumn = int(*core::columnNumber(r.startColumnName));
            r.endColumn = int(*core::columnNumber(r.endColumnName));
        } else {
            r.startDate = from.toStdString();
            r.endDate = to.toStdString();
        }
        try {
            const auto result = byColumns ? bars::writeBarByColumns(refs.WorkSheet, r)
                                          : bars::writeBarByDates(refs.WorkSheet, r);
            QVERIFY2(reason.isEmpty(), "drawn");
            QVERIFY(result.segments > 0);
        } catch (const bars::BarError& e) {
            QVERIFY2(!reason.isEmpty() && QString::fromUtf8(e.what()).contains(reason), e.what());
            QCOMPARE(sheet->revision(), before);  // nothing written
        }
    }

    void columnSteps() {
        using bars::ColumnState;
        // The states are start and end column, and the start never passes the end: moving the
        // start forward from {5, 5} takes the end along, while from {4, 6} the end stays.
        QCOMPARE(bars::columnStartForward({5, 5}), (ColumnState{6, 6}));
        QCOMPARE(bars::columnStartForward({4, 6}), (ColumnState{5, 6}));
        // The end stops at the start instead of pushing it back.
        QCOMPARE(bars::columnEndBack({5, 5}), (ColumnState{5, 5}));
        QCOMPARE(bars::columnEndBack({4, 6}), (ColumnState{4, 5}));
        // Column 1 is the lower limit, so the start stays there.
        QCOMPARE(bars::columnStartBack({1, 3}), (ColumnState{1, 3}));
        QCOMPARE(bars::columnEndForward({3, 3}), (ColumnState{3, 4}));
        // Goes on to the single column just after the end, whatever the width before.
        QCOMPARE(bars::columnNext({3, 5}), (ColumnState{6, 6}));
        // A picked end left of the start is raised to the start; below, a picked start right of
        // the end takes the end with it.
        QCOMPARE(bars::pickEndColumn({5, 8}, 2), (ColumnState{5, 5}));
        QCOMPARE(bars::pickStartColumn({5, 8}, 10), (ColumnState{10, 10}));
        QCOMPARE(bars::letterTableColumn(0, 0), 1);
        // The second index is the leading letter, with 0 for none, and the first is the last
        // letter counted from 0: 26 * 26 + 25 + 1 = 702, which is ZZ.
        QCOMPARE(bars::letterTableColumn(25, 26), 702);
        // Typed names are read in either case up to XFD, the last column of a sheet, 16384. XFE
        // would be 16385 and gives no value, like an empty text.
        QCOMPARE(bars::typedColumn("xfd"), std::optional<int>(16384));
        QCOMPARE(bars::typedColumn("XFE"), std::optional<int>());
        QCOMPARE(bars::typedColumn(""), std::optional<int>());
    }
};

QTEST_GUILESS_MAIN(TestBarWriter)
#include "tst_bar_writer.moc"
