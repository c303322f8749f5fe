// A recorded bar as one object: found by any of its lines, fills or labels; moved along the
// days and rows, stretched at either end, each time equal to a bar drawn there from the
// start and one undo step; refused, untouched, where the move cannot be drawn.
#include <QtTest>

#include "automation/builtin/builtin_engine.h"
#include "automation/builtin/builtin_object.h"
#include "bars/bar_edits.h"
#include "bars/bar_progress.h"
#include "chart/chart_generator.h"
#include "core/column_name.h"
#include "engine/cell_ref.h"
#include "engine/sheet_state.h"
#include "support/charts.h"

using bars::BarDrag;
using bars::BarRecord;
using bars::BarRequest;
using bars::SheetCell;

namespace {
// A seven-block chart from 2021/4/1: block 1 shows 4/1 (C) to 6/5, block 2 from 6/6, block 3
// from 8/11; item rows 6..9, 13..16, 20..23, 27..30.
chart::ChartRefs makeChart() { return chartFrom2021April(7); }

// Dates travel as text such as 2021/4/5 and the row is a single one, so start and end row are
// equal even for a bar that runs on into later blocks. Both division counts are 7, matching the
// seven-block chart of makeChart.
BarRequest byDates(const QString& from, const QString& to, int row, bool fill) {
    BarRequest r;
    r.startDate = from.toStdString();
    r.endDate = to.toStdString();
    r.startRow = r.endRow = row;
    r.divisions = r.chartDivisions = 7;
    r.style = fill ? bars::BarStyle::Fill : bars::BarStyle::Line;
    r.label = "配線工事";
    return r;
}

// The same columns are given twice, as numbers and as letters (5 is also E), so the two must come
// from one source. The style is left at its default; a test that wants a filled column bar sets it
// afterwards.
BarRequest byColumns(int first, int last, int row) {
    BarRequest r;
    r.startColumn = first;
    r.endColumn = last;
    r.startColumnName = core::columnName(first);
    r.endColumnName = core::columnName(last);
    r.startRow = r.endRow = row;
    r.label = "列の工事";
    return r;
}

// The columns flag tells the drawing which half of the request counts, the columns or the dates,
// so it must match the helper that built the request. The new bar's id comes back through rec.
int record(const automation::Worksheet& ws, const BarRequest& r, bool columns) {
    BarRecord rec;
    bars::drawRecordedBar(ws, r, columns, automation::Keep::Record, rec, true);
    return rec.id;
}

// What a sheet shows of its bars: the cells of the chart's area and its lines without their
// ids and names (a bar drawn again gets new ones).
struct Drawing {
    // The defaulted comparison goes through both vectors in order, so two drawings are equal only
    // when their lines also follow one another in the same sequence, with exactly equal
    // coordinates. A test that compares two sheets must therefore record its bars in the same
    // order on both.
    std::vector<engine::Cell> cells;
    std::vector<std::array<double, 4>> lines;
    bool operator==(const Drawing&) const = default;
};
Drawing drawingOf(const automation::Worksheet& ws) {
    const auto sheet = automation::builtinModel(ws);
    Drawing d;
    // The captured area is fixed rather than taken from the bars, so a fill or label left behind
    // in a place the bar has quitted makes the drawings differ.
    d.cells = engine::captureState(*sheet, {1, 1, 60, 70}).cells;
    for (const auto& s : sheet->shapes()) d.lines.push_back({s.x1, s.y1, s.x2, s.y2});
    return d;
}

// Row comes first in a SheetCell, the reverse of the name: BJ8 gives {8, 62}.
SheetCell at(const QString& name) {
    const auto rect = engine::parseRangeRef(name.toStdString());
    return {rect.top, rect.left};
}
}  // namespace

// Needed before a BarDrag can stand in a QTest data column and be fetched again. It stays outside
// the unnamed namespace because the macro specialises a Qt template, and above the class because
// that is where it is first used.
Q_DECLARE_METATYPE(BarDrag)

