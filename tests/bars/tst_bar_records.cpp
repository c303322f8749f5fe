// A bar's record in its workbook: what it holds after a write (the request, the line ends,
// the fills and label cell as they were), the same after a save and a reopen, read back
// leniently, and no longer taken for the bar once the sheet shows something else there.
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "automation/builtin/builtin_engine.h"
#include "automation/builtin/builtin_object.h"
#include "bars/bar_progress.h"
#include "bars/bar_records.h"
#include "chart/chart_generator.h"
#include "core/xl_constants.h"
#include "engine/sheet_state.h"
#include "engine/xlsx/parts.h"
#include "support/charts.h"

using bars::BarRecord;
using bars::BarRequest;

namespace {
// A seven-block chart from 2021/4/1 (a Thursday) with Sundays coloured: 2021/4/4 is in F.
chart::ChartRefs makeChart() { return chartFrom2021April(7); }

BarRecord drawn(const automation::Worksheet& ws, const BarRequest& r, bool byColumns = false) {
    BarRecord record;
    bars::drawRecordedBar(ws, r, byColumns, automation::Keep::Record, record, false);
    return record;
}

BarRequest request(const char* from, const char* to, int row) {
    BarRequest r;
    r.startDate = from;
    r.endDate = to;
    r.startRow = r.endRow = row;
    r.divisions = 7;
    r.chartDivisions = 7;
    r.label = "配線工事";
    return r;
}
}  // namespace

class TestBarRecords : public QObject {
    Q_OBJECT

private slots:
    // A fill over a Sunday keeps the Sunday's colour as it was; the label cell keeps what
    // it held; a line keeps its ends; a bar into block 2 has a segment in each block.
    void whatAWriteRecords() {
        auto refs = makeChart();
        auto& ws = refs.WorkSheet;
        ws.Range("H6").Value = "前の文字";
        BarRequest fill = request("2021/4/3", "2021/4/6", 6);
        fill.style = bars::BarStyle::Fill;
        fill.fillIndex = 6;
        const int sunday = static_cast<int>(ws.Range("F6").Interior().ColorIndex.get());
        QVERIFY(sunday > 0);
        const BarRecord f = drawn(ws, fill);
        QCOMPARE(f.segments.size(), std::size_t{1});
        const auto& s = f.segments[0];
        QCOMPARE(s.cells.fill.left, 5);   // E: 4/3
        QCOMPARE(s.cells.fill.right, 8);  // H: 4/6
        QCOMPARE(s.fillBefore, (std::vector<int>{xl::kNone, sunday, xl::kNone, xl::kNone}));
        QVERIFY(!s.line);

        const BarRecord line = drawn(ws, request("2021/4/5", "2021/6/10", 7));
        QCOMPARE(line.segments.size(), std::size_t{2});
        QVERIFY(line.segments[0].line && line.segments[1].line);
        QCOMPARE((*line.segments[0].line)[0], ws.Range("G8").Left.get());
        QCOMPARE(line.segments[1].cells.lineFromRow, 15);  // block 2: seven rows down
        QCOMPARE(line.segments[0].labelBefore, std::string());

        BarRequest over = request("2021/4/8", "2021/4/12", 6);
        const BarRecord o = drawn(ws, over);
        QCOMPARE(o.segments[0].cells.labelColumn, 12);  // L6
        ws.Range("L6").Value = "前の文字";
        const int centred = static_cast<int>(ws.Range("L6").HorizontalAlignment.get());
        const BarRecord again = drawn(ws, over);
        QCOMPARE(again.segments[0].labelBefore, std::string("前の文字"));
        QVERIFY(again.segments[0].labelHeld == bars::SegmentRecord::Held::Text);
        QCOMPARE(again.segments[0].horizontalBefore, centred);
    }

