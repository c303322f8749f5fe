// "エクセルファイルを開く", "更新" and the sheet list on the main window: a cancelled dialog
// starts nothing, an opened chart fills the list and sets its division count, the list
// follows sheets added and renamed, and stale or empty clicks do nothing.
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

#include "app/koutei.h"
#include "automation/builtin/builtin_engine.h"
#include "calendar/karender1.h"
#include "chart/chart_generator.h"
#include "engine/workbook.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
#include "support/modal_driver.h"

using app::Tkoutei;

namespace {
std::shared_ptr<engine::Application>& lastInstance() {
    static std::shared_ptr<engine::Application> app;
    return app;
}

QStringList listed(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
}  // namespace

class TestOpenWorkbook : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Tkoutei> koutei;
    QString chartPath;

    // Presses "エクセルファイルを開く" and picks `path` in the dialog (cancels when empty).
    void openThroughDialog(const QString& path, ModalDriver& driver) {
        driver.onDialog = [path](QDialog* d) {
            if (path.isEmpty()) {
                d->reject();
                return;
            }
            chooseFile(d, path);
        };
        QTest::mouseClick(koutei->Button19, Qt::LeftButton);
    }

    automation::CreationListener listening_;

private slots:
    void initTestCase() {
        sheetview::installWorkbookWindows();
        listening_ =
            automation::onBuiltinApplicationCreated([](const auto& app) { lastInstance() = app; });
        chart::ChartInputs in;
        in.start = in.firstDay = "2026/4/1";
        in.divisions = "7";
        chart::ChartRefs refs;
        chart::generateChart(in, refs, {});
        chartPath = dir.filePath("seven.xlsx");
        refs.WorkBook.SaveAs(chartPath.toStdString());
    }

    void init() {
        lastInstance().reset();
        koutei = std::make_unique<Tkoutei>(dir.path());
        koutei->show();
    }
    void cleanup() { koutei.reset(); }

    void cancelStartsNothing() {
        ModalDriver driver;
        openThroughDialog(QString(), driver);
        QVERIFY(!lastInstance());
        QVERIFY(koutei->Panel3->isVisible());
        QCOMPARE(koutei->youto, 0);
        QVERIFY(koutei->WorkBook.empty());
        QCOMPARE(driver.texts, QStringList({"エクセルファイルを開く"}));  // the dialog only
    }

    void opensAChartInItsWindow() {
        koutei->ComboBox96->setCurrentText("1");
        ModalDriver driver;
        openThroughDialog(chartPath, driver);
        QVERIFY2(driver.texts.size() == 1, qPrintable(driver.texts.join("|")));  // the dialog only
        QCOMPARE(koutei->FileName, chartPath);
        QVERIFY(lastInstance() && lastInstance()->visible());
        QCOMPARE(listed(koutei->Panel15->ListBox1),
                 QStringList({"全体工程表", "Sheet2", "Sheet1"}));
        QCOMPARE(QString::fromStdString(koutei->WorkSheet.Name), QString("全体工程表"));
        QCOMPARE(koutei->youto, 1);
        QVERIFY(!koutei->Panel3->isVisible());
        for (QWidget* w :
             std::initializer_list<QWidget*>{koutei->Panel15->ListBox1, koutei->Panel15,
                                             koutei->Panel15->Panel22, koutei->Panel15->Button22})
            QVERIFY(w->isVisible());
        QVERIFY(koutei->Panel15->RadioButton4->isChecked());
        QCOMPARE(koutei->ComboBox96->currentText(), QString("7"));
        QCOMPARE(koutei->bn, 7);
        auto* window = sheetview::windowFor(automation::builtinModel(koutei->WorkBook).get());
        QVERIFY(window && window->isVisible());
    }

