// The bar panel's controls: rows by the arrows and the calculator, dates, thickness and
// its preview line, arrowheads, line and fill style, the colour choice with the window
// leaving its place on top, the label box, what each hands to "書込", and the panel alone.
#include <QColorDialog>
#include <QTemporaryDir>
#include <QtTest>

#include "app/koutei.h"
#include "app/settings_file.h"
#include "automation/builtin/builtin_engine.h"
#include "bars/bar_panel.h"
#include "calculator/dentakukun.h"
#include "colours/colo.h"
#include "engine/workbook.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
#include "support/modal_driver.h"
#include "support/screenshots.h"
#include "ui/dialogs.h"

using app::Tkoutei;

// Drives the bar panel by clicking its real buttons and reading back captions, geometry, colours
// and barRequest(), the bundle of choices a bar is drawn from. Before each test or data row, init
// builds a fresh main window with its calculator and fill colour picker, then opens the panel
// directly; cleanup takes them down again. Modal dialogs are answered by a ModalDriver, which must
// exist before the click that opens one, and whose texts list tells the test what appeared. One
// test goes on to generate a chart and check the drawn bars in the workbook model. The standsAlone
// test leaves the main window aside and watches the panel's signals instead.
class TestBarPanel : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared before the two side windows: members are destroyed in reverse order, so the parent
    // goes last even without cleanup. The side windows have two owners, their unique_ptr and their
    // Qt parent, and would be deleted twice if the parent went first.
    std::unique_ptr<Tkoutei> koutei;
    std::unique_ptr<calculator::Tdentakukun> calc;
    std::unique_ptr<colours::Tcolo> colo;

