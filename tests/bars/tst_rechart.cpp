// A chart made again at a new first day or division count: its names and dates, its items
// in their rows, its bars drawn again at their dates exactly as drawn there from the start;
// what does not fit listed; --shift moving the bars of the rows chosen.
#include <QtTest>

#include "automation/builtin/builtin_engine.h"
#include "bars/bar_records.h"
#include "bars/rechart.h"
#include "engine/sheet_state.h"

using bars::BarRequest;

namespace {
chart::ChartRefs makeChart(const char* firstDay, int divisions) {
    chart::ChartInputs in;
    in.workName = "新築電気設備工事";
    in.company = "電設株式会社";
    in.start = "2021/4/1";
    in.completion = "2021/12/20";
    in.firstDay = firstDay;
    in.divisions = std::to_string(divisions);
    chart::ChartRefs refs;
    chart::generateChart(in, refs, {});
    return refs;
}

BarRequest byDates(const char* from, const char* to, int row, int divisions) {
    BarRequest r;
    r.startDate = from;
    r.endDate = to;
    r.startRow = r.endRow = row;
    r.divisions = r.chartDivisions = divisions;
    r.style = row % 2 ? bars::BarStyle::Line : bars::BarStyle::Fill;
    r.label = std::string("工事") + std::to_string(row);
    return r;
}

void draw(const automation::Worksheet& ws, const BarRequest& r) {
    bars::BarRecord record;
    bars::drawRecordedBar(ws, r, false, automation::Keep::Record, record, true);
}

std::vector<engine::Cell> cellsOf(const automation::Worksheet& ws) {
    return engine::captureState(*automation::builtinModel(ws), {1, 1, 60, 70}).cells;
}
}  // namespace

class TestRechart : public QObject {
    Q_OBJECT

private slots:
    // From 2021/4/1 in seven blocks to 2021/5/1 in seven and in three: the names, dates
    // and items come along, an item to the same place among its block's rows (B20, block
    // 3's first item row of seven, is B39 in three); each bar that fits is where a bar drawn
    // on the new chart from the start would be (cell for cell, line for line); the one
    // before the new first day is listed.
    void redrawnAtNewDates_data() {
        QTest::addColumn<int>("divisions");
        QTest::addColumn<int>("listed");
        QTest::newRow("seven blocks a month later") << 7 << 1;
        QTest::newRow("three blocks a month later") << 3 << 1;
    }
    void redrawnAtNewDates() {
        QFETCH(int, divisions);
        QFETCH(int, listed);
        auto old = makeChart("2021/4/1", 7);
        const auto& ws = old.WorkSheet;
        ws.Range("B7").Value = "基礎";
        ws.Range("B8").Value = "配線";
        ws.Range("B20").Value = "照明";  // block 3's first item row in seven blocks
        draw(ws, byDates("2021/4/5", "2021/4/9", 7, 7));    // before 5/1: listed
        draw(ws, byDates("2021/5/30", "2021/8/20", 8, 7));  // across blocks
        draw(ws, byDates("2021/6/8", "2021/6/10", 14, 7));  // block 2 of the old chart

        bars::RechartOptions options;
        options.firstDay = "2021/5/1";
        options.divisions = divisions;
        const bars::RechartResult result = bars::rechart(ws, options);
        QCOMPARE(result.drawn, 2);
        QCOMPARE(static_cast<int>(result.left.size()), listed);
        QVERIFY(QString::fromStdString(result.left.back()).contains("工事7"));

        auto fresh = makeChart("2021/5/1", divisions);
        const auto& want = fresh.WorkSheet;
        want.Range("B7").Value = "基礎";
        want.Range("B8").Value = "配線";
        want.Range(divisions == 7 ? "B20" : "B39").Value = "照明";
        // In the new chart's rows: 5/30 lies in its first block, 6/8 too (row 14 -> 7 of
        // seven blocks; three blocks keep block 1's rows from row 3 on).
        draw(want, byDates("2021/5/30", "2021/8/20", 8, divisions));
        BarRequest moved = byDates("2021/6/8", "2021/6/10", 14, divisions);
        moved.startRow = moved.endRow = 7;
        draw(want, moved);
        const auto got = cellsOf(result.chart.WorkSheet), expected = cellsOf(want);
        for (std::size_t i = 0; i < got.size(); ++i)
            QVERIFY2(got[i] == expected[i],
                     qPrintable(QString("cell %1 %2").arg(i / 70 + 1).arg(i % 70 + 1)));
        QCOMPARE(automation::builtinModel(result.chart.WorkSheet)->shapes().size(),
                 automation::builtinModel(want)->shapes().size());
        const auto records = bars::readBarRecords(result.chart.WorkBook);
        QCOMPARE(records.size(), std::size_t{2});
        QCOMPARE(records[1].request.startRow, 7);
        for (const auto& r : records) QVERIFY(bars::stillDrawn(result.chart.WorkSheet, r));
    }

