// "書込" on the main window: a bar drawn on a generated chart shows in its window and
// one "元に戻す" takes it back; a start date off the chart or a failed write leaves the
// sheet and the dates as they were, with the reason; column mode with its steps, typed
// names and the column picker; the notice of the date-mode radio buttons.
#include <QInputDialog>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/koutei.h"
#include "app/progress_line_dialog.h"
#include "app/rechart_dialog.h"
#include "automation/builtin/builtin_engine.h"
#include "bars/bar_progress.h"
#include "bars/bar_records.h"
#include "core/clock.h"
#include "core/date_text.h"
#include "engine/workbook.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/sheet_view.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
#include "support/modal_driver.h"
#include "support/proxy_engine.h"
#include "support/screenshots.h"

using app::Tkoutei;
using sheetview::SheetView;

class TestBarButton : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Tkoutei> koutei;

    // A two-block chart from 2021/4/1, made with "エクセル変換".
    Tkoutei& chartMade() {
        koutei = std::make_unique<Tkoutei>(dir.path());
        koutei->show();
        QTest::mouseClick(koutei->Button20, Qt::LeftButton);
        koutei->Edit214->setText("2021/4/1");
        koutei->ComboBox96->setCurrentText("2");
        QTest::mouseClick(koutei->Button1, Qt::LeftButton);
        return *koutei;
    }

    std::shared_ptr<engine::Worksheet> sheet() {
        return automation::builtinModel(koutei->WorkSheet);
    }
    sheetview::WorkbookWindow* window() {
        return sheetview::windowFor(automation::builtinModel(koutei->WorkBook).get());
    }