    // Stored in the workbook, the records come back after a save and a reopen as written,
    // in drawing order, and the sheet still shows each bar.
    void keptThroughSaveAndReopen() {
        auto refs = makeChart();
        auto& ws = refs.WorkSheet;
        BarRequest fill = request("2021/5/1", "2021/7/20", 8);
        fill.style = bars::BarStyle::Fill;
        fill.fillIndex = 35;
        fill.side = bars::LabelSide::Right;
        fill.progress = 35;
        fill.actualStart = "2021/5/2";
        BarRequest columns;
        columns.startColumnName = "e";
        columns.endColumnName = "J";
        columns.startColumn = 5;
        columns.endColumn = 10;
        columns.startRow = columns.endRow = 27;
        columns.label = "列で, \"引用\"";
        columns.lineRgb = 0x00B050;
        columns.thickness = 3;
        bars::appendBarRecords(refs.WorkBook, {drawn(ws, request("2021/4/5", "2021/6/10", 6))});
        bars::appendBarRecords(refs.WorkBook, {drawn(ws, fill), drawn(ws, columns, true)});
        QTemporaryDir dir;
        const std::string path = dir.filePath("bars.xlsx").toStdString();
        refs.WorkBook.SaveAs(path);
        auto excel = automation::CreateObject("Excel.Application");
        const auto book = excel.Workbooks().Open(path);
        const auto records = bars::readBarRecords(book);
        QCOMPARE(records.size(), std::size_t{3});
        QCOMPARE(records[0].id, 1);
        QCOMPARE(records[2].id, 3);
        QCOMPARE(records[1].request.style, bars::BarStyle::Fill);
        QCOMPARE(records[1].request.fillIndex, 35);
        QCOMPARE(records[1].request.side, bars::LabelSide::Right);
        QCOMPARE(records[1].request.progress, 35);
        QCOMPARE(records[1].request.actualStart, std::string("2021/5/2"));
        QVERIFY(records[1].request.actualEnd.empty());
        QCOMPARE(records[0].request.progress, 0);
        QCOMPARE(records[1].segments.size(), std::size_t{2});
        QVERIFY(records[2].byColumns);
        QCOMPARE(records[2].request.label, columns.label);
        QCOMPARE(records[2].request.startColumn, 5);
        QCOMPARE(records[2].request.lineRgb, 0x00B050u);
        QCOMPARE(records[2].request.thickness, 3);
        const auto sheet = book.Worksheets(1);
        for (const BarRecord& r : records)
            QVERIFY2(bars::stillDrawn(sheet, r), r.request.label.c_str());
    }