class TestBarEdits : public QObject {
    Q_OBJECT

private slots:
    // Each drag gives the request expected, and the sheet after it equals a chart on which
    // that request was drawn from the start (fills put back, Sundays' colour included);
    // the bar keeps its id, and one undo puts the sheet back as it was.
    void dragEqualsABarDrawnThere_data() {
        QTest::addColumn<bool>("columns");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QString>("from");  // dates, or column numbers as text
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("row");
        QTest::addColumn<BarDrag>("how");
        QTest::addColumn<QString>("grab");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("newFrom");
        QTest::addColumn<QString>("newTo");
        QTest::addColumn<int>("newRow");
        const auto move = BarDrag::Move;
        // In block 1 column C is 4/1, so G is 4/5 and J is 4/8: the drag is worth three days, and
        // both ends move by it.
        QTest::newRow("a line three days on") << false << false << "2021/4/5"
                                              << "2021/4/9" << 7 << move << "G7"
                                              << "J7"
                                              << "2021/4/8"
                                              << "2021/4/12" << 7;
        QTest::newRow("a fill over a Sunday a row down") << false << true << "2021/4/3"
                                                         << "2021/4/9" << 7 << move << "G7"
                                                         << "G8"
                                                         << "2021/4/3"
                                                         << "2021/4/9" << 8;
        // Columns repeat in each block, so the distance is counted in days and not in columns: G7
        // is 4/5 and G21 is 8/15, 132 days or two blocks of 66 on. Row 21 is the second item row
        // of block 3, as 7 is of block 1.
        QTest::newRow("a line across three blocks") << false << false << "2021/4/5"
                                                    << "2021/4/9" << 7 << move << "G7"
                                                    << "G21"
                                                    << "2021/8/15"
                                                    << "2021/8/19" << 21;
        QTest::newRow("a fill across three blocks") << false << true << "2021/4/5"
                                                    << "2021/4/9" << 6 << move << "H6"
                                                    << "H20"
                                                    << "2021/8/15"
                                                    << "2021/8/19" << 20;
        // The grabbed cell need not lie in the block where the bar starts. E14 is 6/8 and H14 is
        // 6/11, so the bar moves three days; its start, 6/2, is still in block 1, and so the
        // request keeps row 7, not 14.
        QTest::newRow("a two-block line grabbed in block 2") << false << false << "2021/5/30"
                                                             << "2021/6/10" << 7 << move << "E14"
                                                             << "H14"
                                                             << "2021/6/2"
                                                             << "2021/6/13" << 7;
        // A move backwards over the block border: E14 is 6/8 and BN7 is 6/3, five days earlier.
        // The end lands on 6/5, the last day block 1 can show.
        QTest::newRow("a bar back into block 1") << false << false << "2021/6/8"
                                                 << "2021/6/10" << 14 << move << "E14"
                                                 << "BN7"
                                                 << "2021/6/3"
                                                 << "2021/6/5" << 7;
        // K14 is 6/14, which becomes the new end. The row belongs to the start, so it stays 7
        // although the drop was on row 14.
        QTest::newRow("the end stretched into block 2")
            << false << true << "2021/4/5"
            << "2021/4/9" << 7 << BarDrag::StretchEnd << "K7"
            << "K14"
            << "2021/4/5"
            << "2021/6/14" << 7;
        QTest::newRow("the start stretched back")
            << false << false << "2021/4/5"
            << "2021/4/9" << 7 << BarDrag::StretchStart << "G7"
            << "D7"
            << "2021/4/2"
            << "2021/4/9" << 7;
        // Here the start itself changes block, so the row goes with it: E15 is 6/8 in block 2, and
        // row 15 is the third item row there as row 8 is in block 1.
        QTest::newRow("the start stretched into block 2")
            << false << false << "2021/5/30"
            << "2021/6/10" << 8 << BarDrag::StretchStart << "BJ8"
            << "E15"
            << "2021/6/8"
            << "2021/6/10" << 15;
        // A bar given by columns moves by plain column and row differences: F27 to H28 is two
        // columns and one row, so 5 to 10 on row 27 becomes 7 to 12 on row 28.
        QTest::newRow("columns moved") << true << false << "5"
                                       << "10" << 27 << move << "F27"
                                       << "H28"
                                       << "7"
                                       << "12" << 28;
        QTest::newRow("columns of a fill stretched") << true << true << "5"
                                                     << "10" << 27 << BarDrag::StretchEnd << "J27"
                                                     << "M27"
                                                     << "5"
                                                     << "13" << 27;
    }
    void dragEqualsABarDrawnThere() {
        QFETCH(bool, columns);
        QFETCH(bool, fill);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, row);
        QFETCH(BarDrag, how);
        QFETCH(QString, grab);
        QFETCH(QString, drop);
        QFETCH(QString, newFrom);
        QFETCH(QString, newTo);
        QFETCH(int, newRow);
        // One builder serves both the bar to be dragged and the one expected, so the two can
        // differ only in their ends and row.
        const auto request = [&](const QString& a, const QString& b, int r) {
            BarRequest q = columns ? byColumns(a.toInt(), b.toInt(), r) : byDates(a, b, r, fill);
            if (columns && fill) q.style = bars::BarStyle::Fill;
            return q;
        };
        auto refs = makeChart();
        const auto& ws = refs.WorkSheet;
        // A second bar that is not dragged: it shows that the change leaves a neighbour's cells
        // and record alone, and that the dragged bar keeps its place after it in the records.
        const int other = record(ws, byDates("2021/4/20", "2021/4/24", 9, true), false);
        const int id = record(ws, request(from, to, row), columns);
        // Taken with both bars drawn, so the undo below has to bring back the dragged bar in its
        // old place, not an empty chart.
        const Drawing before = drawingOf(ws);