    // The bars go to the sheet the user sees: a list click brings the sheet's tab forward,
    // a tab brought forward becomes the list's choice and the bars' sheet.
    void listAndTabInStep() {
        koutei->openWorkbook(chartPath);
        auto* window = sheetview::windowFor(automation::builtinModel(koutei->WorkBook).get());
        QVERIFY(window);
        koutei->Panel15->ListBox1->setCurrentRow(1);
        koutei->ListBox1Click();
        QCOMPARE(window->tabs()->currentIndex(), 1);
        window->tabs()->setCurrentIndex(2);
        QCOMPARE(koutei->Panel15->ListBox1->currentRow(), 2);
        QCOMPARE(QString::fromStdString(koutei->WorkSheet.Name), QString("Sheet1"));
        window->tabs()->setCurrentIndex(0);
        QCOMPARE(QString::fromStdString(koutei->WorkSheet.Name), QString("全体工程表"));
    }

    // When the bars' workbook window closes, the bars follow the window in front; with
    // none left, the list empties, 書込 says why and nothing advances.
    void targetWindowClosed() {
        {
            ModalDriver discard(QMessageBox::Discard);  // earlier tests' windows go
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<sheetview::WorkbookWindow*>(w)) window->close();
        }
        engine::Workbook plain("plain", 2);
        const QString plainPath = dir.filePath("plain.xlsx");
        plain.saveAs(plainPath.toStdString());
        koutei->openWorkbook(chartPath);
        auto* chartWindow = sheetview::windowFor(automation::builtinModel(koutei->WorkBook).get());
        koutei->openWorkbook(plainPath);
        auto* plainWindow = sheetview::windowFor(automation::builtinModel(koutei->WorkBook).get());
        QVERIFY(chartWindow && plainWindow && chartWindow != plainWindow);
        QVERIFY(plainWindow->close());
        QCOMPARE(automation::builtinModel(koutei->WorkBook), chartWindow->workbook());
        QCOMPARE(listed(koutei->Panel15->ListBox1),
                 QStringList({"全体工程表", "Sheet2", "Sheet1"}));
        QCOMPARE(QString::fromStdString(koutei->WorkSheet.Name), QString("全体工程表"));
        ModalDriver driver(QMessageBox::Discard);
        koutei->Panel15->Edit4->setText("幹線");
        QTest::mouseClick(koutei->Panel15->Button23, Qt::LeftButton);  // column mode, C on row 7
        QVERIFY2(driver.texts.isEmpty(), qPrintable(driver.texts.join("|")));
        QCOMPARE(chartWindow->workbook()->sheet(1)->shapes().size(), std::size_t(1));

