// Bars as objects in the workbook window, driven with the mouse: a click on any fill, line
// or label picks the whole bar, a drag moves it along the days, its end stretches it,
// Delete takes it off, a double-click opens it; each edit one undo step. A bar changed
// elsewhere and a loose line are picked one part at a time.
#include <QMenu>
#include <QStatusBar>
#include <QtTest>

#include "automation/builtin/builtin_engine.h"
#include "bars/bar_progress.h"
#include "bars/bar_records.h"
#include "chart/chart_generator.h"
#include "core/xl_constants.h"
#include "engine/cell_ref.h"
#include "engine/workbook.h"
#include "sheetview/progress_dialog.h"
#include "sheetview/sheet_view.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
#include "support/charts.h"
#include "support/screenshots.h"
#include "ui/dialogs.h"

using namespace sheetview;

namespace {
// A seven-block chart from 2021/4/1 (4/5 is G, item rows 6..9 and 13..16) with a fill bar
// 4/5-4/9 on row 7 (label in H7) and a line bar 5/30-6/10 on row 8 (block 2's part ends in
// G15, its label in E15).
struct Shown {
    chart::ChartRefs refs;
    std::unique_ptr<WorkbookWindow> window;
    SheetView* view = nullptr;
    int fill = 0, line = 0;
};

int draw(const automation::Worksheet& ws, const char* from, const char* to, int row, bool fill) {
    bars::BarRequest r;
    r.startDate = from;
    r.endDate = to;
    r.startRow = r.endRow = row;
    r.divisions = r.chartDivisions = 7;
    r.style = fill ? bars::BarStyle::Fill : bars::BarStyle::Line;
    r.label = fill ? "基礎工事" : "配線工事";
    bars::BarRecord record;
    bars::drawRecordedBar(ws, r, false, automation::Keep::Record, record, true);
    return record.id;
}

void show(Shown& s) {
    s.refs = chartFrom2021April(7);
    s.fill = draw(s.refs.WorkSheet, "2021/4/5", "2021/4/9", 7, true);
    s.line = draw(s.refs.WorkSheet, "2021/5/30", "2021/6/10", 8, false);
    s.window = std::make_unique<WorkbookWindow>(automation::builtinModel(s.refs.WorkBook), nullptr);
    s.window->resize(1400, 900);
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    s.view = s.window->sheetView(0);
}

QRect cell(SheetView* v, const char* name) {
    const auto r = engine::parseRangeRef(name);
    return v->visualRect(v->model()->index(r.top - 1, r.left - 1));
}

void drag(SheetView* v, QPoint from, QPoint to) {
    QWidget* port = v->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QTest::mouseMove(port, (from + to) / 2);
    QTest::mouseMove(port, to);
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
}

// A right click at `at` and, in the menu it opens, the action whose text starts with
// `choice`; the menu's texts come back.
QStringList rightClick(SheetView* v, QPoint at, const QString& choice) {
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            texts << a->text();
            if (a->text().startsWith(choice)) chosen = a;
        }
        menu->close();
        if (chosen) chosen->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, v->viewport()->mapToGlobal(at));
    QApplication::sendEvent(v->viewport(), &event);
    return texts;
}

bars::BarRecord recordOf(const Shown& s, int id) {
    for (const auto& r : bars::readBarRecords(s.refs.WorkBook))
        if (r.id == id) return r;
    return {};
}
}  // namespace