        const BarRecord bar = bars::shownBar(ws, id);
        // The drag is first turned into a request and checked by itself; changeBar then draws it.
        // A failure thus shows whether the reckoning or the drawing went wrong.
        const BarRequest moved = bars::draggedRequest(ws, bar, how, at(grab), at(drop));
        if (columns) {
            QCOMPARE(moved.startColumn, newFrom.toInt());
            QCOMPARE(moved.endColumn, newTo.toInt());
        } else {
            QCOMPARE(QString::fromStdString(moved.startDate), newFrom);
            QCOMPARE(QString::fromStdString(moved.endDate), newTo);
        }
        QCOMPARE(moved.startRow, newRow);
        const auto edit = bars::changeBar(ws, id, moved);

        // The yardstick is a new chart with the same neighbour recorded first, keeping the order
        // of lines that the comparison depends on.
        auto fresh = makeChart();
        record(fresh.WorkSheet, byDates("2021/4/20", "2021/4/24", 9, true), false);
        record(fresh.WorkSheet, request(newFrom, newTo, newRow), columns);
        QVERIFY2(drawingOf(ws) == drawingOf(fresh.WorkSheet), "as a bar drawn there");
        const auto records = bars::readBarRecords(refs.WorkBook);
        // Still two records: the change rewrites the bar's own record and leaves no second one for
        // the old place.
        QCOMPARE(records.size(), std::size_t{2});
        QCOMPARE(records[0].id, other);
        QCOMPARE(records[1].id, id);
        QVERIFY(bars::stillDrawn(ws, records[1]));