        QVERIFY(chartWindow->close());  // asked about the bar: 保存しない
        QCOMPARE(driver.texts.size(), 1);
        QVERIFY(koutei->WorkBook.empty());
        QCOMPARE(koutei->Panel15->ListBox1->count(), 0);
        const QString column = koutei->Panel15->Edit5->text();
        QTest::mouseClick(koutei->Panel15->Button23, Qt::LeftButton);
        QCOMPARE(driver.texts.size(), 2);
        QVERIFY2(driver.texts[1].contains("描く先のブックがありません"),
                 qPrintable(driver.texts[1]));
        QCOMPARE(koutei->Panel15->Edit5->text(), column);              // not advanced
        QTest::mouseClick(koutei->Panel15->Button22, Qt::LeftButton);  // 更新 lists nothing
        QCOMPARE(koutei->Panel15->ListBox1->count(), 0);
        QCOMPARE(driver.texts.size(), 2);
    }

    // A date field left empty opens the calendar on the first day of the chart opened.
    void calendarStartsOnTheChartsFirstDay() {
        koutei->openWorkbook(chartPath);
        koutei->Panel15->Edit2->clear();
        QDate shown;
        QTimer::singleShot(50, koutei.get(), [&] {
            auto* calendar = qobject_cast<calendar::Tkarender1*>(QApplication::activeModalWidget());
            QVERIFY(calendar);
            shown = calendar->Calendar1->selectedDate();
            calendar->reject();
        });
        koutei->Edit2Click();
        QCOMPARE(shown, QDate(2026, 4, 1));
        QCOMPARE(koutei->Panel15->Edit2->text(), QString("2026/4/1"));
    }

    void oneSheetWorkbook() {
        engine::Workbook one("one", 1);
        one.renameSheet(*one.sheet(1), "唯一");
        const QString path = dir.filePath("one.xlsx");
        one.saveAs(path.toStdString());
        ModalDriver driver;
        openThroughDialog(path, driver);
        QCOMPARE(listed(koutei->Panel15->ListBox1), QStringList({"唯一"}));
        QCOMPARE(QString::fromStdString(koutei->WorkSheet.Name), QString("唯一"));
    }

    void refreshAndStaleClicks() {
        ModalDriver driver;
        openThroughDialog(chartPath, driver);
        auto book = automation::builtinModel(koutei->WorkBook);
        QVERIFY(book);  // the open went through
        // The user adds a sheet and retitles another in the workbook window.
        book->activate(*book->sheet(2));
        auto added = book->addSheetBeforeActive();
        book->renameSheet(*book->sheet("Sheet1"), "予備");
        // A click on the entry of the retitled sheet: no message, no current sheet.
        koutei->Panel15->ListBox1->setCurrentRow(2);
        koutei->ListBox1Click();
        QVERIFY(koutei->WorkSheet.empty());

        QTest::mouseClick(koutei->Panel15->Button22, Qt::LeftButton);
        QCOMPARE(
            listed(koutei->Panel15->ListBox1),
            QStringList({"全体工程表", QString::fromStdString(added->name()), "Sheet2", "予備"}));
        QCOMPARE(koutei->Panel15->ListBox1->currentRow(), -1);
        QCOMPARE(QString::fromStdString(koutei->WorkSheet.Name), QString("全体工程表"));

        // Nothing chosen (a click on the empty area): nothing changes.
        koutei->ListBox1Click();
        QCOMPARE(QString::fromStdString(koutei->WorkSheet.Name), QString("全体工程表"));
        // A valid entry: that sheet is current and shown.
        koutei->Panel15->ListBox1->setCurrentRow(3);
        koutei->ListBox1Click();
        QCOMPARE(QString::fromStdString(koutei->WorkSheet.Name), QString("予備"));
        QCOMPARE(book->activeSheet(), 4);
        QCOMPARE(driver.texts.size(), 1);  // the open dialog, and no message
    }

    // ファイル > 開く in a workbook window opens as the main window's button does.
    void windowsOpenThroughTheMainWindow() {
        const QString copy = dir.filePath("copy.xlsx");
        QVERIFY(QFile::copy(chartPath, copy));
        sheetview::setFileOpener([this](const QString& path) { koutei->openWorkbook(path); });
        sheetview::openFile(copy);
        sheetview::setFileOpener(nullptr);
        QCOMPARE(koutei->youto, 1);
        QCOMPARE(koutei->FileName, copy);
        QCOMPARE(koutei->ComboBox96->currentText(), QString("7"));
        QVERIFY(koutei->Panel15->ListBox1->isVisible());
    }

    void unreadableFileNamesFileAndReason() {
        const QString path = dir.filePath("notes.xlsx");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plain text, not a workbook");
        f.close();
        ModalDriver driver;
        openThroughDialog(path, driver);
        QCOMPARE(driver.texts.size(), 2);
        QVERIFY2(driver.texts[1].startsWith("「notes.xlsx」を開けません"),
                 qPrintable(driver.texts[1]));
        // The state reached stays: the instance started and visible, the panels not switched.
        QVERIFY(lastInstance() && lastInstance()->visible());
        QVERIFY(koutei->Panel3->isVisible());
        QCOMPARE(koutei->youto, 0);
    }
};

QTEST_MAIN(TestOpenWorkbook)
#include "tst_open_workbook.moc"