    // Whatever a label holds, its record is well-formed XML and names the cell's text: the
    // same before a save and after a reopen, so the bar is still known as one.
    void labelsOfAnyCharacters_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("terminal escapes") << QString("\x1B]0;title\x07\x1B[2J工事");
        QTest::newRow("a NUL and a carriage return") << QString::fromUtf8("a\0b\rc", 6);
        QTest::newRow("not a character") << QString("盤") + QChar(0xFFFE) + QChar(0xFFFF);
        QTest::newRow("an escape's own text") << QString("_x0041_ and _x001B_");
    }
    void labelsOfAnyCharacters() {
        QFETCH(QString, label);
        auto refs = makeChart();
        BarRequest r = request("2021/4/5", "2021/4/20", 6);
        r.label = label.toStdString();
        const BarRecord record = drawn(refs.WorkSheet, r);
        bars::appendBarRecords(refs.WorkBook, {record});
        const std::string xml = bars::recordsXml({record});
        QCOMPARE(engine::xlsx::xmlCharacterFault(xml), std::string());
        QVERIFY(xml.find("&#") == std::string::npos);
        QVERIFY(bars::stillDrawn(refs.WorkSheet, bars::readBarRecords(refs.WorkBook).at(0)));

        QTemporaryDir dir;
        const std::string path = dir.filePath("labels.xlsx").toStdString();
        refs.WorkBook.SaveAs(path);
        const auto book = automation::CreateObject("Excel.Application").Workbooks().Open(path);
        const auto again = bars::readBarRecords(book);
        QCOMPARE(again.size(), std::size_t{1});
        QVERIFY(bars::stillDrawn(book.Worksheets(1), again[0]));
    }

    // The label cell comes back as it held before the bar: a formula as a formula, a text
    // as that text whatever it begins with, a number as a number; through a save too. A
    // record written before it named the kind reads as it was meant.
    void labelCellComesBackAsHeld_data() {
        QTest::addColumn<QString>("held");  // "text:..." literal text, else as typed
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("text");  // the value is text, else a number or empty
        QTest::newRow("text that reads as a formula") << "text:=cmd|' /C calc'!A0"
                                                      << "=cmd|' /C calc'!A0" << true;
        QTest::newRow("text with an apostrophe first") << "text:'x"
                                                       << "'x" << true;
        QTest::newRow("a formula") << "=1+2"
                                   << "=1+2" << false;
        QTest::newRow("a number") << "42"
                                  << "42" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void labelCellComesBackAsHeld() {
        QFETCH(QString, held);
        QFETCH(QString, formula);
        QFETCH(bool, text);
        auto refs = makeChart();
        auto& ws = refs.WorkSheet;
        auto cell = ws.Range("L6");  // the label cell of a bar from 4/8 on row 6
        if (held.startsWith("text:"))
            cell.Value = automation::Variant::literalText(held.mid(5).toStdString());
        else
            cell.Formula = held.toStdString();
        BarRecord record;
        bars::drawRecordedBar(ws, request("2021/4/8", "2021/4/12", 6), false,
                              automation::Keep::Record, record, true);
        QCOMPARE(record.segments.at(0).cells.labelColumn, 12);
        // Saved and opened again, the record still knows what the cell held.
        QTemporaryDir dir;
        const std::string path = dir.filePath("held.xlsx").toStdString();
        refs.WorkBook.SaveAs(path);
        const auto book = automation::CreateObject("Excel.Application").Workbooks().Open(path);
        const auto sheet = book.Worksheets(1);
        bars::deleteBar(sheet, record.id);
        const auto back = sheet.Range("L6");
        QCOMPARE(QString::fromStdString(back.Formula.get()), formula);
        QCOMPARE(back.Value.get().isText(), text);
    }

    // A record written before the kind of the label's contents was, read as it was meant.
    void olderLabelRecords_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("text");
        QTest::newRow("quoted text") << "'=x" << int(bars::SegmentRecord::Held::Text) << "=x";
        QTest::newRow("a formula") << "=A1" << int(bars::SegmentRecord::Held::Formula) << "=A1";
        QTest::newRow("a value") << "12" << int(bars::SegmentRecord::Held::Typed) << "12";
    }
    void olderLabelRecords() {
        QFETCH(QString, before);
        QFETCH(int, held);
        QFETCH(QString, text);
        const std::string xml =
            std::string("<bars xmlns=\"") + bars::kBarRecordsNamespace +
            "\"><bar id=\"1\" sheet=\"S\" mode=\"dates\" from=\"2021/4/5\" to=\"2021/4/9\" "
            "row=\"6\"><segment line-from-row=\"7\" line-from-column=\"3\" line-to-row=\"7\" "
            "line-to-column=\"6\" fill-top=\"6\" fill-left=\"3\" fill-bottom=\"6\" "
            "fill-right=\"6\" label-row=\"6\" label-column=\"4\" x1=\"1\" y1=\"1\" x2=\"2\" "
            "y2=\"1\" label-before=\"" +
            before.toStdString() +
            "\" horizontal-before=\"1\" vertical-before=\"1\"/></bar></bars>";
        const auto records = bars::parseRecords(xml);
        QCOMPARE(records.size(), std::size_t{1});
        QCOMPARE(int(records[0].segments.at(0).labelHeld), held);
        QCOMPARE(QString::fromStdString(records[0].segments.at(0).labelBefore), text);
    }

    // A bar with both actual dates has its 実績 bar: a blue line halfway down its row for
    // each block the actual days cross, part of the bar (recorded with it, taken off with
    // it, kept when it is drawn again), through a save too; actual days the chart does not
    // show leave the plan alone.
    void actualBars() {
        auto refs = makeChart();
        auto& ws = refs.WorkSheet;
        BarRequest r = request("2021/4/5", "2021/4/20", 6);
        r.actualStart = "2021/4/6";
        r.actualEnd = "2021/6/10";  // into block 2
        BarRecord record;
        bars::drawRecordedBar(ws, r, false, automation::Keep::Record, record, true);
        QCOMPARE(record.actual.size(), std::size_t{2});
        const auto sheet = automation::builtinModel(ws);
        QCOMPARE(sheet->shapes().size(), std::size_t{3});
        const engine::LineShape& actual = sheet->shapes()[1];
        QCOMPARE(actual.rgb, 0x0070C0u);  // blue, as the sheet keeps it (red first)
        const double rowTop = ws.Range("G6").Top.get(), rowBottom = ws.Range("G7").Top.get();
        QCOMPARE(actual.y1, (rowTop + rowBottom) / 2);
        QCOMPARE(actual.x1, ws.Range("H6").Left.get());  // 4/6 is in H

        QTemporaryDir dir;
        const std::string path = dir.filePath("actual.xlsx").toStdString();
        refs.WorkBook.SaveAs(path);
        const auto book = automation::CreateObject("Excel.Application").Workbooks().Open(path);
        const auto reopened = book.Worksheets(1);
        const auto records = bars::readBarRecords(book);
        QCOMPARE(records.at(0).actual.size(), std::size_t{2});
        QVERIFY(bars::stillDrawn(reopened, records[0]));
        // Its actual line deleted elsewhere, the bar is no longer one.
        const auto kept = automation::builtinModel(reopened);
        const engine::LineShape gone = kept->shapes()[1];
        kept->removeShape(gone.id);
        QVERIFY(!bars::stillDrawn(reopened, bars::readBarRecords(book)[0]));
        kept->insertShape(1, gone);

        bars::deleteBar(reopened, records[0].id);
        QCOMPARE(kept->shapes().size(), std::size_t{0});

        BarRequest off = request("2021/4/5", "2021/4/20", 7);
        off.actualStart = "2020/1/1";
        off.actualEnd = "2020/1/9";
        const BarRecord plain = drawn(ws, off);
        QVERIFY(plain.actual.empty());
        QCOMPARE(plain.segments.size(), std::size_t{1});
    }

    // The actual bar's look is the bar's own: a colour and a place given by setProgress (as
    // a plan's columns give them) draw it again there, a save and reopen still know it,
    // and an end before the start is refused with the sheet unchanged.
    void actualBarLook_data() {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("place");
        QTest::addColumn<unsigned>("sheetRgb");  // as the sheet keeps it, red first
        QTest::addColumn<int>("row");            // the row whose middle it runs along
        QTest::newRow("as usual") << ""
                                  << "" << 0x0070C0u << 6;
        QTest::newRow("green") << "00B050"
                               << "" << 0x00B050u << 6;
        QTest::newRow("below the plan") << ""
                                        << "below" << 0x0070C0u << 7;
        QTest::newRow("both") << "7030A0"
                              << "below" << 0x7030A0u << 7;
    }
    void actualBarLook() {
        QFETCH(QString, colour);
        QFETCH(QString, place);
        QFETCH(unsigned, sheetRgb);
        QFETCH(int, row);
        auto refs = makeChart();
        auto& ws = refs.WorkSheet;
        BarRecord plan;
        bars::drawRecordedBar(ws, request("2021/4/5", "2021/4/20", 6), false,
                              automation::Keep::Record, plan, true);
        const int id = plan.id;
        bars::setProgress(ws, id,
                          {{"actual-from", "2021/4/6"},
                           {"actual-to", "2021/4/12"},
                           {"actual-colour", colour.toStdString()},
                           {"actual-place", place.toStdString()}});
        const auto sheet = automation::builtinModel(ws);
        QCOMPARE(sheet->shapes().size(), std::size_t{2});
        const engine::LineShape& actual = sheet->shapes()[1];
        QCOMPARE(actual.rgb, sheetRgb);
        QCOMPARE(actual.y1, (ws.Cells(row, 7).Top.get() + ws.Cells(row + 1, 7).Top.get()) / 2);

        QTemporaryDir dir;
        const std::string path = dir.filePath("look.xlsx").toStdString();
        refs.WorkBook.SaveAs(path);
        const auto book = automation::CreateObject("Excel.Application").Workbooks().Open(path);
        const auto reopened = book.Worksheets(1);
        const BarRecord kept = bars::shownBar(reopened, id);
        QCOMPARE(kept.request.actualPlace == bars::ActualPlace::Below, place == "below");

        // Back to the usual look: the one actual line moves to the bar's own row, in blue.
        bars::setProgress(reopened, id, {{"actual-colour", ""}, {"actual-place", ""}});
        const auto model = automation::builtinModel(reopened);
        QCOMPARE(model->shapes().size(), std::size_t{2});
        QCOMPARE(model->shapes()[1].rgb, 0x0070C0u);
        // Within the sheet's EMUs.
        const double middle = (ws.Range("G6").Top.get() + ws.Range("G7").Top.get()) / 2;
        QVERIFY(std::abs(model->shapes()[1].y1 - middle) < 0.01);
        const auto shapes = model->shapes();
        QVERIFY_THROWS_EXCEPTION(bars::BarError,
                                 bars::setProgress(reopened, id, {{"actual-to", "2021/4/1"}}));
        QVERIFY(model->shapes() == shapes);
        QCOMPARE(bars::shownBar(reopened, id).request.actualEnd, std::string("2021/4/12"));
    }

    // Stored with the bar, the record is part of the bar's edit: undoing the bar takes the
    // record back, redoing brings it again; a bar that fails leaves no record.
    void undoTakesTheRecordBack() {
        auto refs = makeChart();
        auto& ws = refs.WorkSheet;
        BarRecord record;
        const auto edit = bars::drawRecordedBar(ws, request("2021/4/5", "2021/4/9", 6), false,
                                                automation::Keep::Record, record, true);
        QCOMPARE(record.id, 1);
        QCOMPARE(bars::readBarRecords(refs.WorkBook).size(), std::size_t{1});
        const engine::SheetEdit* model = automation::builtin::editOf(edit.trace().get());
        QVERIFY(model);
        engine::restoreEdit(*model, false);
        QVERIFY(bars::readBarRecords(refs.WorkBook).empty());
        engine::restoreEdit(*model, true);
        QCOMPARE(bars::readBarRecords(refs.WorkBook).size(), std::size_t{1});
        QVERIFY(bars::stillDrawn(ws, bars::readBarRecords(refs.WorkBook)[0]));

        QVERIFY_THROWS_EXCEPTION(
            bars::BarError, bars::drawRecordedBar(ws, request("2020/1/5", "2020/1/9", 7), false,
                                                  automation::Keep::Record, record, true));
        QCOMPARE(bars::readBarRecords(refs.WorkBook).size(), std::size_t{1});
    }

    // Deleting a bar puts the sheet back as it was before the bar, cell for cell (a
    // Sunday's colour under a fill, a label cell's text and alignment), takes its lines and
    // its record away, and is one undo step; a bar changed since is refused untouched.
    void deleteBarPutsTheSheetBack_data() {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QString>("to");
        QTest::newRow("a fill over a Sunday and a label") << true << "2021/4/9";
        QTest::newRow("a line into block 2") << false << "2021/6/10";
        QTest::newRow("a fill across three blocks") << true << "2021/8/20";
    }
    void deleteBarPutsTheSheetBack() {
        QFETCH(bool, fill);
        QFETCH(QString, to);
        auto refs = makeChart();
        auto& ws = refs.WorkSheet;
        ws.Range("H6").Value = "前の文字";
        ws.Range("H6").HorizontalAlignment = xl::kHAlignRight;
        const auto sheet = automation::builtinModel(ws);
        const engine::CellRect all{1, 1, 60, 70};
        const engine::SheetState before = engine::captureState(*sheet, all);
        BarRequest r = request("2021/4/3", to.toUtf8().constData(), 6);
        if (fill) r.style = bars::BarStyle::Fill;
        BarRecord record;
        bars::drawRecordedBar(ws, r, false, automation::Keep::Record, record, true);
        const engine::SheetState drawn = engine::captureState(*sheet, all);

        const auto edit = bars::deleteBar(ws, record.id);
        const engine::SheetState after = engine::captureState(*sheet, all);
        QVERIFY2(after.cells == before.cells, "cells as before the bar");
        QCOMPARE(after.shapes.size(), before.shapes.size());
        QVERIFY(bars::readBarRecords(refs.WorkBook).empty());

        const engine::SheetEdit* model = automation::builtin::editOf(edit.trace().get());
        QVERIFY(model);
        engine::restoreEdit(*model, false);  // undone: the bar and its record are back
        QVERIFY(engine::captureState(*sheet, all).cells == drawn.cells);
        QCOMPARE(bars::readBarRecords(refs.WorkBook).size(), std::size_t{1});

        const bars::SegmentCells& first = record.segments.at(0).cells;
        ws.Cells(first.labelRow, first.labelColumn).Value = "別の文字";  // changed elsewhere
        const engine::SheetState changed = engine::captureState(*sheet, all);
        QVERIFY_THROWS_EXCEPTION(bars::BarError, bars::deleteBar(ws, record.id));
        QVERIFY(engine::captureState(*sheet, all).cells == changed.cells);
        QVERIFY_THROWS_EXCEPTION(bars::BarError, bars::deleteBar(ws, 99));
    }

    // What the sheet no longer shows is no longer the bar: its label typed over, a fill
    // cell coloured otherwise, another bar's fill over it.
    void changedElsewhere_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("label typed over") << "label";
        QTest::newRow("a fill cell coloured otherwise") << "fill";
        QTest::newRow("another bar's fill over it") << "bar";
        QTest::newRow("unchanged") << "";
    }
    void changedElsewhere() {
        QFETCH(QString, change);
        auto refs = makeChart();
        auto& ws = refs.WorkSheet;
        BarRequest fill = request("2021/4/5", "2021/4/9", 6);
        fill.style = bars::BarStyle::Fill;
        const BarRecord record = drawn(ws, fill);
        QVERIFY(bars::stillDrawn(ws, record));
        if (change == "label") ws.Range("H6").Value = "別の文字";
        if (change == "fill") ws.Range("I6").Interior().ColorIndex = 3;
        if (change == "bar") {
            BarRequest other = request("2021/4/6", "2021/4/8", 6);
            other.style = bars::BarStyle::Fill;
            other.fillIndex = 3;
            drawn(ws, other);
        }
        QCOMPARE(bars::stillDrawn(ws, record), change.isEmpty());
    }

    // Records written elsewhere or damaged: each that cannot be read whole is left out,
    // the others read.
    void readLeniently() {
        const std::string ns = bars::kBarRecordsNamespace;
        const auto segmented = [](int id, const std::string& fill) {
            return "<bar id=\"" + std::to_string(id) +
                   "\" sheet=\"S\" mode=\"dates\" from=\"2021/4/5\" to=\"2021/4/9\" row=\"6\" "
                   "style=\"fill\"><segment line-from-row=\"7\" line-from-column=\"3\" "
                   "line-to-row=\"7\" line-to-column=\"6\" " +
                   fill +
                   " label-row=\"6\" label-column=\"4\" horizontal-before=\"1\" "
                   "vertical-before=\"1\"/></bar>";
        };
        const std::string xml =
            "<bars xmlns=\"" + ns +
            "\">"
            "<bar id=\"1\" sheet=\"S\" mode=\"dates\" from=\"2021/4/5\" to=\"2021/4/9\" row=\"6\"/>"
            "<bar id=\"2\" sheet=\"S\" mode=\"dates\" from=\"2021/4/5\" row=\"x\"/>"
            "<bar id=\"3\" sheet=\"S\" mode=\"columns\" from-column=\"C\" to-column=\"!\" "
            "row=\"6\"/>"
            "<bar id=\"4\" sheet=\"S\" mode=\"dates\" from=\"2021/4/5\" to=\"2021/4/9\" row=\"6\">"
            "<segment line-from-row=\"7\"/></bar>"
            "<bar id=\"5\" sheet=\"S\" mode=\"dates\" from=\"2021/4/5\" to=\"2021/4/9\" row=\"7\" "
            "thickness=\"9\"/>" +
            // A fill over the whole grid, and one whose colours before do not fit its cells.
            segmented(6,
                      "fill-top=\"1\" fill-left=\"1\" fill-bottom=\"1048576\" "
                      "fill-right=\"16384\"") +
            segmented(7,
                      "fill-top=\"6\" fill-left=\"3\" fill-bottom=\"6\" fill-right=\"5\" "
                      "fill-before=\"1 2\"") +
            segmented(8,
                      "fill-top=\"6\" fill-left=\"3\" fill-bottom=\"6\" fill-right=\"5\" "
                      "fill-before=\"1 2 3\"") +
            // A mode it does not name, or the fields of the other mode: written again, such
            // a record would not read back.
            "<bar id=\"10\" sheet=\"S\" mode=\"colu}ns\" from-column=\"C\" to-column=\"E\" "
            "row=\"6\"/>"
            "<bar id=\"11\" sheet=\"S\" mode=\"dates\" from-column=\"C\" to-column=\"E\" "
            "row=\"6\"/>" +
            // A fill without the colours it covered cannot be taken off again.
            segmented(9, "fill-top=\"6\" fill-left=\"3\" fill-bottom=\"6\" fill-right=\"5\"") +
            // Ids out of range, and a second record of an id: damaged as well.
            "<bar id=\"2147483647\" sheet=\"S\" mode=\"dates\" from=\"2021/4/5\" "
            "to=\"2021/4/9\" row=\"6\"/>"
            "<bar id=\"0\" sheet=\"S\" mode=\"dates\" from=\"2021/4/5\" to=\"2021/4/9\" "
            "row=\"6\"/>"
            "<bar id=\"1\" sheet=\"S\" mode=\"dates\" from=\"2021/4/5\" to=\"2021/4/9\" "
            "row=\"9\"/>"
            "</bars>";
        const auto records = bars::parseRecords(xml);
        QCOMPARE(records.size(), std::size_t{2});
        QCOMPARE(records[0].id, 1);
        QCOMPARE(records[0].request.startRow, 6);  // the first of the id
        QCOMPARE(records[1].id, 8);
        QCOMPARE(records[1].segments.at(0).fillBefore, (std::vector<int>{1, 2, 3}));
        QVERIFY(bars::parseRecords("<not xml").empty());
        // Written and read again, a record is the same.
        BarRecord r = records[0];
        bars::SegmentRecord s;
        s.cells = {7, 7, 7, 12, {6, 7, 6, 11}, 6, 9};
        s.line = std::array<double, 4>{148.5, 85.5, 250.25, 85.5};
        s.labelBefore = "'<&\">";
        s.horizontalBefore = xl::kHAlignLeft;
        r.segments = {s};
        const auto back = bars::parseRecords(bars::recordsXml({r}));
        QCOMPARE(back.size(), std::size_t{1});
        QCOMPARE(back[0].segments[0].labelBefore, s.labelBefore);
        QCOMPARE(*back[0].segments[0].line, *s.line);
        QCOMPARE(back[0].segments[0].cells.fill.right, 11);
        QCOMPARE(back[0].request.startDate, std::string("2021/4/5"));
    }
};

QTEST_GUILESS_MAIN(TestBarRecords)
#include "tst_bar_records.moc"