        // The model is a plain pointer obtained through the edit's trace, so edit has to stay in
        // scope until the restore is done.
        const engine::SheetEdit* model = automation::builtin::editOf(edit.trace().get());
        QVERIFY(model);
        engine::restoreEdit(*model, false);
        QVERIFY2(drawingOf(ws) == before, "undone: as before the drag");
        // A Drawing holds cells and lines but no records, so the record's return to its old dates
        // is checked separately.
        QCOMPARE(QString::fromStdString(bars::shownBar(ws, id).request.startDate),
                 QString::fromStdString(bar.request.startDate));
    }

    // A bar drawn otherwise (the panel's 変更, a drag) keeps how far its work has got.
    void changedBarKeepsItsProgress() {
        auto refs = makeChart();
        const auto& ws = refs.WorkSheet;
        const int id = record(ws, byDates("2021/4/5", "2021/4/20", 7, false), false);
        bars::setProgress(ws, id, {{"progress", "60"}, {"actual-from", "2021/4/6"}});
        QCOMPARE(bars::barOnRow(ws, 7), id);
        // The new request says nothing of progress, so the 60 and the actual start checked below
        // can come only from the old record. The actual start, 4/6, is kept even though it now
        // lies before the planned start, 4/8.
        bars::changeBar(ws, id, byDates("2021/4/8", "2021/4/22", 7, false));
        const BarRecord changed = bars::shownBar(ws, id);
        QCOMPARE(changed.request.startDate, std::string("2021/4/8"));
        QCOMPARE(changed.request.progress, 60);
        QCOMPARE(changed.request.actualStart, std::string("2021/4/6"));
        QVERIFY_THROWS_EXCEPTION(bars::BarError, bars::setProgress(ws, id, {{"progress", "-1"}}));
        // A row without a bar is answered with an exception, not with some special id, so callers
        // have to be ready for BarError.
        QVERIFY_THROWS_EXCEPTION(bars::BarError, bars::barOnRow(ws, 8));
    }

    // A drag that cannot be drawn is refused with its reason and changes nothing.
    void refusedDrags_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("grab");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("reason");
        const int move = static_cast<int>(BarDrag::Move);
        // M7 is 4/11, two days after the bar's end on 4/9. The opposite case below drops the end
        // on E7, 4/3, before the start on 4/5, and expects the same wording.
        QTest::newRow("the start past the end") << static_cast<int>(BarDrag::StretchStart) << "G7"
                                                << "M7"
                                                << "より後";
        QTest::newRow("the end before the start") << static_cast<int>(BarDrag::StretchEnd) << "K7"
                                                  << "E7"
                                                  << "より後";
        // Days begin in column C, so B7 stands for no date and the drop cell itself is refused.
        QTest::newRow("onto the item names") << move << "G7"
                                             << "B7"
                                             << "日付の列ではありません";
        // The drop cell is a good day, 4/1, but K7 is 4/9, so the bar would move back eight days
        // and start on 3/28, before the chart begins. The moved ends have to be checked, not just
        // the cell under the pointer.
        QTest::newRow("off the chart's first day") << move << "K7"
                                                   << "C7"
                                                   << "工程表にありません";
        // Column G is a day column, but row 5 lies just above the first item rows, 6 to 9, so this
        // drop is refused for its row.
        QTest::newRow("onto a weekday row") << move << "G7"
                                            << "G5"
                                            << "曜日の行";
        QTest::newRow("below the chart") << move << "G7"
                                         << "G60"
                                         << "日付の列ではありません";
    }
    void refusedDrags() {
        QFETCH(int, how);
        QFETCH(QString, grab);
        QFETCH(QString, drop);
        QFETCH(QString, reason);
        auto refs = makeChart();
        const auto& ws = refs.WorkSheet;
        const int id = record(ws, byDates("2021/4/5", "2021/4/9", 7, false), false);
        const Drawing before = drawingOf(ws);
        // Both calls stand inside the try because a refusal may come from either, the reckoning of
        // the request or the drawing of it. Only BarError counts as a refusal; another kind of
        // exception escapes and fails the test.
        try {
            const BarRecord bar = bars::shownBar(ws, id);
            bars::changeBar(
                ws, id,
                bars::draggedRequest(ws, bar, static_cast<BarDrag>(how), at(grab), at(drop)));
            QFAIL("drawn");
        } catch (const bars::BarError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
        }
        // The sheet and the stored record are checked apart, since a refused change could leave
        // one intact and still alter the other.
        QVERIFY(drawingOf(ws) == before);
        QCOMPARE(bars::readBarRecords(refs.WorkBook).at(0).request.startDate,
                 std::string("2021/4/5"));
    }

    // Any line, fill or label of a bar finds the whole bar; a bar changed elsewhere is no
    // longer found (its cells and lines are loose again), and changing it is refused.
    void foundByAnyPart() {
        auto refs = makeChart();
        const auto& ws = refs.WorkSheet;
        const int fill = record(ws, byDates("2021/4/5", "2021/4/9", 6, true), false);
        // From 5/30 to 8/20 the bar takes the end of block 1, the whole of block 2 and ten days of
        // block 3, on rows 8, 15 and 22: hence three lines, and a last cell in row 22.
        const int line = record(ws, byDates("2021/5/30", "2021/8/20", 8, false), false);
        auto found = bars::barFootprints(ws);
        QCOMPARE(found.size(), std::size_t{2});
        QCOMPARE(found[1].lines.size(), std::size_t{3});   // one a block
        QCOMPARE(found[1].first, (SheetCell{8, 62}));      // 5/30 in BJ
        QCOMPARE(found[1].last, (SheetCell{22, 12}));      // 8/20 in L of block 3
        QCOMPARE(bars::barAt(found, at("I6"))->id, fill);  // a filled day
        // Cell {1, 1} is no part of the bar, so the match has to come from the line handed over as
        // third argument.
        QCOMPARE(bars::barAt(found, {1, 1}, found[1].lines[2])->id, line);
        QCOMPARE(bars::barAt(found, at("AI15"))->id, line);  // block 2's label
        // L6 is 4/10, the day after the fill ends in K6.
        QVERIFY(!bars::barAt(found, at("L6")));
        QVERIFY(!bars::barAt(found, at("G8")));  // under a line but no label: a loose cell

        // Overwriting one label is enough to make the whole bar count as changed elsewhere. The
        // footprints are a snapshot, so they are read again after the write.
        ws.Range("AI15").Value = "別の文字";
        found = bars::barFootprints(ws);
        QVERIFY(found[0].shown);
        QVERIFY(!found[1].shown);  // known by its label, to say why it moves no longer
        // The label comes from the record, not from the cell, which now holds the other text.
        QCOMPARE(bars::barAt(found, at("AI15"))->label, std::string("配線工事"));
        QVERIFY(!bars::barAt(found, at("AI15"))->shown);
        // The dates asked for would fit on the chart; the refusal is due to the altered label
        // alone.
        QVERIFY_THROWS_EXCEPTION(
            bars::BarError, bars::changeBar(ws, line, byDates("2021/5/30", "2021/6/3", 8, false)));
    }
};

// The guiless main runs the tests on a QCoreApplication, so no display is needed. The moc include
// after it is required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestBarEdits)
#include "tst_bar_edits.moc"
