// The main window offscreen: start-up with and without a settings file, the states
// reached by clicking the real controls, the window sizes, the settings round trip
// through the controls, and closing.
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "app/koutei.h"
#include "app/settings_file.h"
#include "app/translations.h"
#include "calculator/dentakukun.h"
#include "calendar/karender1.h"
#include "colours/colo.h"
#include "core/clock.h"
#include "support/modal_driver.h"
#include "support/screenshots.h"
#include "ui/dialogs.h"
#include "ui/screen_place.h"

using app::Tkoutei;

namespace {
// The program's four windows over a settings folder of the test's own.
struct Program {
    // The window gets both of its settings folders under the test's own folder, so a run neither
    // reads nor leaves anything outside it. The other three take the address of koutei while they
    // are built, which works only because koutei is declared, and so constructed, before them.
    explicit Program(const QString& folder)
        : koutei(folder, folder + "/user"), karender1(&koutei), dentakukun(&koutei), colo(&koutei) {
        // Filled in by hand before the window is shown, so that it uses these three and does not
        // make its own on first use, which sideWindowsMadeOnFirstUse covers separately.
        koutei.karender1 = &karender1;
        koutei.dentakukun = &dentakukun;
        koutei.colo = &colo;
    }
    // Declared first and so destroyed last: the three windows below hold a pointer to it for as
    // long as they live.
    Tkoutei koutei;
    calendar::Tkarender1 karender1;
    calculator::Tdentakukun dentakukun;
    colours::Tcolo colo;
};

// A failed QVERIFY leaves this helper only: the failure is recorded, but the calling test carries
// on. The file is closed, and its bytes flushed, when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file, so a caller cannot
// tell the two apart.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clicks the centre of the widget, as a user would, after checking that the current state really
// offers it. Controls on a hidden panel need QTest::mouseClick or a direct call to their handler
// instead.
void click(QWidget* w) {
    QVERIFY2(w->isVisible(), qPrintable(w->objectName() + " is not visible"));
    QTest::mouseClick(w, Qt::LeftButton);
}
}  // namespace

class TestKoutei : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Builds a new set of windows over the same folder, so a second call in one test acts as a
    // restart and reads what the first one saved. It runs the event loop until the window is
    // exposed and gives null if that never happens in time.
    std::unique_ptr<Program> start(ModalDriver* driver = nullptr) {
        Q_UNUSED(driver);
        auto p = std::make_unique<Program>(dir.path());
        p->koutei.show();
        if (!QTest::qWaitForWindowExposed(&p->koutei)) return nullptr;
        return p;
    }