private slots:
    void init() {
        // The folder belongs to the fixture, not to one test, so a file saved there is still
        // present when the next window starts.
        koutei = std::make_unique<Tkoutei>(dir.path());
        calc = std::make_unique<calculator::Tdentakukun>(koutei.get());
        colo = std::make_unique<colours::Tcolo>(koutei.get());
        // The window makes its side windows itself on first use when none are set. Handing these
        // in lets a test recognise a dialog by comparing it with calc or colo.
        koutei->dentakukun = calc.get();
        koutei->colo = colo.get();
        koutei->show();
        QTest::mouseClick(koutei->Button20, Qt::LeftButton);
        // Shown without generating a chart, so WorkSheet is still unset in the tests that do not
        // fill it themselves. The panel and its parents must be on screen, or the isVisible checks
        // below would be false.
        koutei->Panel15->show();
    }
    void cleanup() {
        // The side windows first: the main window is their parent.
        calc.reset();
        colo.reset();
        koutei.reset();
    }

    // Rows run from 6 to 52 for the arrows. Moving the start carries the end to the same row,
    // while moving the end leaves the start alone.
    void rowArrows_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newEnd");
        // The start goes from 9 to 8 and the end drops from 12 to 8 with it, rather than keeping
        // the bar's height of four rows.
        QTest::newRow("start up, the end follows") << "Button3" << 9 << 12 << 8 << 8;
        // The start cannot go above 6, but the end is still pulled up from 9 to 6.
        QTest::newRow("start up at row 6") << "Button3" << 6 << 9 << 6 << 6;
        QTest::newRow("start down at row 52") << "Button7" << 52 << 52 << 52 << 52;
        QTest::newRow("start down") << "Button7" << 7 << 7 << 8 << 8;
        QTest::newRow("end up at row 6") << "Button6" << 6 << 6 << 6 << 6;
        QTest::newRow("end down") << "Button18" << 7 << 9 << 7 << 10;
        QTest::newRow("end down at row 52") << "Button18" << 7 << 52 << 7 << 52;
    }

    void rowArrows() {
        QFETCH(QString, button);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, newStart);
        QFETCH(int, newEnd);
        koutei->Panel15->Button10->setText(QString::number(start));
        koutei->Panel15->Button11->setText(QString::number(end));
        // Looked up by object name because QTest runs the _data function before init, when there
        // is no window yet whose buttons the table could point to.
        QTest::mouseClick(koutei->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(koutei->Panel15->Button10->text(), QString::number(newStart));
        QCOMPARE(koutei->Panel15->Button11->text(), QString::number(newEnd));
    }

    // A caption that does not read as a row is reported and left as it was, neither reset nor
    // clamped to the nearest limit.
    void rowArrowOnACaptionThatIsNoRow() {
        koutei->Panel15->Button10->setText("x");
        ModalDriver driver;
        QTest::mouseClick(koutei->Panel15->Button3, Qt::LeftButton);
        QCOMPARE(driver.texts.size(), 1);
        QVERIFY(driver.texts[0].contains("開始行「x」"));
        QCOMPARE(koutei->Panel15->Button10->text(), QString("x"));
    }

    // Each case begins with start 9 and end 10, so a refused answer must leave exactly those two
    // captions. The first column picks which of the two buttons opens the calculator.
    void rowsThroughTheCalculator_data() {
        QTest::addColumn<bool>("startRow");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("plainSheet");  // the bar goes to a sheet that is no chart
        // The arrows stop at 52, but a typed row may lie beyond it. The end follows the start here
        // too, from 10 to 60.
        QTest::newRow("60 below the chart is taken") << true << "60"
                                                     << "60"
                                                     << "60" << false << false;
        // Rows above 6 are raised to 6 instead of refused, and the end takes the corrected value,
        // not the typed 3.
        QTest::newRow("3 becomes 6") << true << "3"
                                     << "6"
                                     << "6" << false << false;
        QTest::newRow("end row 12") << false << "12"
                                    << "9"
                                    << "12" << false << false;
        // On a plain sheet the lower limit of 6 no longer applies, so 4 passes unchanged.
        QTest::newRow("off a chart, 4 stays 4") << true << "4"
                                                << "4"
                                                << "4" << false << true;
        // An end above the start is taken as typed: 9 and 1 are neither swapped nor brought
        // together.
        QTest::newRow("off a chart, end row 1") << false << "1"
                                                << "9"
                                                << "1" << false << true;
        // Empty, blank, fractional, negative, non-numeric and zero answers are all refused with a
        // message. None is rounded or clamped, so 7.5 does not become 7 and 0 does not become 6.
        for (const char* bad : {"", " ", "7.5", "-3", "E", "0"}) {
            QTest::addRow("start «%s» refused", bad) << true << bad << "9"
                                                     << "10" << true << false;
            QTest::addRow("end «%s» refused", bad) << false << bad << "9"
                                                   << "10" << true << false;
        }
    }

    void rowsThroughTheCalculator() {
        QFETCH(bool, startRow);
        QFETCH(QString, result);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, message);
        QFETCH(bool, plainSheet);
        // With no sheet assigned, as in the other rows, the chart's limit is in force. Lifting it
        // takes a real sheet that is not a chart, here the first one of a new workbook.
        if (plainSheet) {
            koutei->WorkBook = automation::CreateObject("Excel.Application").Workbooks().Add();
            koutei->WorkSheet = koutei->WorkBook.Worksheets(1);
        }
        koutei->Panel15->Button10->setText("9");
        koutei->Panel15->Button11->setText("10");
        ModalDriver driver;
        bool mainHidden = false;
        driver.onDialog = [&](QDialog* d) {
            // The handler can also be given the message box that follows a refused answer, and
            // only the calculator must get a result typed in.
            if (d != calc.get()) return;
            // Sampled while the calculator is open, since the main window is back by the time the
            // click returns. The flag starts false, so the check below also fails if the
            // calculator never opened.
            mainHidden = !koutei->isVisible();
            // The panel takes its answer from this label's text, so setting it stands for pressing
            // the keys.
            calc->Label1->setText(result);
            d->accept();
        };
        QTest::mouseClick(startRow ? koutei->Panel15->Button10 : koutei->Panel15->Button11,
                          Qt::LeftButton);
        QVERIFY(mainHidden);
        QVERIFY(koutei->isVisible());
        QCOMPARE(koutei->Panel15->Button10->text(), start);
        QCOMPARE(koutei->Panel15->Button11->text(), end);
        // The calculator itself adds one entry to texts, which is why a refusal counts two and its
        // message is at index 1.
        QCOMPARE(driver.texts.size(), message ? 2 : 1);  // the calculator, then the message
        if (message)
            QVERIFY2(driver.texts[1].contains("1 以上の整数"), qPrintable(driver.texts[1]));
    }

    void thicknessAndItsPreview() {
        // Indexed by click, not by thickness: the first entries belong to thickness 2 and the last
        // to thickness 1. Top plus half the height, rounded down, is 63 each time (62 + 1, 61 + 2,
        // 63 + 0), so the preview grows around a fixed middle. Thicknesses 4 and 5 look the same.
        const int tops[] = {62, 62, 61, 61, 63}, heights[] = {2, 3, 5, 5, 1};
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(koutei->Panel15->Button12, Qt::LeftButton);
            // The caption starts at 1 and wraps after 5: i = 0 gives 2, i = 3 gives 5, and i = 4
            // gives 5 % 5 + 1 = 1.
            QCOMPARE(koutei->Panel15->Button12->text(), QString::number((i + 1) % 5 + 1));
            QCOMPARE(koutei->Panel15->Panel6->y(), tops[i]);
            QCOMPARE(koutei->Panel15->Panel6->height(), heights[i]);
        }
        QCOMPARE(koutei->Panel15->barRequest().thickness, 1);
    }

    // Each end has six pictures in one place, of which the chosen one shows; its index is the
    // arrowhead number minus one. Clicking it moves on to the next number, and 6 wraps to 1.
    void arrowheadsAndStyles() {
        const auto colourOf = [](QFrame* f) { return f->palette().color(QPalette::Window); };
        QFrame* guide = koutei->Panel15->Panel10;
        QCOMPARE(colourOf(guide), QColor(0x80, 0x80, 0x80));  // a grey guide line at start-up
        QCOMPARE(koutei->Panel15->sy1, 6);
        QTest::mouseClick(koutei->Panel15->startArrowheads[5], Qt::LeftButton);
        QCOMPARE(koutei->Panel15->sy1, 1);
        QVERIFY(koutei->Panel15->startArrowheads[0]->isVisible() &&
                !koutei->Panel15->startArrowheads[5]->isVisible());
        QTest::mouseClick(koutei->Panel15->endArrowheads[5], Qt::LeftButton);
        // The second click must go to index 0, because the first one took the end from 6 to 1 and
        // so changed which picture is showing. This click makes it 2.
        QTest::mouseClick(koutei->Panel15->endArrowheads[0], Qt::LeftButton);
        QCOMPARE(koutei->Panel15->sy2, 2);
        QCOMPARE(koutei->Panel15->barRequest().startHead, 1);
        QCOMPARE(koutei->Panel15->barRequest().endHead, 2);
        // Fill style and back: the arrowheads chosen before, the line red again.
        koutei->Panel16->RadioButton16->click();
        QVERIFY(!koutei->Panel15->startArrowheads[0]->isVisible() &&
                !koutei->Panel15->Panel6->isVisible());
        // The fill colour index a new panel starts with; nothing has been picked yet.
        QCOMPARE(koutei->Panel15->co, 20);
        QCOMPARE(koutei->Panel15->barRequest().style, bars::BarStyle::Fill);
        QCOMPARE(colourOf(guide), QColor(204, 255, 255));
        koutei->Panel16->RadioButton15->click();
        QVERIFY(koutei->Panel15->startArrowheads[0]->isVisible() &&
                koutei->Panel15->endArrowheads[1]->isVisible());
        // Red sits in the low byte, so this value is full red, where the usual RRGGBB reading
        // would make it blue.
        QCOMPARE(koutei->Panel15->barRequest().lineRgb, std::uint32_t(0x0000FF));
        QCOMPARE(colourOf(guide), QColor(Qt::red));  // through the line style's choice alone
    }

    void colourChoice() {
        // The flag has to be on before the click, so that the test can see it dropped for the
        // dialog and then restored.
        ui::keepOnTop(koutei.get());
        ModalDriver driver;
        bool onTopMeanwhile = true;
        driver.onDialog = [&](QDialog* d) {
            // Starts true and is overwritten for each dialog, so the check after the first click
            // fails if no dialog opened.
            onTopMeanwhile = koutei->windowFlags() & Qt::WindowStaysOnTopHint;
            // One handler serves both clicks: the line style opens Qt's colour dialog, the fill
            // style the program's own picker with numbered colours.
            if (auto* colours = qobject_cast<QColorDialog*>(d)) {
                colours->setCurrentColor(QColor(0, 0, 255));
                d->accept();
            } else if (d == colo.get()) {
                // The picker's answer is this label's text, read as a colour index: "6" becomes co
                // 6.
                colo->Label2->setText("6");
                d->accept();
            }
        };
        QTest::mouseClick(koutei->Panel15->Button37, Qt::LeftButton);
        QVERIFY(!onTopMeanwhile);
        QVERIFY(koutei->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(koutei->Panel15->barRequest().lineRgb,
                 std::uint32_t(0xFF0000));  // blue, red in the low byte
        koutei->Panel16->RadioButton16->click();
        QTest::mouseClick(koutei->Panel15->Button37, Qt::LeftButton);
        QCOMPARE(koutei->Panel15->co, 6);
        QCOMPARE(koutei->Panel15->barRequest().fillIndex, 6);
    }

    // The picker closed without a choice keeps the fill's colour; a line colour chosen
    // shows on the swatch over 線色 and in the arrowhead pictures, not only on the preview.
    void colourKeptAndShown() {
        ModalDriver driver;
        driver.onDialog = [&](QDialog* d) {
            if (auto* colours = qobject_cast<QColorDialog*>(d)) {
                colours->setCurrentColor(QColor(0, 128, 0));
                d->accept();
            } else if (d == colo.get()) {
                d->reject();  // closed from its title bar
            }
        };
        QTest::mouseClick(koutei->Panel15->Button37, Qt::LeftButton);
        const QColor green(0, 128, 0);
        for (QFrame* f : {koutei->Panel15->Panel6, koutei->Panel15->Panel29})
            QCOMPARE(f->palette().color(QPalette::Window), green);
        QCOMPARE(koutei->Panel15->Panel10->palette().color(QPalette::Window),
                 QColor(0x80, 0x80, 0x80));  // the guide line is no colour swatch
        // Arrowhead 6 is the one in force at the start, so its picture is at index 5.
        const QImage head = koutei->Panel15->endArrowheads[5]->pixmap().toImage();
        QCOMPARE(head.pixelColor(20, 8), green);  // the line through the picture
        koutei->Panel16->RadioButton16->click();
        // Taken before the picker opens, so that the same 20 afterwards shows the rejected dialog
        // changed nothing.
        QCOMPARE(koutei->Panel15->co, 20);
        QTest::mouseClick(koutei->Panel15->Button37, Qt::LeftButton);
        QCOMPARE(koutei->Panel15->co, 20);
        QCOMPARE(koutei->Panel15->barRequest().fillIndex, 20);
    }

    void labelBox() {
        koutei->Panel15->Edit4->setText("配線工事");
        QTest::mouseDClick(koutei->Panel15->Edit4, Qt::LeftButton);
        QCOMPARE(koutei->Panel15->Edit4->text(), QString());
        // Centre comes last on purpose: the check after the loop expects the box at the place that
        // choice gives it, x = 139, before Left moves it to 112.
        const std::pair<QPushButton*, bars::LabelSide> sides[] = {
            {koutei->Panel15->Button34, bars::LabelSide::Left},
            {koutei->Panel15->Button36, bars::LabelSide::Right},
            {koutei->Panel15->Button35, bars::LabelSide::Centre}};
        for (const auto& [button, side] : sides) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(koutei->Panel15->barRequest().side, side);
        }
        QCOMPARE(koutei->Panel15->Edit4->x(), 139);
        QTest::mouseClick(koutei->Panel15->Button34, Qt::LeftButton);
        QCOMPARE(koutei->Panel15->Edit4->x(), 112);
        // The label height has a radio button on this panel and a twin on the settings panel;
        // choosing one must check the other.
        koutei->Panel15->RadioButton13->click();
        QVERIFY(koutei->Panel16->RadioButton10->isChecked());
        QCOMPARE(koutei->Panel15->barRequest().height, bars::LabelHeight::Centre);
    }

    // The start date is valid and the end date is not. The message names the end field and quotes
    // its text, and neither field changes, so the pair is never left half stepped.
    void dateStepOnAFieldThatIsNoDate() {
        koutei->Panel15->Edit2->setText("2021/4/5");
        koutei->Panel15->Edit3->setText("4月9日");
        ModalDriver driver;
        QTest::mouseClick(koutei->Panel15->Button17, Qt::LeftButton);
        QCOMPARE(driver.texts.size(), 1);
        QVERIFY2(driver.texts[0].contains("終了日「4月9日」"), qPrintable(driver.texts[0]));
        QCOMPARE(koutei->Panel15->Edit2->text(), QString("2021/4/5"));
        QCOMPARE(koutei->Panel15->Edit3->text(), QString("4月9日"));
    }

    // A sitting as a user has it: a chart, then bars of each style set up with the panel's
    // own controls; what "書込" draws is what the panel showed.
    void aFewBarsOfEachStyle() {
        // Has to come before the chart is generated, or there would be no window for windowFor to
        // find at the end.
        sheetview::installWorkbookWindows();
        koutei->Edit214->setText("2021/4/1");
        koutei->ComboBox96->setCurrentText("3");
        QTest::mouseClick(koutei->Button21, Qt::LeftButton);  // back to the input panel
        QTest::mouseClick(koutei->Button20, Qt::LeftButton);
        // Entered again after the second click on Button20, so the chart's first day and block
        // count do not depend on what that click leaves in the fields.
        koutei->Edit214->setText("2021/4/1");
        koutei->ComboBox96->setCurrentText("3");
        QTest::mouseClick(koutei->Button1, Qt::LeftButton);
        auto sheet = automation::builtinModel(koutei->WorkSheet);
        // Created only now, so texts collects messages from the bar steps alone.
        ModalDriver driver;
        // A thick line with a triangle at the start.
        koutei->Panel15->Edit2->setText("2021/4/5");
        koutei->Panel15->Edit3->setText("2021/4/20");
        koutei->Panel15->Edit4->setText("幹線工事");
        QTest::mouseClick(koutei->Panel15->Button12, Qt::LeftButton);
        QTest::mouseClick(koutei->Panel15->Button12, Qt::LeftButton);
        // The start arrowhead goes 6, 1, 2: the first pass clicks index 5, the second (5 + 1) % 6
        // = 0, the picture the first click brought up.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(
                koutei->Panel15->startArrowheads[static_cast<std::size_t>((5 + i) % 6)],
                Qt::LeftButton);
        QTest::mouseClick(koutei->Panel15->Button2, Qt::LeftButton);
        // The next bar below, from the day after, across into block 2.
        QTest::mouseClick(koutei->Panel15->Button7, Qt::LeftButton);
        // Only the end date is set. The start date is the one the panel moved on to after writing
        // the bar before.
        koutei->Panel15->Edit3->setText("2021/6/20");
        koutei->Panel15->Edit4->setText("配線工事");
        QTest::mouseClick(koutei->Panel15->Button36, Qt::LeftButton);
        QTest::mouseClick(koutei->Panel15->Button2, Qt::LeftButton);
        // A fill, two rows high, labelled at the bottom.
        koutei->Panel16->RadioButton16->click();
        QTest::mouseClick(koutei->Panel15->Button7, Qt::LeftButton);
        QTest::mouseClick(koutei->Panel15->Button18, Qt::LeftButton);
        koutei->Panel15->Edit2->setText("2021/4/12");
        koutei->Panel15->Edit3->setText("2021/4/25");
        koutei->Panel15->Edit4->setText("盤取付");
        koutei->Panel15->RadioButton14->click();
        QTest::mouseClick(koutei->Panel15->Button2, Qt::LeftButton);
        // A message at any step would mean a bar was refused, so the texts are printed before the
        // drawing is examined.
        QVERIFY2(driver.texts.isEmpty(), qPrintable(driver.texts.join("|")));

        QCOMPARE(sheet->shapes().size(), std::size_t(3));
        // Two clicks took the thickness from 1 to 3. The end arrowhead below is still the initial
        // 6, because only the start was changed.
        QCOMPARE(sheet->shapes()[0].weight, 3.0);
        QCOMPARE(sheet->shapes()[0].beginArrowhead, 2);
        QCOMPARE(sheet->shapes()[0].endArrowhead, 6);
        QCOMPARE(QString::fromStdString(sheet->displayText(8, 45)), QString("配線工事"));
        // Column 3 holds the first day, 4/1, so 4/12 is eleven further at 14. Button7 brought the
        // start to row 9 and Button18 lowered the end alone to 10, so both rows carry the fill.
        QCOMPARE(sheet->styleAt(9, 14).fillColor, std::int16_t(20));
        QCOMPARE(sheet->styleAt(10, 14).fillColor, std::int16_t(20));
        auto* window = sheetview::windowFor(automation::builtinModel(koutei->WorkBook).get());
        QVERIFY(window);
        shot(*koutei, "bar-panel");
        shot(*window, "bars-in-the-window");
        // The PDF is written only when this variable names a folder.
        if (!qEnvironmentVariable("TARVELO_SHOTS").isEmpty())
            window->exportPdf(qEnvironmentVariable("TARVELO_SHOTS") + "/bars.pdf");
        window->workbook()->saveAs(dir.filePath("bars.xlsx").toStdString());
        // The workbook's window outlives the main window, so cleanup would not close it.
        window->close();
    }

    // Without the main window, the panel keeps its part of str.ssi and asks for what lies
    // outside it with its signals, never a dialog of its own in the fill style.
    void standsAlone() {
        QWidget window;
        // Owned by the window through the Qt parent, and therefore never deleted here.
        auto* panel = new bars::BarPanel(&window);
        app::StoredSettings stored;
        stored.barMode = 1;
        stored.lastList = 2;
        panel->applySettings(stored);
        QVERIFY(panel->columnMode());
        // Asked relative to the panel, because isVisible would be false for both buttons while the
        // window is not yet shown. Column mode swaps one write button for the other.
        QVERIFY(panel->Button23->isVisibleTo(panel) && !panel->Button2->isVisibleTo(panel));
        app::StoredSettings back;
        panel->storeSettings(back);
        QCOMPARE(back.barMode, std::optional<int>(1));
        QCOMPARE(back.lastList, std::optional<int>(2));

        // The spies are attached after applySettings, so index 0 in each is the first signal
        // caused by a click below.
        QSignalSpy lists(panel, &bars::BarPanel::itemListWanted);
        QSignalSpy heights(panel, &bars::BarPanel::labelHeightChosen);
        QSignalSpy modes(panel, &bars::BarPanel::drawingModeChosen);
        QSignalSpy writes(panel, &bars::BarPanel::writeClicked);
        QSignalSpy fills(panel, &bars::BarPanel::fillColourWanted);
        QSignalSpy pickers(panel, &bars::BarPanel::columnPickerWanted);
        window.show();
        panel->show();
        QTest::mouseClick(panel->Button5, Qt::LeftButton);
        // The 2 is the lastList loaded above. Without a signal, value(0) would give an empty list
        // and this would read 0.
        QCOMPARE(lists.value(0).value(0).toInt(), 2);
        panel->RadioButton13->click();
        QCOMPARE(heights.value(0).value(0).toInt(), 1);
        QCOMPARE(panel->barRequest().height, bars::LabelHeight::Centre);
        QTest::mouseClick(panel->Button23, Qt::LeftButton);
        QCOMPARE(writes.value(0).value(0).toBool(), true);
        QTest::mouseClick(panel->Edit6, Qt::LeftButton);
        // The click on Edit6 only emits a request; this call plays the owner's part and hands back
        // the chosen column. The start column keeps its initial 3.
        panel->columnPicked(8);  // H as the end column
        QCOMPARE(pickers.count(), 1);
        QCOMPARE(panel->barRequest().startColumn, 3);
        QCOMPARE(panel->barRequest().endColumn, 8);
        QCOMPARE(panel->Label18->text(), QString("I"));
        panel->RadioButton3->click();
        QCOMPARE(modes.value(0).value(0).toBool(), false);
        QVERIFY(panel->Button2->isVisibleTo(panel));

        // Called directly because the radio button for the fill style is on the settings panel,
        // which does not exist here.
        panel->RadioButton16Click();
        QCOMPARE(panel->barRequest().style, bars::BarStyle::Fill);
        QTest::mouseClick(panel->Button37, Qt::LeftButton);
        QCOMPARE(fills.count(), 1);
        // The fill colour was asked for by signal alone; a dialog opened by the panel itself would
        // be the active modal widget now.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The settings button brings back the start panel together with the settings panel, so both
    // have to be visible.
    void settingsButton() {
        QTest::mouseClick(koutei->Panel15->Button9, Qt::LeftButton);
        QVERIFY(koutei->Panel3->isVisible());
        QVERIFY(koutei->Panel16->isVisible());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBarPanel)
#include "tst_bar_panel.moc"