class TestBarObjects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        installWorkbookWindows();
        ui::setUserSetting("workbookWindow/geometry", QVariant());
    }

    // A filled day picks the fill bar; dragged three days on it is drawn again there; Delete
    // takes it off with its fills (row 7 white again); undo brings each step back.
    void pickMoveAndDelete() {
        Shown s;
        show(s);
        SheetView* v = s.view;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell(v, "I7").center());
        QCOMPARE(v->selectedBar(), s.fill);
        const int steps = s.window->undoStack()->count();
        drag(v, cell(v, "I7").center(), cell(v, "L7").center());
        QCOMPARE(recordOf(s, s.fill).request.startDate, std::string("2021/4/8"));
        QCOMPARE(recordOf(s, s.fill).request.endDate, std::string("2021/4/12"));
        QCOMPARE(s.window->undoStack()->count(), steps + 1);
        QCOMPARE(v->selectedBar(), s.fill);  // still picked where it went
        const auto ws = s.refs.WorkSheet;
        QCOMPARE(ws.Range("G7").Interior().ColorIndex.get(), static_cast<double>(xl::kNone));
        QCOMPARE(ws.Range("J7").Interior().ColorIndex.get(), 20.0);

        QTest::keyClick(v, Qt::Key_Delete);
        QCOMPARE(recordOf(s, s.fill).id, 0);
        QCOMPARE(ws.Range("J7").Interior().ColorIndex.get(), static_cast<double>(xl::kNone));
        s.window->undoStack()->undo();
        QCOMPARE(recordOf(s, s.fill).request.startDate, std::string("2021/4/8"));
        s.window->undoStack()->undo();
        QCOMPARE(recordOf(s, s.fill).request.startDate, std::string("2021/4/5"));
        QCOMPARE(ws.Range("G7").Interior().ColorIndex.get(), 20.0);
    }

    // Block 2's label picks the line bar; its end, dragged three days on, stretches it; a
    // double-click opens it for the bar panel.
    void stretchAndOpen() {
        Shown s;
        show(s);
        SheetView* v = s.view;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell(v, "E15").center());
        QCOMPARE(v->selectedBar(), s.line);
        shot(*s.window, "bar-picked");
        const QRect end = cell(v, "G15");
        drag(v, QPoint(end.right() + 1, end.bottom() + 1), cell(v, "J15").center());
        QCOMPARE(recordOf(s, s.line).request.startDate, std::string("2021/5/30"));
        QCOMPARE(recordOf(s, s.line).request.endDate, std::string("2021/6/13"));

        int opened = 0, onSheet = 0;
        setBarOpener([&](WorkbookWindow*, int sheet, int id) { opened = id, onSheet = sheet; });
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell(v, "E15").center());
        setBarOpener(nullptr);
        QCOMPARE(opened, s.line);
        QCOMPARE(onSheet, 1);
    }

    // While a bar is dragged past the end of its block, the picture shows it where the
    // writer will draw it: its last day at the start of block 2, four rows further down; a
    // drop on a day row shows why it is refused and changes nothing.
    void dragPreviewAcrossBlocks() {
        Shown s;
        show(s);
        SheetView* v = s.view;
        QWidget* port = v->viewport();
        const QPoint from = cell(v, "I7").center();
        QTest::mousePress(port, Qt::LeftButton, {}, from);
        QTest::mouseMove(port, cell(v, "BM7").center());
        QTest::mouseMove(port, cell(v, "BO7").center());
        const auto preview = v->dragPreview();
        QCOMPARE(preview.size(), std::size_t(2));
        QCOMPARE(preview[1].fill.top, 14);
        QCOMPARE(preview[1].fill.left, 3);
        QCOMPARE(preview[1].fill.right, 3);
        shot(*s.window, "bar-drag-preview");
        QTest::mouseMove(port, cell(v, "BO4").center());
        QVERIFY(v->dragPreview().empty());
        QVERIFY(!v->dragRefused().isEmpty());
        QTest::mouseMove(port, cell(v, "BO7").center());
        QTest::mouseRelease(port, Qt::LeftButton, {}, cell(v, "BO7").center());
        QCOMPARE(recordOf(s, s.fill).request.startDate, std::string("2021/6/2"));
        QCOMPARE(recordOf(s, s.fill).request.endDate, std::string("2021/6/6"));
        QCOMPARE(s.refs.WorkSheet.Range("C14").Interior().ColorIndex.get(), 20.0);
    }

    // A right click on a bar offers to change it (into the bar panel) or delete it; on a
    // loose cell it offers nothing of the kind.
    void rightClickMenu() {
        Shown s;
        show(s);
        SheetView* v = s.view;
        int opened = 0;
        setBarOpener([&](WorkbookWindow*, int, int id) { opened = id; });
        const QStringList texts = rightClick(v, cell(v, "H7").center(), "工程バーを変更");
        setBarOpener(nullptr);
        QCOMPARE(texts, (QStringList{"工程バーを変更(&B)", "進捗(&P)...", "削除(&D)"}));
        QCOMPARE(opened, s.fill);
        rightClick(v, cell(v, "E15").center(), "削除");
        QCOMPARE(recordOf(s, s.line).id, 0);
        QCOMPARE(rightClick(v, cell(v, "AA30").center(), "削除"), QStringList());
        QCOMPARE(recordOf(s, s.fill).id, s.fill);
    }

    // 進捗 from a bar's right-click menu: its box asks from the recorded percent and dates,
    // refuses an end before the start and says why, keeps the answers in the record as one
    // undo step, and draws the 実績 bar when both dates are given.
    void progressFromTheMenu() {
        Shown s;
        show(s);
        SheetView* v = s.view;
        auto* window = qobject_cast<WorkbookWindow*>(v->window());
        const int steps = window->undoStack()->count();
        const auto shapes = v->sheet()->shapes();
        int asked = -1;
        QString refused;
        QTimer::singleShot(50, [&] {
            auto* d = qobject_cast<ProgressDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            asked = d->SpinEdit1->value();
            d->SpinEdit1->setValue(45);
            d->Edit1->setText("2021/4/9");
            d->Edit2->setText("2021/4/6");
            d->accept();
            refused = d->Label1->isVisible() ? d->Label1->text() : QString();
            shot(*d, "progress-box");
            d->Edit1->setText("2021/4/6");
            d->Edit2->setText("2021/4/09");
            d->accept();
        });
        rightClick(v, cell(v, "H7").center(), "進捗");
        QCOMPARE(asked, 0);
        QVERIFY2(refused.contains("開始日"), qPrintable(refused));
        const bars::BarRequest given = recordOf(s, s.fill).request;
        QCOMPARE(given.progress, 45);
        QCOMPARE(given.actualStart, std::string("2021/4/6"));
        QCOMPARE(given.actualEnd, std::string("2021/4/9"));
        QCOMPARE(window->undoStack()->count(), steps + 1);
        QCOMPARE(v->sheet()->shapes().size(), shapes.size() + 1);
        window->undoStack()->undo();
        QCOMPARE(recordOf(s, s.fill).request.progress, 0);
        QVERIFY(v->sheet()->shapes() == shapes);

        // The line bar with actual dates has its 実績 bar; the menu takes it off alone.
        bars::setProgress(s.refs.WorkSheet, s.line,
                          {{"actual-from", "2021/6/1"}, {"actual-to", "2021/6/3"}});
        const std::size_t withActual = v->sheet()->shapes().size();
        QCOMPARE(withActual, shapes.size() + 1);
        const QStringList texts = rightClick(v, cell(v, "E15").center(), "実績を削除");
        QVERIFY2(texts.contains("実績を削除(&J)"), qPrintable(texts.join("|")));
        QCOMPARE(v->sheet()->shapes().size(), shapes.size());
        QVERIFY(recordOf(s, s.line).request.actualStart.empty());
        QVERIFY(bars::stillDrawn(s.refs.WorkSheet, recordOf(s, s.line)));
        window->undoStack()->undo();
        QCOMPARE(v->sheet()->shapes().size(), withActual);
        QCOMPARE(recordOf(s, s.line).request.actualStart, std::string("2021/6/1"));
    }

    // A bar whose label was typed over is loose cells: a click picks no bar and says why; a
    // drag is refused by the record, not made on a guess. A loose line moves by whole
    // cells and is deleted alone.
    void changedBarsAndLooseLines() {
        Shown s;
        show(s);
        SheetView* v = s.view;
        const auto ws = s.refs.WorkSheet;
        ws.Range("H7").Value = "別の文字";
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell(v, "I7").center());
        QCOMPARE(v->selectedBar(), 0);
        QVERIFY2(s.window->statusBar()->currentMessage().contains("変えられている"),
                 qPrintable(s.window->statusBar()->currentMessage()));

        auto loose = ws.Shapes().AddLine(ws.Range("C41").Left, ws.Range("C41").Top,
                                         ws.Range("I41").Left, ws.Range("I41").Top);
        loose.Line().Weight = 2;
        const auto sheet = automation::builtinModel(ws);
        const engine::LineShape before = sheet->shapes().back();
        const QRect c40 = cell(v, "E40");
        const QPoint onLine(c40.center().x(), c40.bottom() + 1);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, onLine);
        QCOMPARE(v->selectedShape(), before.id);
        drag(v, onLine, onLine + QPoint(cell(v, "G40").left() - c40.left(), 0));
        const engine::LineShape moved = *sheet->findShape(before.id);
        const double twoDays = sheet->columnLeft(5) - sheet->columnLeft(3);
        QCOMPARE(moved.x1, before.x1 + twoDays);
        QCOMPARE(moved.y2, before.y2);
        s.window->undoStack()->undo();
        QVERIFY(*sheet->findShape(before.id) == before);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, onLine);
        QTest::keyClick(v, Qt::Key_Delete);
        QVERIFY(!sheet->findShape(before.id));
        QVERIFY(recordOf(s, s.line).id != 0);  // the bars are left alone
    }
};

QTEST_MAIN(TestBarObjects)
#include "tst_bar_objects.moc"
