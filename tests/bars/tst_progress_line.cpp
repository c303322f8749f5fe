// The progress line: where a bar's progress point falls (a table of starts, ends,
// percentages and days off), where a moment lies across the blocks, and the line itself
// on one-, three- and seven-block charts with bars ahead, behind, not begun, done and
// crossing blocks, drawn again (not added) for a new as-of date.
#include <QtTest>

#include <set>

#include "automation/builtin/builtin_engine.h"
#include "bars/bar_progress.h"
#include "bars/bar_records.h"
#include "bars/progress_line.h"
#include "core/date_text.h"
#include "core/xl_constants.h"
#include "engine/worksheet.h"
#include "support/charts.h"

namespace {
core::DaySerial day(const char* text) { return core::toDaySerial(core::parseDateText(text)); }

// A bar by dates on `row` with its progress, recorded; its id.
int recorded(const chart::ChartRefs& refs, int divisions, const char* from, const char* to, int row,
             int percent) {
    bars::BarRequest r;
    r.startDate = from;
    r.endDate = to;
    r.startRow = r.endRow = row;
    r.divisions = r.chartDivisions = divisions;
    r.label = "工事";
    r.progress = percent;
    bars::BarRecord record;
    bars::drawRecordedBar(refs.WorkSheet, r, false, automation::Keep::Nothing, record, false);
    return bars::appendBarRecords(refs.WorkBook, {record});
}

// The progress lines recorded for the workbook, as their custom XML text.
std::string progressPart(const automation::Workbook& book) {
    const auto parts = book.CustomXMLParts();
    for (int i = 1; i <= static_cast<int>(parts.Count.get()); ++i)
        if (parts.Item(i).NamespaceURI.get() == "urn:tarvelo:progress:1")
            return parts.Item(i).XML.get();
    return {};
}
}  // namespace