private slots:
    // Today's date fills the date fields at start-up, so it is fixed once for the whole class; the
    // expected "2021/1/5" texts and the day counts below depend on it.
    void initTestCase() { core::setTodayForTesting(core::CivilDate{2021, 1, 5}); }
    // Runs before each test and each data row, so every one begins as a first run. QFile::remove
    // does not delete a folder and the .bak copy is not listed here, so the tests that make those
    // remove them themselves.
    void init() {
        QFile::remove(dir.filePath("str.ssi"));
        QFile::remove(dir.filePath("tarvelo.ini"));
        QDir(dir.filePath("user")).removeRecursively();
    }

    void firstRunWithoutSettingsFile() {
        // Made before the window, so that a message during start-up would be collected in texts
        // and not wait for an answer.
        ModalDriver driver;
        auto p = start();
        Tkoutei& k = p->koutei;
        QVERIFY(driver.texts.isEmpty());  // a first run is not an error
        QCOMPARE(k.windowTitle(), QString("Tarvelo  Ver1.00"));
        QVERIFY(k.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(k.size(), QSize(608, 115));
        QVERIFY(k.Panel3->isVisible() && !k.Panel16->isVisible() && !k.Panel15->isVisible() &&
                !k.Panel23->isVisible());
        QCOMPARE(k.Edit214->text(), QString("2021/1/5"));
        QCOMPARE(k.Edit84->text(), QString("2021/1/5"));
        QVERIFY(k.Edit85->text().isEmpty());
        QCOMPARE(k.Panel23->StringGrid1->rowCount(), 14);
        QCOMPARE(k.Panel23->Button4->text(), QString("ボタン1"));
        // Centred, 130 px below the vertical centre.
        const QSize screen = k.screen()->geometry().size();
        QCOMPARE(k.pos(), QPoint(screen.width() / 2 - k.frameGeometry().width() / 2,
                                 screen.height() / 2 - k.frameGeometry().height() / 2 + 130));
        // The window's own record of its position has to match where it was finally put, not where
        // it stood before centring.
        QCOMPARE(QPoint(k.kl1, k.kt1), k.pos());
    }

    // By the outer frame: a framed window sits higher and further left than its client area.
    void startPositionCountsTheFrame_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("at");
        // Each half is truncated by itself: 1366/2 - 608/2 = 683 - 304 = 379, and 768/2 - 115/2 +
        // 130 = 384 - 57 + 130 = 457. Halving the difference instead, (768 - 115)/2 + 130, would
        // give 456.
        QTest::newRow("no frame") << QSize(1366, 768) << QSize(608, 115) << QPoint(379, 457);
        // The frame adds 2 to the width and 27 to the height: 683 - 305 = 378 and 384 - 71 + 130 =
        // 443.
        QTest::newRow("framed") << QSize(1366, 768) << QSize(610, 142) << QPoint(378, 443);
        // 682 - 305 = 377 across and 383 - 70 + 130 = 443 down, all four halves cut to whole
        // numbers.
        QTest::newRow("odd sizes truncate")
            << QSize(1365, 767) << QSize(611, 141) << QPoint(377, 443);
    }
    void startPositionCountsTheFrame() {
        QFETCH(QSize, screen);
        QFETCH(QSize, outer);
        QFETCH(QPoint, at);
        QCOMPARE(app::startPosition(screen, outer), at);
    }

    // The enlarged window goes up and to the left of the normal one, and stays on the
    // screen at the top and at the bottom.
    void enlargedPlace_data() {
        QTest::addColumn<QPoint>("normal");
        QTest::addColumn<int>("outerHeight");
        QTest::addColumn<QPoint>("at");
        // The shift is 48 left and 127 up: 379 - 48 = 331 and 457 - 127 = 330. The lower edge, 330
        // + 394 = 724, is still within 768, so nothing is corrected.
        QTest::newRow("room above") << QPoint(379, 457) << 394 << QPoint(331, 330);
        // 60 - 127 would be -67, so the top stops at 0.
        QTest::newRow("near the top") << QPoint(379, 60) << 394 << QPoint(331, 0);
        // 700 - 127 = 573 would put the lower edge at 994, so the window is raised to 768 - 421 =
        // 347.
        QTest::newRow("near the bottom") << QPoint(379, 700) << 421 << QPoint(331, 347);
    }
    void enlargedPlace() {
        QFETCH(QPoint, normal);
        QFETCH(int, outerHeight);
        QFETCH(QPoint, at);
        QCOMPARE(app::enlargedPosition(normal, outerHeight, 768), at);
    }

    // The start position is taken again once the frame arrives, unless the user moved or
    // resized the window first.
    void startPlacing_data() {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<int>("next");
        const QPoint at(379, 457);
        // An outer size equal to the client size is taken to mean that the frame has not arrived,
        // so the decision is put off.
        QTest::newRow("no frame yet")
            << at << QSize(608, 115) << QSize(608, 115) << int(app::StartPlacing::Wait);
        // Position and size are still those of the start while the outer size has grown, so the
        // centring is worked out again with the frame counted.
        QTest::newRow("framed") << at << QSize(608, 115) << QSize(610, 142)
                                << int(app::StartPlacing::Again);
        // The frame has arrived here too, but the position is no longer the one set at the start,
        // so the user's choice stands.
        QTest::newRow("moved") << QPoint(10, 10) << QSize(608, 115) << QSize(610, 142)
                               << int(app::StartPlacing::Done);
        QTest::newRow("resized") << at << QSize(704, 394) << QSize(706, 421)
                                 << int(app::StartPlacing::Done);
    }
    void startPlacing() {
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        QFETCH(QSize, frame);
        QFETCH(int, next);
        // The fourth and third last arguments are the position and size the window was given at
        // the start; the first two are compared with them. The result travels as an int so that
        // the data table needs no metatype for the enum.
        QCOMPARE(int(app::startPlacing(pos, size, QPoint(379, 457), QSize(608, 115), frame)), next);
    }

    // Row 0 holds the single letters; each later row r starts with the r-th letter, so row 26 runs
    // from ZA to ZZ. That makes 27 x 26 = 702 names, and the corners checked here would show a
    // shift by one row or column.
    void columnLetterTable() {
        auto p = start();
        QTableWidget* g = p->koutei.Panel24->StringGrid2;
        QCOMPARE(g->columnCount(), 26);
        QCOMPARE(g->rowCount(), 27);
        QCOMPARE(g->item(0, 0)->text(), QString("A"));
        QCOMPARE(g->item(0, 25)->text(), QString("Z"));
        QCOMPARE(g->item(1, 0)->text(), QString("AA"));
        QCOMPARE(g->item(1, 25)->text(), QString("AZ"));
        QCOMPARE(g->item(26, 0)->text(), QString("ZA"));
        QCOMPARE(g->item(26, 25)->text(), QString("ZZ"));
    }

    void badSettingsFileStillFinishesStartUp_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");  // of list 1 after the read
        QTest::newRow("count not a number") << QByteArray("abc\r\n") << "整数" << 14;
        // The rows the file holds, no list of two thousand million rows.
        QTest::newRow("count beyond the file")
            << QByteArray("2000000000\r\n,,,\r\n") << "途中で終わって" << 1;
    }
    void badSettingsFileStillFinishesStartUp() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, rows);
        writeFile(dir.filePath("str.ssi"), bytes);
        ModalDriver driver;
        QPoint boxCentre;
        bool onTopMeanwhile = true;
        bool mainShown = false;
        Tkoutei* shown = nullptr;
        driver.whileOpen = [&](QWidget* box) {
            boxCentre = box->frameGeometry().center();
            onTopMeanwhile = shown && (shown->windowFlags() & Qt::WindowStaysOnTopHint);
            mainShown = shown && shown->isVisible();
        };
        auto p = std::make_unique<Program>(dir.path());
        Tkoutei& k = p->koutei;
        shown = &k;
        k.show();
        QTRY_COMPARE(driver.texts.size(), 1);
        // Over the main window, which steps down from the top meanwhile and floats again.
        QVERIFY(mainShown);
        QVERIFY(qAbs(boxCentre.x() - k.frameGeometry().center().x()) < 3);
        QVERIFY(!onTopMeanwhile);
        QVERIFY(k.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(driver.texts[0].contains(message));
        QVERIFY(driver.texts[0].contains(dir.filePath("str.ssi")));
        QCOMPARE(k.Panel23->StringGrid1->rowCount(), rows);
        QCOMPARE(k.Panel24->StringGrid2->item(26, 25)->text(), QString("ZZ"));
        QCOMPARE(QPoint(k.kl1, k.kt1), k.pos());
        QCOMPARE(k.Edit84->text(), QString("2021/1/5"));
    }

    // 祝日も着色 is off at first, remembered in tarvelo.ini and never in str.ssi, whose
    // bytes are the same either way; a bad value there is said at start-up.
    void holidayOptionRemembered() {
        QByteArray withoutOption;
        {
            auto p = start();
            QVERIFY(!p->koutei.CheckBoxHolidays->isChecked());
            QVERIFY(p->koutei.close());
            // Options never set leave str.ssi alone beside the program.
            QVERIFY(QFile::exists(dir.filePath("str.ssi")));
            QVERIFY(!QFile::exists(dir.filePath("tarvelo.ini")));
            p = start();  // a list read back holds its empty cells as one space
            QVERIFY(p->koutei.close());
            withoutOption = readFile(dir.filePath("str.ssi"));
            p = start();
            p->koutei.CheckBoxHolidays->setChecked(true);
            QVERIFY(p->koutei.close());
        }
        QCOMPARE(readFile(dir.filePath("str.ssi")), withoutOption);
        QCOMPARE(readFile(dir.filePath("tarvelo.ini")), QByteArray("holidays=1\nsaturdays=0\n"));
        {
            auto p = start();
            QVERIFY(p->koutei.CheckBoxHolidays->isChecked());
            p->koutei.CheckBoxHolidays->setChecked(false);
            QVERIFY(p->koutei.close());
        }
        // Back to the default: the file there says so.
        QCOMPARE(readFile(dir.filePath("tarvelo.ini")), QByteArray("holidays=0\nsaturdays=0\n"));
        writeFile(dir.filePath("tarvelo.ini"), "holidays=2\nzoom=3\n");
        ModalDriver driver;
        auto p = start();
        QTRY_COMPARE(driver.texts.size(), 1);
        QVERIFY(driver.texts[0].contains(dir.filePath("tarvelo.ini")));
        QVERIFY(!p->koutei.CheckBoxHolidays->isChecked());
        QCOMPARE(p->koutei.Panel23->StringGrid1->rowCount(), 14);  // str.ssi was read all the same
        QVERIFY(p->koutei.close());
        QCOMPARE(readFile(dir.filePath("tarvelo.ini")),
                 QByteArray("holidays=0\nsaturdays=0\nzoom=3\n"));
    }

    // A window started without side windows makes each the first time it is needed, as
    // its own child, once; the calendar speaks the window's era.
    void sideWindowsMadeOnFirstUse() {
        // Built directly and not through Program, which would have filled in the three pointers.
        Tkoutei k(dir.path(), dir.filePath("user"));
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QVERIFY(!k.karender1 && !k.dentakukun && !k.colo);
        ModalDriver driver;
        click(k.Button20);
        click(k.Edit84);
        QVERIFY(k.karender1 && k.karender1->parent() == &k);
        // The era has to be handed over when the calendar is made; a calendar made late would
        // otherwise start with its own.
        QCOMPARE(k.karender1->gengou, k.gengou);
        // Kept so that the click on the second date field can prove that the same object is used
        // again, not a new one made.
        const auto* calendar = k.karender1;
        click(k.Edit85);
        QCOMPARE(k.karender1, calendar);
        click(k.Image1);
        click(k.Panel15->Button10);
        QVERIFY(k.dentakukun && k.dentakukun->parent() == &k);
        ui::check(k.Panel16->RadioButton16);
        click(k.Panel15->Button37);
        QVERIFY(k.colo && k.colo->parent() == &k);
        // The picker is told which two swatches of the bar panel it works for; the order in the
        // list counts in this comparison.
        QCOMPARE(k.colo->callerSwatches, (QList<QFrame*>{k.Panel15->Panel28, k.Panel15->Panel29}));
        // The calculator closed without an answer: its "0" is no row, as always.
        QCOMPARE(driver.texts,
                 (QStringList{"カレンダー", "カレンダー", "数値入力用の電卓",
                              "電卓の答え「0」は行番号になりません: 1 以上の整数を入れてください",
                              "カラー選択フォーム"}));
        QVERIFY(k.close());
    }

    // The bar panel and the work item editor come after the window's first paint, and
    // then show what the settings file asked for, where they always stood.
    void barPanelAndEditorAfterFirstPaint_data() {
        QTest::addColumn<int>("barMode");
        QTest::addColumn<int>("barStyle");
        QTest::newRow("dates, lines") << 0 << 0;
        QTest::newRow("columns, fills") << 1 << 1;
    }
    void barPanelAndEditorAfterFirstPaint() {
        QFETCH(int, barMode);
        QFETCH(int, barStyle);
        // The file is written without a window, so the values are known to come from reading it
        // and not from an earlier window's state.
        app::StoredSettings stored;
        // Three lists of one row each, the first with text in its second cell; the other two have
        // a row without cells.
        stored.lists = {{.rowCount = 1, .rows = {{"", "配線"}}},
                        {.rowCount = 1, .rows = {{}}},
                        {.rowCount = 1, .rows = {{}}}};
        stored.drawingMode = stored.barMode = barMode;
        stored.floorPlacement = stored.textPosition = 0;
        stored.tabNames = {QStringLiteral("幹線"), QStringLiteral("ボタン2"),
                           QStringLiteral("ボタン3")};
        // Counted from 0, so this is the third list, whose grid is StringGrid4 and whose number is
        // expected below in the tag of Button5.
        stored.lastList = 2;
        stored.barStyle = barStyle;
        app::writeSettingsFile(dir.filePath("str.ssi"), stored);

        ModalDriver driver;
        Tkoutei k(dir.path(), dir.filePath("user"));
        k.show();
        // No event has been processed since show(), so neither part may exist yet; building them
        // already in the constructor or in show() would fail here.
        QVERIFY(!k.barPart.built() && !k.editorPart.built());
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        // The parts are built from the event loop some time after the first paint, so the test
        // waits for them and does not expect them at once.
        QTRY_VERIFY(k.barPart.built() && k.editorPart.built());

        // Qt appends a new child at the end of the list, on top of its siblings. A panel built
        // late must be moved back to just below Panel3 or it would cover what used to lie over it.
        const QObjectList& stacked = k.children();
        QCOMPARE(stacked.indexOf(k.Panel15) + 1, stacked.indexOf(k.Panel3));
        // The tab chain has the same trap, since a late widget joins it at the end. The walk
        // passes over widgets that do not take focus by Tab, to reach the stop a user would reach
        // from Button38.
        QWidget* next = k.Button38->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        QCOMPARE(next, k.Panel15->Edit2);

        QCOMPARE(k.Panel15->RadioButton4->isChecked(), barMode == 1);
        // isVisibleTo asks whether the widget would show if the panel did. The bar panel itself is
        // hidden in this state, so isVisible() would be false for both data rows.
        QCOMPARE(k.Panel15->Edit5->isVisibleTo(k.Panel15), barMode == 1);
        QCOMPARE(k.Panel15->Panel28->isVisibleTo(k.Panel15->Panel2), barStyle == 1);
        QCOMPARE(k.Panel15->startArrowheads[5]->isVisibleTo(k.Panel15->Panel2), barStyle == 0);
        QCOMPARE(worklists::cellText(k.Panel23->StringGrid1, 0, 1), QString("配線"));
        QCOMPARE(k.Panel23->Button4->text(), QString("幹線"));
        QCOMPARE(k.Panel15->Button5->property("tag").toInt(), 2);
        QVERIFY(k.Panel23->StringGrid4->isVisibleTo(k.Panel23) &&
                !k.Panel23->StringGrid1->isVisibleTo(k.Panel23));
        QCOMPARE(driver.texts, QStringList());
    }

    void statesByClicking() {
        ModalDriver driver;
        auto p = start();
        Tkoutei& k = p->koutei;
        // Start -> Input -> Start.
        click(k.Button20);
        QVERIFY(!k.Panel3->isVisible() && k.Panel4->isVisible());
        QVERIFY(k.Panel16->RadioButton1->isChecked() && k.Panel15->RadioButton3->isChecked());
        shot(k, "input");
        click(k.Button21);
        QVERIFY(k.Panel3->isVisible());
        // Settings from the start panel, and back.
        click(k.Button8);
        QVERIFY(k.Panel16->isVisible());
        QCOMPARE(k.Button8->text(), QString("閉じる"));
        shot(k, "settings");
        k.Panel16->Edit9->setText(QStringLiteral("動力, 弱電"));
        click(k.Button8);
        QVERIFY(!k.Panel16->isVisible() && k.Panel3->isVisible());
        QCOMPARE(k.Button8->text(), QString("設定"));
        QVERIFY(QFile::exists(dir.filePath("str.ssi")));
        QCOMPARE(k.Panel23->Button29->text(),
                 QString("動力, 弱電"));  // new tab names through the reload
        // Input -> Bar.
        click(k.Button20);
        click(k.Image1);
        QVERIFY(k.Panel15->isVisible());
        shot(k, "bar");
        // Bar -> Settings -> the start panel's buttons: a new chart or a file at any time.
        click(k.Panel15->Button9);
        QVERIFY(k.Panel3->isVisible() && k.Panel16->isVisible());
        click(k.Button8);
        QVERIFY(k.Panel3->isVisible() && !k.Panel16->isVisible());
        // Editor in edit mode, then back to the saved position.
        const QPoint before = k.pos();
        click(k.Panel15->Button9);
        click(k.Panel16->Button24);
        QVERIFY(k.Panel23->isVisible() && k.Panel23->Panel25->isVisible() &&
                !k.Panel23->Panel26->isVisible());
        QVERIFY(k.Panel23->RadioButton6->isChecked());
        QCOMPARE(k.size(), QSize(704, 394));
        shot(k, "editor");
        // The hint's texts as they stand, at its place, each fitting the enlarged window
        // on one line above the lists.
        const std::pair<QRadioButton*, QString> hints[] = {
            {k.Panel23->RadioButton5, QStringLiteral("▼ クリックして項目を選択できます")},
            {k.Panel23->RadioButton6, QStringLiteral("▼ ダブルクリックして項目を編集できます")}};
        for (const auto& [mode, hint] : hints) {
            mode->setChecked(true);
            QLabel* label = k.Panel23->Label26;
            QCOMPARE(label->text(), hint);
            QCOMPARE(label->pos(), QPoint(516, 13));
            QVERIFY2(label->fontMetrics().horizontalAdvance(hint) <= label->contentsRect().width(),
                     qPrintable(hint));
            QVERIFY(label->geometry().right() < k.kw2);
            QVERIFY(label->geometry().bottom() < k.Panel23->StringGrid1->y());
        }
        k.Panel23->RadioButton6->setChecked(true);
        click(k.Panel16->Button24);
        click(k.Panel23->Button27);
        QVERIFY(!k.Panel23->isVisible());
        QCOMPARE(k.size(), QSize(608, 115));
        QCOMPARE(k.pos(), before);
        QVERIFY(driver.texts.isEmpty());
    }

    void enlargeFromBarPanelMovesAndReturns() {
        auto p = start();
        Tkoutei& k = p->koutei;
        click(k.Button20);
        click(k.Image1);
        k.move(100, 400);           // where the enlarged window fits the test screen's width
        click(k.Panel15->Button5);  // select mode, last list
        QCOMPARE(k.size(), QSize(704, 394));
        // The same shift as in enlargedPlace: 48 to the left, half the difference of 704 and 608,
        // and 127 up.
        QCOMPARE(k.pos(), QPoint(100 - 48, 400 - 127));
        QVERIFY(k.Panel23->RadioButton5->isChecked() && k.Panel23->Panel26->isVisible());
        click(k.Panel23->Button27);
        // The way back uses the saved position and does not undo the shift, which would go wrong
        // wherever the enlarged window had been stopped at an edge.
        QCOMPARE(k.pos(), QPoint(100, 400));
        // Near the top the enlarged window stops at 0.
        k.move(300, 50);
        click(k.Panel15->Button5);
        // 50 - 127 = -77 is cut to 0.
        QCOMPARE(k.y(), 0);
    }

    // A window is moved the least that puts it inside the screen's available area; one
    // larger than the area keeps its top-left corner in sight.
    void insideArea_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("placed");
        // The second area leaves out a strip of 27 pixels at the top; its lower edge, 27 + 741 =
        // 768, is that of the screen.
        const QRect screen(0, 0, 1366, 768), belowPanel(0, 27, 1366, 741);
        QTest::newRow("inside stays") << QRect(100, 100, 704, 394) << screen << QPoint(100, 100);
        // The right edge would lie at 1604, so x becomes 1366 - 704 = 662 and y is left alone.
        QTest::newRow("off the right") << QRect(900, 100, 704, 394) << screen << QPoint(662, 100);
        // Both directions are corrected independently: 1366 - 704 = 662 and 768 - 394 = 374.
        QTest::newRow("off the bottom right")
            << QRect(900, 600, 704, 394) << screen << QPoint(662, 374);
        QTest::newRow("above a top panel")
            << QRect(10, 5, 300, 200) << belowPanel << QPoint(10, 27);
        QTest::newRow("off the left") << QRect(-48, 300, 300, 200) << screen << QPoint(0, 300);
        // Lining up the right and lower edges would give -134 and -132. The left and top limits
        // win, so the title bar stays within reach.
        QTest::newRow("larger than the area")
            << QRect(300, 300, 1500, 900) << screen << QPoint(0, 0);
        // The area does not begin at 0: its right edge is 1366 + 1280 = 2646, and 2646 - 300 =
        // 2346.
        QTest::newRow("a second screen to the right")
            << QRect(3000, 100, 300, 200) << QRect(1366, 0, 1280, 1024) << QPoint(2346, 100);
    }
    void insideArea() {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, placed);
        const QRect r = ui::insideArea(frame, area);
        QCOMPARE(r.topLeft(), placed);
        // A window is only moved, never shrunk, even when it cannot fit.
        QCOMPARE(r.size(), frame.size());
    }

    // The windows show messages in Japanese only: the English glosses the command line
    // shows go, paths, file suffixes and Japanese groups stay.
    void japaneseOnly_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // The space before the bracket goes with the gloss, so no trailing blank is left.
        QTest::newRow("a gloss") << "開始日「x」は日付ではありません (not a date)"
                                 << "開始日「x」は日付ではありません";
        // Nested groups are judged one by one: the inner one has no Japanese and goes, the outer
        // one has some and stays with its closing bracket.
        QTest::newRow("a gloss inside a Japanese group")
            << "XML が壊れています (使えない文字 U+001B (offset 398))"
            << "XML が壊れています (使えない文字 U+001B)";
        // Neither group contains Japanese, yet both carry information: one begins with a dot, the
        // other with a slash and has a space inside.
        QTest::newRow("a suffix and a path stay")
            << "古い形式 (.xls) のファイル (/tmp/a b.xlsx) です"
            << "古い形式 (.xls) のファイル (/tmp/a b.xlsx) です";
        QTest::newRow("two lines")
            << "描けませんでした。\n行「x」は使えません (row out of the sheet)"
            << "描けませんでした。\n行「x」は使えません";
        QTest::newRow("no parentheses") << "保存しました"
                                        << "保存しました";
        // Brackets that do not pair up must come through unchanged, without running past the end
        // of the text.
        QTest::newRow("a lone bracket") << "a) b ("
                                        << "a) b (";
    }
    void japaneseOnly() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ui::japaneseOnly(message), shown);
    }

    // Tab walks the input panel as it reads: the left block row by row, then the buttons,
    // then the two day-off boxes from the top.
    void inputPanelTabOrder() {
        auto p = start();
        Tkoutei& k = p->koutei;
        QStringList order;
        for (QWidget* w = k.nextInFocusChain(); w != &k; w = w->nextInFocusChain())
            // The combo box's own line edit is the combo box's part, not a field of its own.
            if (w->parentWidget() == k.Panel4 && (w->focusPolicy() & Qt::TabFocus))
                order << w->objectName();
        QCOMPARE(order.join(' '),
                 QString("Edit84 Edit85 Edit1 Edit55 CheckBox59 Edit214 ComboBox96 "
                         "Button1 Button21 CheckBoxSaturdays CheckBoxHolidays"));
    }

    // With the main window moved to the bottom right, the windows it opens (the enlarged
    // editor, the calendar, the calculator, the colour picker) lie wholly on the screen.
    void windowsStayOnScreen() {
        auto p = start();
        Tkoutei& k = p->koutei;
        const QRect area = ui::availableArea(&k);
        // Leaves only the top-left part of the window on the screen, so any window placed relative
        // to it would hang over the right and lower edges unless corrected.
        k.move(area.right() - 200, area.bottom() - 60);
        k.enlargeWithSavedPosition();
        QVERIFY2(area.contains(k.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(k.x())
                                                                  .arg(k.y())
                                                                  .arg(k.width())
                                                                  .arg(k.height())));
        k.returnToNormalSize();
        k.move(area.right() - 100, area.bottom() - 40);
        for (QDialog* d :
             std::initializer_list<QDialog*>{&p->karender1, &p->dentakukun, &p->colo}) {
            // Opened with show(), which returns at once, so no driver is needed to close it;
            // hiding each one keeps it from affecting the next.
            d->show();
            QVERIFY2(area.contains(d->frameGeometry()), qPrintable(d->objectName()));
            d->hide();
        }
    }

    void resizeRule_data() {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("got");
        // At the normal height the width is held at 608, whatever was asked for.
        QTest::newRow("wider at normal height") << QSize(700, 115) << QSize(608, 115);
        // At this height the width is raised to that of the enlarged window while the height is
        // left as asked.
        QTest::newRow("369 high") << QSize(650, 369) << QSize(704, 369);
        QTest::newRow("other sizes stay") << QSize(650, 200) << QSize(650, 200);
    }
    void resizeRule() {
        QFETCH(QSize, asked);
        QFETCH(QSize, got);
        auto p = start();
        p->koutei.resize(asked);
        // Read straight after resize() without running the event loop, so the rule has to act
        // during the call itself.
        QCOMPARE(p->koutei.size(), got);
    }

    void settingsSurviveRestart() {
        {
            auto p = start();
            Tkoutei& k = p->koutei;
            // A comma and double quotes are the characters that would split or end a cell in a
            // comma-separated row, so this text tests the quoting both ways.
            worklists::setCellText(k.Panel23->StringGrid3, 2, 1,
                                   QStringLiteral("幹線, \"A\" 工事"));
            // Only the number of rows changes; the added rows are empty and must still be counted
            // in the file.
            k.Panel23->StringGrid4->setRowCount(5);
            k.Panel16->Edit10->setText(QStringLiteral("弱電"));
            k.Panel23->RadioButton8->setChecked(true);
            k.Panel16->RadioButton11->setChecked(true);
            k.Panel16->RadioButton16->setChecked(true);
            // Called directly because the editor is hidden in this state and click() would refuse
            // the button. It makes the second list the last one used, which the checks at the end
            // rely on.
            k.Panel23->Button29Click();
            QVERIFY(k.close());
        }
        ModalDriver driver;
        auto p = start();
        Tkoutei& k = p->koutei;
        QVERIFY(driver.texts.isEmpty());
        QCOMPARE(worklists::cellText(k.Panel23->StringGrid3, 2, 1), QString("幹線, \"A\" 工事"));
        // A cell that was never filled comes back as one space, not as an empty text.
        QCOMPARE(worklists::cellText(k.Panel23->StringGrid3, 0, 0), QString(" "));
        QCOMPARE(k.Panel23->StringGrid4->rowCount(), 5);
        QCOMPARE(k.Panel23->Button30->text(), QString("弱電"));
        QVERIFY(k.Panel23->RadioButton8->isChecked() && k.Panel16->RadioButton11->isChecked() &&
                k.Panel16->RadioButton16->isChecked());
        // The bar panel shows the label height in force, and a click there sets it.
        QVERIFY(k.Panel15->RadioButton14->isChecked());
        QCOMPARE(k.Panel15->barRequest().height, bars::LabelHeight::Bottom);
        // The panel is hidden here, so click() cannot be used. The point near the left edge hits
        // the button's indicator; the centre of a wide radio button may lie outside the part that
        // reacts.
        QTest::mouseClick(k.Panel15->RadioButton12, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(k.Panel16->RadioButton9->isChecked());
        QCOMPARE(k.Panel15->barRequest().height, bars::LabelHeight::Top);
        // Now the other way round: the two panels must follow each other, whichever of them was
        // clicked.
        k.Panel16->RadioButton10->click();
        QVERIFY(k.Panel15->RadioButton13->isChecked());
        // The last list: list 2 shown, its tab disabled.
        QCOMPARE(k.Panel15->Button5->property("tag").toInt(), 1);
        QVERIFY(!k.Panel23->StringGrid1->isVisibleTo(k.Panel23) &&
                k.Panel23->StringGrid3->isVisibleTo(k.Panel23));
        QVERIFY(!k.Panel23->Button29->isEnabled() && k.Panel23->Button4->isEnabled());
    }

    void closeWithUnwritableSettingsAsks() {
        auto p = start();
        Tkoutei& k = p->koutei;
        // Folders where the file should go, beside the program and in the user's folder.
        QVERIFY(QDir().mkdir(dir.filePath("str.ssi")));
        // Both places have to be blocked: with only the first one taken, the save could still
        // succeed in the user's folder.
        QVERIFY(QDir().mkpath(dir.filePath("user/str.ssi")));
        {
            // Answering No must cancel the closing. The block ends this driver before the one that
            // answers Yes is made, so the two never act at the same time.
            ModalDriver keep(QMessageBox::No);
            QVERIFY(!k.close());
            QCOMPARE(keep.texts.size(), 1);
            QVERIFY(keep.texts[0].contains("str.ssi"));
            QVERIFY(k.isVisible());
        }
        ModalDriver leave(QMessageBox::Yes);
        QVERIFY(k.close());
        // init() could not clear this one, because QFile::remove leaves folders alone, and every
        // later test would then fail to save.
        QDir(dir.filePath("str.ssi")).removeRecursively();
        QDir(dir.filePath("user")).removeRecursively();
    }

    void dateFieldsThroughCalendar() {
        auto p = start();
        Tkoutei& k = p->koutei;
        click(k.Button20);
        ModalDriver driver;
        bool mainHidden = false;
        // Stands in for the user: it runs while the calendar is open and puts the chosen day into
        // the label from which the main window takes the answer.
        driver.onDialog = [&](QDialog* d) {
            mainHidden = !k.isVisible();
            static_cast<calendar::Tkarender1*>(d)->Label1->setText(QStringLiteral("2021/08/31"));
        };
        click(k.Edit85);
        QCOMPARE(driver.texts, QStringList{"カレンダー"});
        // The main window hides while the calendar is up, and has to come back afterwards.
        QVERIFY(mainHidden && k.isVisible());
        QCOMPARE(k.Edit85->text(), QString("2021/08/31"));
        QCOMPARE(k.ComboBox96->currentText(), QString("4"));  // 238 days: 4 blocks
        // Set to a value other than the proposed 4, so that a proposal made by the next field
        // would show.
        k.ComboBox96->setCurrentText(QStringLiteral("1"));
        click(k.Edit214);
        QCOMPARE(k.Edit214->text(), QString("2021/08/31"));
        QCOMPARE(k.ComboBox96->currentText(),
                 QString("1"));  // the first day shown proposes nothing
    }

    // Both pairs always show one choice, the same mode, and the file stores what is shown.
    void modePairsAgree() {
        // The comparison with != holds only when exactly one button of a pair is checked. A
        // failure leaves just this lambda, so the step's name in the message tells which call it
        // came from.
        const auto agree = [this](Tkoutei& k, bool columnMode, const char* when) {
            const bool one =
                k.Panel16->RadioButton1->isChecked() != k.Panel16->RadioButton2->isChecked();
            const bool three =
                k.Panel15->RadioButton3->isChecked() != k.Panel15->RadioButton4->isChecked();
            QVERIFY2(one && three, when);
            QVERIFY2(k.Panel16->RadioButton2->isChecked() == columnMode, when);
            QVERIFY2(k.Panel15->RadioButton4->isChecked() == columnMode, when);
            QVERIFY2(k.Panel15->Edit5->isVisibleTo(k.Panel15) == columnMode, when);
            // Saves what is on the screen now, so that the file read on the next line belongs to
            // this step and not to an earlier one.
            k.Button25Click();
            const auto read = app::readSettingsFile(dir.filePath("str.ssi"));
            QVERIFY2(read.read.settings.drawingMode == (columnMode ? 1 : 0), when);
            QVERIFY2(read.read.settings.barMode == (columnMode ? 1 : 0), when);
        };
        {
            auto p = start();
            Tkoutei& k = p->koutei;
            agree(k, false, "after start-up");
            click(k.Button20);
            click(k.Image1);
            QTest::mouseClick(k.Panel15->RadioButton4, Qt::LeftButton);
            agree(k, true, "column mode by the bar panel");
            QTest::mouseClick(k.Panel15->RadioButton3, Qt::LeftButton);
            agree(k, false, "date mode by the bar panel");
            click(k.Panel15->Button9);
            QTest::mouseClick(k.Panel16->RadioButton2, Qt::LeftButton);
            agree(k, true, "column mode by the settings panel");
            QVERIFY(k.close());
        }
        {
            auto p = start();
            // This window has had no clicks yet, so the mode can only have come from the file.
            agree(p->koutei, true, "column mode after a restart");
            click(p->koutei.Button8);
            QTest::mouseClick(p->koutei.Panel16->RadioButton1, Qt::LeftButton);
            agree(p->koutei, false, "date mode by the settings panel");
            QVERIFY(p->koutei.close());
        }
        auto p = start();
        agree(p->koutei, false, "date mode after a restart");
        click(p->koutei.Button20);
        agree(p->koutei, false, "after a new chart was asked for");
        QCOMPARE(QApplication::focusWidget(), p->koutei.CheckBox59);
    }

    void qtSpeaksJapanese() {
        // Asked first, while no translation is in place: for a language other than Japanese the
        // call reports false.
        QVERIFY(!app::installQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
        QVERIFY(app::installQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan)));
        // Built after the translation is installed, since the button texts are looked up when the
        // buttons are made. The box is never shown, so it needs no driver.
        QMessageBox box(QMessageBox::Question, "Tarvelo", "?",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("キャンセル"));
        // Only the first two characters are compared, because the translated text may be followed
        // by a shortcut key in brackets.
        QCOMPARE(box.button(QMessageBox::Yes)->text().left(2), QString("はい"));
    }

    // A file read with an error is kept as str.ssi.bak before the first save rewrites it
    // from the little that was read; later saves leave the copy alone.
    void unreadableSettingsKeptBeforeRewrite_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray row = ",,,\r\n";
        const QByteArray list = "1\r\n" + row;
        // A complete set of the lines that follow the three lists, so that in the first three rows
        // the bad count is the only thing wrong.
        const QByteArray options = "0\r\n0\r\n0\r\n0\r\nA\r\nB\r\nC\r\n0\r\n\r\n0\r\n0\r\n";
        // "2x" begins with a digit, so a reader that stopped at the first wrong character would
        // accept it as 2. The error is placed in each list in turn, with more or less read
        // correctly before it.
        QTest::newRow("list 1 count") << "2x\r\n" + row + list + list + options;
        QTest::newRow("list 2 count") << list + "2x\r\n" + row + list + options;
        QTest::newRow("list 3 count") << list + list + "2x\r\n" + row + options;
        // All three lists are sound and the file stops after two options: a late error has to lead
        // to a copy just as an early one does.
        QTest::newRow("ends among the options") << list + list + list + "0\r\n0\r\n";
    }
    void unreadableSettingsKeptBeforeRewrite() {
        QFETCH(QByteArray, bytes);
        const QString path = dir.filePath("str.ssi");
        const QString bak = path + ".bak";
        // An older copy is already there, to see that it is replaced and does not block the new
        // one.
        writeFile(bak, "older copy");
        writeFile(path, bytes);
        ModalDriver driver;
        auto p = start();
        QTRY_COMPARE(driver.texts.size(), 1);
        // The message has to name the copy, or the user would not know where the original contents
        // went.
        QVERIFY2(driver.texts[0].contains(bak), qPrintable(driver.texts[0]));
        QVERIFY(p->koutei.close());
        const auto read = [](const QString& f) {
            QFile file(f);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QCOMPARE(read(bak), bytes);
        QVERIFY(read(path) != bytes);
        // This start reads the rewritten file, which is sound. Its save must not copy again, or
        // the good file would take the place of the only record of the original.
        auto again = start();
        QVERIFY(again->koutei.close());
        QCOMPARE(read(bak), bytes);
        // init() does not remove the copy, so it is done here.
        QFile::remove(bak);
    }
};

// Makes the QApplication that widgets need and runs the private slots in the order of their
// declaration, in one process.
QTEST_MAIN(TestKoutei)
#include "tst_koutei.moc"