    // With another division count items keep their place among their block's rows as the
    // bars do: 盤据付 in B22 (block 2's first item row of three) goes with its bar to row 18
    // of four; a text in a block's calendar rows, or an item whose block is gone, is listed.
    void itemsMoveWithTheirBars() {
        auto old = makeChart("2021/4/1", 3);
        const auto& ws = old.WorkSheet;
        ws.Range("B22").Value = "盤据付";
        ws.Range("B19").Value = "器具取付";  // block 2's month row
        ws.Range("B40").Value = "外構";      // block 3, which two blocks do not have
        ws.Range("B60").Value = "備考";      // below the chart
        draw(ws, byDates("2021/6/8", "2021/6/10", 22, 3));
        bars::RechartOptions options;
        options.divisions = 4;
        bars::RechartResult four = bars::rechart(ws, options);
        const auto& got = four.chart.WorkSheet;
        QCOMPARE(got.Range("B18").Value.get().toText(), std::string("盤据付"));
        QCOMPARE(got.Range("B22").Value.get().toText(), std::string());
        QCOMPARE(bars::readBarRecords(four.chart.WorkBook).at(0).request.startRow, 18);
        QStringList left;
        for (const auto& l : four.left) left << QString::fromStdString(l);
        QVERIFY2(left.filter("器具取付").size() == 1, qPrintable(left.join("|")));
        QVERIFY2(left.filter("備考").size() == 1, qPrintable(left.join("|")));
        options.divisions = 2;
        const bars::RechartResult two = bars::rechart(ws, options);
        QStringList left2;
        for (const auto& l : two.left) left2 << QString::fromStdString(l);
        QVERIFY2(left2.filter("外構").size() == 1, qPrintable(left2.join("|")));
    }

    // --shift moves the bars of the rows chosen by the days given, the others stay; a bar
    // pushed past the chart's last day is drawn to it and listed.
    void shifted() {
        auto old = makeChart("2021/4/1", 1);
        const auto& ws = old.WorkSheet;
        draw(ws, byDates("2021/4/5", "2021/4/9", 7, 1));
        draw(ws, byDates("2021/4/5", "2021/4/9", 8, 1));
        draw(ws, byDates("2021/5/30", "2021/6/2", 9, 1));
        bars::RechartOptions options;
        options.shiftDays = 4;
        options.shiftsRow = [](int row) { return row != 8; };
        const bars::RechartResult result = bars::rechart(ws, options);
        const auto records = bars::readBarRecords(result.chart.WorkBook);
        QCOMPARE(records.size(), std::size_t{3});
        QCOMPARE(records[0].request.startDate, std::string("2021/4/9"));
        QCOMPARE(records[1].request.startDate, std::string("2021/4/5"));
        QCOMPARE(records[2].request.endDate, std::string("2021/6/6"));  // the chart ends 6/5
        QCOMPARE(result.left.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(result.left[0]).contains("表の外"));
        QVERIFY_THROWS_EXCEPTION(bars::BarError,
                                 bars::rechart(old.WorkBook.Worksheets(2), options));
    }
};

QTEST_GUILESS_MAIN(TestRechart)
#include "tst_rechart.moc"