class TestProgressLine : public QObject {
    Q_OBJECT

private slots:
    // 2021/4/4 and 4/11 are Sundays (the only days off here).
    void progressPoints_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("daysAfterFrom");  // the point, in days after `from`
        QTest::newRow("not begun: its first day's start") << "2021/4/5"
                                                          << "2021/4/9" << 0 << 0.0;
        QTest::newRow("40 % of five days: two done") << "2021/4/5"
                                                     << "2021/4/9" << 40 << 2.0;
        QTest::newRow("half of three, over a Sunday")
            << "2021/4/3"
            << "2021/4/6" << 50 << 2.5;  // Sat, (Sun), Mon: half of Monday
        QTest::newRow("done: its last day's end") << "2021/4/5"
                                                  << "2021/4/10" << 100 << 6.0;
        QTest::newRow("begun on a day off") << "2021/4/4"
                                            << "2021/4/6" << 0 << 1.0;
        QTest::newRow("a bar of days off only") << "2021/4/4"
                                                << "2021/4/4" << 60 << 0.0;
        QTest::newRow("past 100 is done") << "2021/4/5"
                                          << "2021/4/9" << 150 << 5.0;
    }
    void progressPoints() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, percent);
        QFETCH(double, daysAfterFrom);
        const std::set<core::DaySerial> sundays{day("2021/4/4"), day("2021/4/11")};
        const auto off = [&](core::DaySerial d) { return sundays.count(d) != 0; };
        const core::DaySerial start = day(qPrintable(from));
        QCOMPARE(bars::progressPoint(start, day(qPrintable(to)), percent, off) -
                     static_cast<double>(start),
                 daysAfterFrom);
    }

    void placesAcrossBlocks_data() {
        QTest::addColumn<double>("daysIn");  // after the chart's first day
        QTest::addColumn<int>("block");
        QTest::addColumn<double>("columns");
        QTest::newRow("the first day's start") << 0.0 << 0 << 0.0;
        QTest::newRow("in the first block") << 10.5 << 0 << 10.5;
        QTest::newRow("the first block's end, not the second's start") << 66.0 << 0 << 66.0;
        QTest::newRow("in the second") << 66.25 << 1 << 0.25;
        QTest::newRow("before the chart") << -3.0 << -1 << 63.0;
    }
    void placesAcrossBlocks() {
        QFETCH(double, daysIn);
        QFETCH(int, block);
        QFETCH(double, columns);
        const bars::BlockPlace at = bars::placeOnChart(1000 + daysIn, 1000);
        QCOMPARE(at.block, block);
        QCOMPARE(at.columns, columns);
    }

    // Behind by the working days planned by the as-of date's end less those done.
    void workingDaysBehind() {
        const auto none = [](core::DaySerial) { return false; };
        const core::DaySerial from = day("2021/4/5"), to = day("2021/4/14");  // ten days
        QCOMPARE(bars::workingDaysBehind(from, to, 30, day("2021/4/9"), none), 2.0);
        QCOMPARE(bars::workingDaysBehind(from, to, 70, day("2021/4/9"), none), -2.0);
        QCOMPARE(bars::workingDaysBehind(from, to, 0, day("2021/4/1"), none), 0.0);
        QCOMPARE(bars::workingDaysBehind(from, to, 90, day("2021/4/20"), none), 1.0);
    }

    // A bar continued into block 2 but whose work is still where it began in block 1: on
    // the as-of date in block 2 the line bends to the block's left edge, marked by a head.
    void pointInAnEarlierBlock() {
        auto refs = chartFrom2021April(3);
        recorded(refs, 3, "2021/5/20", "2021/6/30", 7, 0);
        bars::drawProgressLine(refs.WorkSheet, day("2021/6/15"));
        const auto sheet = automation::builtinModel(refs.WorkSheet);
        const double left = refs.WorkSheet.Range("C23").Left.get();
        int marked = 0;
        for (const auto& line : sheet->shapes())
            if (line.endArrowhead == xl::kArrowheadTriangle && line.name == "進捗線") {
                ++marked;
                QCOMPARE(line.x2, left);
                QVERIFY(line.y2 > refs.WorkSheet.Range("C23").Top.get());
                QVERIFY(line.y2 < refs.WorkSheet.Range("C24").Top.get());
            }
        QCOMPARE(marked, 1);
    }

    // On a three-block chart, bars ahead, behind, not begun, done and from block 1 into 2:
    // the line goes down block 1 (holding 2021/5/10), bends on the rows of the bars not on
    // schedule, lists those behind, and is drawn again for a new date instead of added.
    void onAChart_data() {
        QTest::addColumn<int>("divisions");
        QTest::addColumn<int>("block");
        QTest::newRow("one block") << 1 << 1;
        QTest::newRow("three blocks") << 3 << 1;
        QTest::newRow("seven blocks") << 7 << 1;
    }
    void onAChart() {
        QFETCH(int, divisions);
        QFETCH(int, block);
        auto refs = chartFrom2021April(divisions);
        const auto& ws = refs.WorkSheet;
        const int ahead = recorded(refs, divisions, "2021/5/3", "2021/5/21", 6, 80);
        const int behind = recorded(refs, divisions, "2021/4/20", "2021/5/31", 7, 10);
        const int notBegun = recorded(refs, divisions, "2021/5/5", "2021/5/20", 8, 0);
        const int done = recorded(refs, divisions, "2021/4/5", "2021/4/30", 9, 100);
        const int crossing = recorded(refs, divisions, "2021/5/1", "2021/6/25", 6, 0);
        (void)crossing;
        const int shapes = static_cast<int>(ws.Shapes().Count.get());
        const bars::ProgressLineResult line = bars::drawProgressLine(ws, day("2021/5/10"));
        QCOMPARE(line.block, block);
        // Ahead, behind and not begun bend; done on 4/30 and the crossing bar (on the
        // ahead bar's row, which wins as it is under way) do not add bends.
        QCOMPARE(line.bends, 3);
        std::set<int> late;
        for (const auto& l : line.late) late.insert(l.id);
        QVERIFY(late.count(behind) && late.count(notBegun) && late.count(crossing));
        QVERIFY(!late.count(ahead) && !late.count(done));
        const int drawn = static_cast<int>(ws.Shapes().Count.get()) - shapes;
        // The as-of line; down to row 6's bend and back, on to row 7's and 8's (rows one
        // after another), then down to the block's last item row.
        QCOMPARE(drawn, 1 + 2 + 2 + 2 + 1);
        QVERIFY(progressPart(refs.WorkBook).find("as-of=\"2021/5/10\"") != std::string::npos);
        // Every bar is still a bar: the lines are objects of their own.
        for (const auto& r : bars::readBarRecords(refs.WorkBook)) QVERIFY(bars::stillDrawn(ws, r));

        bars::setProgress(ws, behind, {{"progress", "60"}});
        const bars::ProgressLineResult again = bars::drawProgressLine(ws, day("2021/5/12"));
        const std::string part = progressPart(refs.WorkBook);
        QVERIFY(part.find("2021/5/10") == std::string::npos);
        QVERIFY(part.find("as-of=\"2021/5/12\"") != std::string::npos);
        int recordedLines = 0;
        for (auto at = part.find("<line"); at != std::string::npos; at = part.find("<line", at + 1))
            ++recordedLines;
        QCOMPARE(static_cast<int>(ws.Shapes().Count.get()) - shapes, recordedLines);
        QVERIFY(again.bends >= 2);
        QVERIFY_THROWS_EXCEPTION(bars::BarError, bars::drawProgressLine(ws, day("2020/1/1")));
    }
};

QTEST_GUILESS_MAIN(TestProgressLine)
#include "tst_progress_line.moc"