private slots:
    void initTestCase() {
        core::setTodayForTesting(core::CivilDate{2021, 4, 1});
        sheetview::installWorkbookWindows();
    }
    void cleanup() { koutei.reset(); }

    void drawAdvanceUndoRedo() {
        Tkoutei& k = chartMade();
        k.Panel15->Edit2->setText("2021/5/30");
        k.Panel15->Edit3->setText("2021/6/10");
        k.Panel15->Edit4->setText("配線工事");
        ModalDriver driver;
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        QVERIFY2(driver.texts.isEmpty(), qPrintable(driver.texts.join("|")));
        QCOMPARE(sheet()->shapes().size(), std::size_t(2));  // two blocks
        QCOMPARE(QString::fromStdString(sheet()->displayText(32, 5)), QString("配線工事"));
        // The next bar starts the day after.
        QCOMPARE(k.Panel15->Edit2->text(), QString("2021/06/11"));
        QCOMPARE(k.Panel15->Edit3->text(), QString("2021/06/11"));
        QCOMPARE(k.Panel15->Button10->text(), QString("7"));  // the row captions as they were
        auto* w = window();
        QVERIFY(w);
        QCOMPARE(w->undoStack()->count(), 1);
        w->undoStack()->undo();
        QVERIFY(sheet()->shapes().empty());
        QCOMPARE(QString::fromStdString(sheet()->displayText(32, 5)), QString());
        w->undoStack()->redo();
        QCOMPARE(sheet()->shapes().size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(sheet()->displayText(32, 5)), QString("配線工事"));
    }

    // 変更 can be left: a click picking no bar or another one, or Esc in the panel, returns
    // to 書込; while it holds, 変更 says which bar it draws again.
    void changeCanBeLeft() {
        Tkoutei& k = chartMade();
        k.Panel15->Edit2->setText("2021/4/5");
        k.Panel15->Edit3->setText("2021/4/9");
        k.Panel15->Edit4->setText("配線工事");
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        const int id = bars::readBarRecords(k.WorkBook).at(0).id;
        k.openRecordedBar(window(), 1, id);
        QCOMPARE(k.Panel15->Button2->text(), QString("変更"));
        QVERIFY(k.Panel15->Button2->toolTip().contains("配線工事"));
        k.barPickedInWindow(window(), id);  // the same bar: still 変更
        QCOMPARE(k.Panel15->Button2->text(), QString("変更"));
        k.barPickedInWindow(window(), 0);  // a click on a cell
        QCOMPARE(k.Panel15->Button2->text(), QString("書込"));
        QVERIFY(k.Panel15->Button2->toolTip().isEmpty());
        k.openRecordedBar(window(), 1, id);
        k.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&k));
        k.Panel15->Edit4->setFocus();
        QTest::keyClick(k.Panel15->Edit4, Qt::Key_Escape);
        QCOMPARE(k.Panel15->Button2->text(), QString("書込"));
    }

    // With chart A and then chart B open, bringing A's window to the front sends the bars
    // there: the sheet list shows A's sheets, 書込 draws into A, not B behind it.
    void barsGoToTheWindowInFront() {
        Tkoutei& k = chartMade();
        sheetview::WorkbookWindow* a = window();
        const auto bookA = automation::builtinModel(k.WorkBook);
        QTest::mouseClick(k.Button20, Qt::LeftButton);
        k.Edit214->setText("2021/4/1");
        QTest::mouseClick(k.Button1, Qt::LeftButton);  // chart B, the bars' target now
        QVERIFY(automation::builtinModel(k.WorkBook) != bookA);
        k.followWindowInFront(a);
        QCOMPARE(automation::builtinModel(k.WorkBook), bookA);
        QCOMPARE(k.Panel15->ListBox1->count(), 3);
        QCOMPARE(k.Panel15->ListBox1->currentRow(), 0);
        k.Panel15->Edit2->setText("2021/4/5");
        k.Panel15->Edit3->setText("2021/4/9");
        ModalDriver driver;
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        QVERIFY2(driver.texts.isEmpty(), qPrintable(driver.texts.join("|")));
        QCOMPARE(bookA->sheet(1)->shapes().size(), std::size_t(1));
    }

    // A bar opened from its window (a double-click) comes into the panel with 書込 reading
    // 変更; 変更 draws it again from the panel in its place, one undo step, and the panel
    // draws new bars again after it.
    void changeABarFromTheWindow() {
        Tkoutei& k = chartMade();
        k.Panel15->Edit2->setText("2021/4/5");
        k.Panel15->Edit3->setText("2021/4/9");
        k.Panel15->Edit4->setText("配線工事");
        k.Panel15->Button12Click();  // thickness 2
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        k.Panel15->Edit2->clear();
        k.Panel15->Edit4->clear();
        const auto drawn = bars::readBarRecords(k.WorkBook);
        QCOMPARE(drawn.size(), std::size_t(1));

        k.openRecordedBar(window(), 1, drawn[0].id);
        QCOMPARE(k.Panel15->Button2->text(), QString("変更"));
        QCOMPARE(k.Panel15->Edit2->text(), QString("2021/4/5"));
        QCOMPARE(k.Panel15->Edit4->text(), QString("配線工事"));
        QCOMPARE(k.Panel15->Button12->text(), QString("2"));
        k.Panel15->Edit3->setText("2021/4/12");
        const int steps = window()->undoStack()->count();
        ModalDriver driver;
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        QVERIFY2(driver.texts.isEmpty(), qPrintable(driver.texts.join("|")));
        const auto changed = bars::readBarRecords(k.WorkBook);
        QCOMPARE(changed.size(), std::size_t(1));
        QCOMPARE(changed[0].id, drawn[0].id);
        QCOMPARE(changed[0].request.endDate, std::string("2021/4/12"));
        QCOMPARE(changed[0].request.thickness, 2);
        QCOMPARE(sheet()->shapes().size(), std::size_t(1));
        QCOMPARE(k.Panel15->Button2->text(), QString("書込"));
        QCOMPARE(window()->undoStack()->count(), steps + 1);
        window()->undoStack()->undo();
        QCOMPARE(bars::readBarRecords(k.WorkBook).at(0).request.endDate, std::string("2021/4/9"));
        // After 変更, 設定 and 呼出 show their panels in front, whole.
        const auto inFront = [&k](QWidget* panel) {
            const QPoint centre = panel->mapTo(&k, panel->rect().center());
            QWidget* top = k.childAt(centre);
            return top && (top == panel || panel->isAncestorOf(top));
        };
        QTest::mouseClick(k.Panel15->Button9, Qt::LeftButton);  // 設定
        QVERIFY(k.Panel16->isVisible() && inFront(k.Panel16));
        QTest::mouseClick(k.Panel16->Button24, Qt::LeftButton);  // 作業項目の編集
        QVERIFY(k.Panel23->isVisible() && inFront(k.Panel23));
    }

    // 工程表を作り直す on a chart's window: the question comes filled with the chart's first day
    // and division count and stays open on a wrong date; the new chart shows in a window of
    // its own as the bars' target, with the bars that fit, and a message lists the one that
    // starts before the new first day. The old workbook keeps its bars.
    void rechartFromTheWindow() {
        Tkoutei& k = chartMade();
        for (const auto& [start, end, label] :
             {std::tuple{"2021/4/5", "2021/4/9", "配線工事"}, {"2021/5/3", "2021/5/6", "躯体"}}) {
            k.Panel15->Edit2->setText(start);
            k.Panel15->Edit3->setText(end);
            k.Panel15->Edit4->setText(label);
            QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        }
        const auto oldBook = k.WorkBook;
        auto* oldWindow = window();
        QCOMPARE(bars::readBarRecords(oldBook).size(), std::size_t(2));

        ModalDriver driver;
        QString filled;
        bool refused = false;
        driver.onDialog = [&](QDialog* d) {
            auto* q = qobject_cast<app::RechartDialog*>(d);
            if (!q) return;
            filled = q->Edit1->text() + " " + q->ComboBox1->currentText();
            q->Edit1->setText("2021/13/1");
            q->accept();
            refused = q->isVisible() && q->Label1->isVisible();
            shot(*q, "rechart-dialog");
            q->Edit1->setText("2021/4/8");
            q->ComboBox1->setCurrentText("3");
            q->accept();
        };
        k.rechartSheet(oldWindow, 1);
        QCOMPARE(filled, QString("2021/4/1 2"));
        QVERIFY(refused);
        QCOMPARE(driver.texts.size(), 2);  // the question, then what was left
        QVERIFY2(driver.texts[1].contains("1 件"), qPrintable(driver.texts[1]));
        QVERIFY2(driver.details.value(0).contains("配線工事"),
                 qPrintable(driver.details.join("|")));

        QVERIFY(window() && window() != oldWindow);
        QCOMPARE(k.ComboBox96->currentText(), QString("3"));
        const auto redrawn = bars::readBarRecords(k.WorkBook);
        QCOMPARE(redrawn.size(), std::size_t(1));
        QCOMPARE(redrawn[0].request.label, std::string("躯体"));
        QCOMPARE(redrawn[0].request.startDate, std::string("2021/5/3"));
        QCOMPARE(bars::readBarRecords(oldBook).size(), std::size_t(2));
        // Cancelled, nothing is made.
        driver.onDialog = {};
        k.rechartSheet(window(), 1);
        QCOMPARE(driver.texts.size(), 3);
        QCOMPARE(driver.texts[2], QString("工程表を作り直す"));
        QCOMPARE(bars::readBarRecords(k.WorkBook).size(), std::size_t(1));
    }

    // 工程表 > 進捗線を引く: the as-of date asked (today unless changed; a text that is no
    // date is refused in the question), the line drawn as one undo step, the bars behind
    // in the status bar.
    void progressLineFromTheWindow() {
        Tkoutei& k = chartMade();
        k.Panel15->Edit2->setText("2021/4/5");
        k.Panel15->Edit3->setText("2021/4/20");
        k.Panel15->Edit4->setText("配線工事");
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        const auto ws = k.WorkSheet;
        bars::setProgress(ws,
                          bars::barOnRow(ws, bars::readBarRecords(k.WorkBook)[0].request.startRow),
                          {{"progress", "20"}});
        auto* w = window();
        const int steps = w->undoStack()->count(),
                  shapes = static_cast<int>(ws.Shapes().Count.get());
        ModalDriver driver;
        QString filled;
        bool refused = false;
        driver.onDialog = [&](QDialog* d) {
            auto* q = qobject_cast<app::ProgressLineDialog*>(d);
            if (!q) return;
            filled = q->Edit1->text();
            q->Edit1->setText("2021/4/31");
            q->accept();
            refused = q->isVisible() && q->Label1->isVisible();
            q->Edit1->setText("2021/4/15");
            q->accept();
        };
        k.drawProgressLineOn(w, 1);
        QCOMPARE(filled, QString::fromStdString(core::formatDateShort(core::today())));
        QVERIFY(refused);
        QCOMPARE(w->undoStack()->count(), steps + 1);
        QVERIFY(static_cast<int>(ws.Shapes().Count.get()) > shapes + 1);
        QVERIFY2(w->statusBar()->currentMessage().contains("遅れ 1 本: 配線工事"),
                 qPrintable(w->statusBar()->currentMessage()));
        w->undoStack()->undo();
        QCOMPARE(static_cast<int>(ws.Shapes().Count.get()), shapes);
    }

    // The end date's right click asks for a number of working days: ten from Friday
    // 2021/4/23 on a chart that colours Sundays only end on 5/4 (昭和の日 and the Saturdays
    // are worked), shown in the end date before 書込.
    void endByWorkingDays() {
        Tkoutei& k = chartMade();
        k.Panel15->Edit2->setText("2021/4/23");
        ModalDriver driver;
        driver.onDialog = [](QDialog* d) {
            if (auto* ask = qobject_cast<QInputDialog*>(d)) {
                ask->setIntValue(10);
                ask->accept();
            }
        };
        emit k.Panel15->Edit3->customContextMenuRequested({5, 5});
        QCOMPARE(driver.texts, QStringList{"日数"});
        QCOMPARE(k.Panel15->Edit3->text(), QString("2021/05/04"));
        QVERIFY(sheet()->shapes().empty());  // nothing drawn yet
    }

    // The rechart question offers 土曜も着色 as the main window has it, and its 開始日
    // opens the calendar.
    void rechartDialogSaturdaysAndCalendar() {
        QString asked;
        app::RechartDialog q(
            "2021/4/1", 3, false, true,
            [&asked](const QString& field) {
                asked = field;
                return QStringLiteral("2021/06/01");
            },
            nullptr);
        QCOMPARE(q.CheckBox3->text(), QString("土曜も着色"));
        QVERIFY(q.CheckBox3->isChecked());
        QTest::mouseClick(q.Edit1, Qt::LeftButton);
        QCOMPARE(asked, QString("2021/4/1"));
        QCOMPARE(q.Edit1->text(), QString("2021/06/01"));
        QVERIFY(q.options().saturdayColouring);
        q.CheckBox3->setChecked(false);
        QVERIFY(!q.options().saturdayColouring);
    }

    void rechartRefusesASheetWithoutAChart() {
        koutei = std::make_unique<Tkoutei>(dir.path());
        auto excel = automation::CreateObject("Excel.Application");
        const auto book = excel.Workbooks().Add();
        excel.Visible = true;
        ModalDriver driver;
        koutei->rechartSheet(sheetview::windowFor(book), 1);
        QCOMPARE(driver.texts.size(), 1);
        QVERIFY2(driver.texts[0].contains("工程表ではありません"), qPrintable(driver.texts[0]));
        QCOMPARE(static_cast<int>(excel.Workbooks().Count), 1);
    }

    // On an opened chart: the division count comes from the sheet, date mode draws on the
    // current sheet, and the bar is one undo step in the opened workbook's window.
    void openedChart() {
        chartMade();
        const QString path = dir.filePath("saved.xlsx");
        koutei->WorkBook.SaveAs(path.toStdString());
        koutei = std::make_unique<Tkoutei>(dir.path());
        koutei->show();
        koutei->openWorkbook(path);
        Tkoutei& k = *koutei;
        QCOMPARE(k.ComboBox96->currentText(), QString("2"));
        ModalDriver driver;
        QTest::mouseClick(k.Panel15->RadioButton3, Qt::LeftButton);
        QTRY_COMPARE(driver.texts.size(), 1);  // the notice
        k.Panel15->Edit2->setText("2021/6/1");
        k.Panel15->Edit3->setText("2021/6/8");
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        QCOMPARE(driver.texts.size(), 1);
        QCOMPARE(sheet()->shapes().size(), std::size_t(2));
        QCOMPARE(k.Panel15->Edit2->text(), QString("2021/06/09"));
        window()->undoStack()->undo();
        QVERIFY(sheet()->shapes().empty());
    }

    void startOffTheChart() {
        Tkoutei& k = chartMade();
        k.Panel15->Edit2->setText("2020/1/1");
        k.Panel15->Edit3->setText("2021/4/5");
        ModalDriver driver;
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        QCOMPARE(driver.texts.size(), 1);
        QVERIFY2(driver.texts[0].contains("2020/1/1") && driver.texts[0].contains("2021/04/01") &&
                     driver.texts[0].contains("2021/08/10"),
                 qPrintable(driver.texts[0]));
        QVERIFY(sheet()->shapes().empty());
        QCOMPARE(k.Panel15->Edit2->text(), QString("2020/1/1"));  // not advanced
        QCOMPARE(window()->undoStack()->count(), 0);
    }

    void failedWriteLeavesNothing_data() {
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QString>("startRow");  // the start row's caption
        QTest::addColumn<QString>("reason");
        QTest::newRow("an engine error after the line was added") << "EndArrowheadStyle"
                                                                  << "7"
                                                                  << "EndArrowheadStyle";
        QTest::newRow("a row caption that is no row") << ""
                                                      << "x"
                                                      << "開始行「x」";
        QTest::newRow("the chart's day row") << ""
                                             << "4"
                                             << "4 行目は 1 段目の日付の行です";
    }

    void failedWriteLeavesNothing() {
        QFETCH(QString, refuse);
        QFETCH(QString, startRow);
        QFETCH(QString, reason);
        automation::FaultPlan plan;
        plan.refuseMember = refuse.toStdString();
        automation::ScopedEngine use(
            automation::faultInjectingEngine(automation::builtinEngine(), plan));
        Tkoutei& k = chartMade();
        k.Panel15->Edit2->setText("2021/5/30");
        k.Panel15->Edit3->setText("2021/6/10");
        k.Panel15->Edit4->setText("配線工事");
        k.Panel15->Button10->setText(startRow);
        const std::string before = sheet()->displayText(7, 64);
        const std::string day = sheet()->displayText(4, 64);
        ModalDriver driver;
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        QCOMPARE(driver.texts.size(), 1);
        QVERIFY2(driver.texts[0].contains(reason), qPrintable(driver.texts[0]));
        QVERIFY(sheet()->shapes().empty());
        QCOMPARE(sheet()->displayText(7, 64), before);
        QCOMPARE(sheet()->displayText(4, 64), day);
        QCOMPARE(k.Panel15->Edit2->text(), QString("2021/5/30"));
        QCOMPARE(k.Panel15->Button11->text(), QString("7"));
    }

    // Undoing a bar winds the dates (or columns) back when they still show where that bar
    // moved them; redoing moves them on again; dates the user changed since stay.
    void undoWindsThePanelBack() {
        Tkoutei& k = chartMade();
        ModalDriver driver;
        k.Panel15->Edit2->setText("2021/5/3");
        k.Panel15->Edit3->setText("2021/5/7");
        QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        QCOMPARE(k.Panel15->Edit2->text(), QString("2021/05/08"));
        window()->undoStack()->undo();
        QVERIFY(sheet()->shapes().empty());
        QCOMPARE(k.Panel15->Edit2->text(), QString("2021/5/3"));
        QCOMPARE(k.Panel15->Edit3->text(), QString("2021/5/7"));
        window()->undoStack()->redo();
        QCOMPARE(sheet()->shapes().size(), std::size_t(1));
        QCOMPARE(k.Panel15->Edit2->text(), QString("2021/05/08"));
        k.Panel15->Edit2->setText("2021/6/1");  // the user moves on by hand
        window()->undoStack()->undo();
        QCOMPARE(k.Panel15->Edit2->text(), QString("2021/6/1"));
        // Column mode: the columns come back the same way.
        QTest::mouseClick(k.Panel15->RadioButton4, Qt::LeftButton);
        for (int i = 0; i < 2; ++i) QTest::mouseClick(k.Panel15->Button17, Qt::LeftButton);
        QTest::mouseClick(k.Panel15->Button23, Qt::LeftButton);
        QCOMPARE(k.Panel15->Edit5->text(), QString("F"));  // NEXT: both after the end
        window()->undoStack()->undo();
        QCOMPARE(k.Panel15->Edit5->text(), QString("C"));
        QCOMPARE(k.Panel15->Edit6->text(), QString("E"));
        QVERIFY2(driver.texts.isEmpty(), qPrintable(driver.texts.join("|")));
    }

    // Deleting a bar's line in the workbook window clears the label that bar wrote along
    // it (not another bar's, not a label edited since); undo brings both back. A bar as
    // recorded is picked and deleted whole; one whose label was edited, line by line.
    void deletingALineClearsItsLabel() {
        Tkoutei& k = chartMade();
        ModalDriver driver;
        const auto draw = [&](const char* from, const char* to, int row, const char* label) {
            k.Panel15->Edit2->setText(from);
            k.Panel15->Edit3->setText(to);
            k.Panel15->Button10->setText(QString::number(row));
            k.Panel15->Button11->setText(QString::number(row));
            k.Panel15->Edit4->setText(label);
            QTest::mouseClick(k.Panel15->Button2, Qt::LeftButton);
        };
        draw("2021/4/5", "2021/4/9", 7, "幹線");    // label in I7
        draw("2021/4/5", "2021/4/9", 9, "分電盤");  // label in I9
        draw("2021/4/5", "2021/4/9", 11, "照明");   // label in I11, then edited by hand
        sheet()->setText(engine::cellRect(11, 9), "照明器具");
        QVERIFY2(driver.texts.isEmpty(), qPrintable(driver.texts.join("|")));
        QCOMPARE(QString::fromStdString(sheet()->displayText(7, 9)), QString("幹線"));
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        SheetView* v = window()->sheetView(0);
        const auto removeLine = [&](std::size_t index, bool whole) {
            const engine::LineShape line = sheet()->shapes().at(index);
            const QPointF mid = (sheetprint::shapePoint(line.x1, line.y1) +
                                 sheetprint::shapePoint(line.x2, line.y2)) /
                                2;
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                              (mid + v->sheetOrigin()).toPoint());
            QCOMPARE(v->selectedShape(), whole ? 0 : line.id);
            QCOMPARE(v->selectedBar() != 0, whole);
            QTest::keyClick(v, Qt::Key_Delete);
        };
        removeLine(0, true);
        QCOMPARE(sheet()->shapes().size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(sheet()->displayText(7, 9)), QString());
        QCOMPARE(QString::fromStdString(sheet()->displayText(9, 9)), QString("分電盤"));
        window()->undoStack()->undo();
        QCOMPARE(sheet()->shapes().size(), std::size_t(3));
        QCOMPARE(QString::fromStdString(sheet()->displayText(7, 9)), QString("幹線"));
        removeLine(2, false);  // the bar whose label was edited: the label stays
        QCOMPARE(QString::fromStdString(sheet()->displayText(11, 9)), QString("照明器具"));
    }

    // After drawing, the start panel's buttons can be reached again: 設定 on the bar panel,
    // 閉じる, and the start panel is there with 新規 (to the input panel, the bar panel
    // out of its way) and the grid picture back to the bars.
    void backToTheStart() {
        Tkoutei& k = chartMade();
        QVERIFY(k.Panel15->isVisible());
        QTest::mouseClick(k.Panel15->Button9, Qt::LeftButton);
        QVERIFY(k.Panel16->isVisible());
        QTest::mouseClick(k.Button8, Qt::LeftButton);  // 閉じる
        QVERIFY(!k.Panel16->isVisible());
        QVERIFY(k.Panel3->isVisible() && k.Button20->isVisible() && k.Button19->isVisible());
        QCOMPARE(k.childAt(k.Button20->mapTo(&k, QPoint(10, 10))), k.Button20);
        QTest::mouseClick(k.Image2, Qt::LeftButton);
        QVERIFY(k.Panel15->isVisible() && !k.Panel3->isVisible());
        QTest::mouseClick(k.Panel15->Button9, Qt::LeftButton);
        QTest::mouseClick(k.Button8, Qt::LeftButton);
        QTest::mouseClick(k.Button20, Qt::LeftButton);  // 新規に工程表を作成
        QVERIFY(!k.Panel15->isVisible() && k.Panel4->isVisible());
        QCOMPARE(k.childAt(k.Button1->mapTo(&k, QPoint(10, 10))), k.Button1);
    }

    // A mode switch starts the columns over at C, names and numbers together: the boxes
    // show the columns that will be drawn.
    void modeSwitchResetsColumns() {
        Tkoutei& k = chartMade();
        ModalDriver driver;
        QTest::mouseClick(k.Panel15->RadioButton4, Qt::LeftButton);
        for (int i = 0; i < 5; ++i) QTest::mouseClick(k.Panel15->Button17, Qt::LeftButton);
        QCOMPARE(k.Panel15->Edit6->text(), QString("H"));
        QTest::mouseClick(k.Panel15->RadioButton3, Qt::LeftButton);
        QTest::mouseClick(k.Panel15->RadioButton4, Qt::LeftButton);
        QCOMPARE(k.Panel15->Edit5->text(), QString("C"));
        QCOMPARE(k.Panel15->Edit6->text(), QString("C"));
        k.Panel15->Edit4->setText("盤");
        QTest::mouseClick(k.Panel15->Button23, Qt::LeftButton);
        QVERIFY2(driver.texts.isEmpty(), qPrintable(driver.texts.join("|")));
        const auto& line = sheet()->shapes().at(0);
        QCOMPARE(line.x1, sheet()->columnLeft(3));
        QCOMPARE(line.x2, sheet()->columnLeft(4));  // C's right edge, not I's
        QCOMPARE(QString::fromStdString(sheet()->displayText(7, 3)), QString("盤"));
    }

    void columnMode() {
        Tkoutei& k = chartMade();
        ModalDriver driver;
        QTest::mouseClick(k.Panel15->RadioButton4, Qt::LeftButton);
        QVERIFY(k.Panel15->Button23->isVisible() && !k.Panel15->Button2->isVisible());
        // A typed name moves its number along.
        k.Panel15->Edit6->setText("");
        QTest::keyClicks(k.Panel15->Edit6, "e");
        QCOMPARE(k.Panel15->Label17->text(), QString("5"));
        QCOMPARE(k.Panel15->Label18->text(), QString("F"));
        k.Panel15->Edit4->setText("盤取付");
        QTest::mouseClick(k.Panel15->Button23, Qt::LeftButton);
        QVERIFY2(driver.texts.isEmpty(), qPrintable(driver.texts.join("|")));
        QCOMPARE(sheet()->shapes().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(sheet()->displayText(7, 4)), QString("盤取付"));
        // NEXT: both columns after the end.
        QCOMPARE(k.Panel15->Edit5->text(), QString("F"));
        QCOMPARE(k.Panel15->Edit6->text(), QString("F"));
        QCOMPARE(k.Panel15->Label18->text(), QString("G"));
        QTest::mouseClick(k.Panel15->Button17, Qt::LeftButton);
        QCOMPARE(k.Panel15->Edit6->text(), QString("G"));
        QTest::mouseClick(k.Panel15->Button14, Qt::LeftButton);
        QCOMPARE(k.Panel15->Edit5->text(), QString("E"));
        // A name that is no column is refused when writing.
        k.Panel15->Edit5->setText("あ");
        QTest::mouseClick(k.Panel15->Button23, Qt::LeftButton);
        QCOMPARE(driver.texts.size(), 1);
        QVERIFY(driver.texts[0].contains("列名「あ」"));
        QCOMPARE(sheet()->shapes().size(), std::size_t(1));
    }

    void columnPicker() {
        Tkoutei& k = chartMade();
        QTest::mouseClick(k.Panel15->RadioButton4, Qt::LeftButton);
        const QSize normal = k.size();
        QTest::mouseClick(k.Panel15->Edit5, Qt::LeftButton);
        QVERIFY(k.Panel24->isVisible());
        QVERIFY(k.width() > normal.width());
        // Row 1, column 2 of the letter table: AC, column 29; the end follows.
        const QRect cell =
            k.Panel24->StringGrid2->visualRect(k.Panel24->StringGrid2->model()->index(1, 2));
        QTest::mouseClick(k.Panel24->StringGrid2->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(!k.Panel24->isVisible());
        QCOMPARE(k.Panel15->Edit5->text(), QString("AC"));
        QCOMPARE(k.Panel15->Label16->text(), QString("29"));
        QCOMPARE(k.Panel15->Edit6->text(), QString("AC"));
        QCOMPARE(k.Panel15->Label18->text(), QString("AD"));
        QCOMPARE(k.size(), normal);
        // Picking an end left of the start: the end is the start.
        QTest::mouseClick(k.Panel15->Edit6, Qt::LeftButton);
        const QRect a =
            k.Panel24->StringGrid2->visualRect(k.Panel24->StringGrid2->model()->index(0, 0));
        QTest::mouseClick(k.Panel24->StringGrid2->viewport(), Qt::LeftButton, {}, a.center());
        QTRY_VERIFY(!k.Panel24->isVisible());
        QCOMPARE(k.Panel15->Edit6->text(), QString("AC"));
    }

    void dateModeNotice() {
        Tkoutei& k = chartMade();
        ModalDriver driver;
        QTest::mouseClick(k.Panel15->RadioButton4, Qt::LeftButton);
        QTest::mouseClick(k.Panel15->RadioButton3, Qt::LeftButton);
        QTRY_COMPARE(driver.texts.size(), 1);
        QCOMPARE(driver.texts[0], QString("本ソフトで作成した工程表でのみ利用可能な機能です。"));
        QVERIFY(k.Panel15->Button2->isVisible());
    }
};

QTEST_MAIN(TestBarButton)
#include "tst_bar_button.moc"
