// "エクセル変換" on the main window: a successful run hands over to the bar panel, and
// every failure path empties the references, shows the one message and leaves the
// progress bar and the half-built workbook as they were.
#include <QTemporaryDir>
#include <QtTest>

#include "app/closed_days_dialog.h"
#include "app/koutei.h"
#include "automation/builtin/builtin_engine.h"
#include "calendar/karender1.h"
#include "core/clock.h"
#include "engine/workbook.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
#include "support/modal_driver.h"
#include "support/proxy_engine.h"
#include "support/screenshots.h"

using app::Tkoutei;

namespace {
// The last application instance the built-in engine made, held here so that the test
// can look at it after the window has let go of it.
std::shared_ptr<engine::Application>& lastInstance() {
    static std::shared_ptr<engine::Application> app;
    return app;
}
}  // namespace

class TestChartButton : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Tkoutei> koutei;

    Tkoutei& inputState() {
        koutei = std::make_unique<Tkoutei>(dir.path());
        koutei->show();
        QTest::mouseClick(koutei->Button20, Qt::LeftButton);
        return *koutei;
    }

    automation::CreationListener listening_;

private slots:
    void initTestCase() {
        core::setTodayForTesting(core::CivilDate{2021, 1, 5});
        sheetview::installWorkbookWindows();
        listening_ =
            automation::onBuiltinApplicationCreated([](const auto& app) { lastInstance() = app; });
    }
    void cleanup() { koutei.reset(); }

    void success() {
        Tkoutei& k = inputState();
        ModalDriver driver;
        QTest::mouseClick(k.Button1, Qt::LeftButton);
        QVERIFY(driver.texts.isEmpty());
        QVERIFY(!k.Excel.empty() && !k.WorkBook.empty() && !k.WorkSheet.empty());
        QVERIFY(bool(k.Excel.Visible));
        // The chart shows in its own window, which outlives the main window's references.
        sheetview::WorkbookWindow* window =
            sheetview::windowFor(automation::builtinModel(k.WorkBook).get());
        QVERIFY(window && window->isVisible());
        QVERIFY(window->isWindowModified());
        QCOMPARE(QString::fromStdString(k.WorkSheet.Name), QString("全体工程表"));
        QCOMPARE(k.bn, 1);
        QVERIFY(k.Panel15->isVisible() && !k.ProgressBar1->isVisible());
        QCOMPARE(k.ProgressBar1->value(), 0);
        // Both dates on the first day shown, in the form the date steps write.
        QCOMPARE(k.Panel15->Edit2->text(), QString("2021/01/05"));
        QCOMPARE(k.Panel15->Edit3->text(), QString("2021/01/05"));
        shot(k, "after-generation");
        k.close();
        QVERIFY(window->isVisible());
        window->workbook()->saveAs(dir.filePath("kept.xlsx").toStdString());
        window->close();
    }

    // The option reaches the chart: 昭和の日 filled, the day before it not.
    void holidayOption() {
        Tkoutei& k = inputState();
        k.Edit214->setText(QStringLiteral("2026/4/1"));
        k.CheckBoxHolidays->setChecked(true);
        QTest::mouseClick(k.Button1, Qt::LeftButton);
        const auto sheet = automation::builtinModel(k.WorkSheet);
        const int showa = 3 + 28;  // 2026/4/29 in the column after 28 days
        QCOMPARE(sheet->displayText(4, showa), std::string("29"));
        QCOMPARE(sheet->styleAt(30, showa).fillColor, std::int16_t(19));
        QCOMPARE(sheet->styleAt(30, showa - 1).fillColor, std::int16_t(0));
    }

    // 土曜も着色 and a closed day typed into the settings panel's list reach the chart: the
    // Saturday pale blue, the closed day as a holiday; a wrong line keeps the list open.
    void daysOffOptions() {
        Tkoutei& k = inputState();
        k.Edit214->setText(QStringLiteral("2026/4/1"));
        k.CheckBoxSaturdays->setChecked(true);
        ModalDriver driver;
        bool refused = false;
        driver.onDialog = [&](QDialog* d) {
            auto* list = qobject_cast<app::ClosedDaysDialog*>(d);
            if (!list) return;
            list->Memo1->setPlainText("4/31 x");
            list->accept();
            refused = list->isVisible() && list->Label1->isVisible();
            list->Memo1->setPlainText("2026/4/8 近隣行事");
            list->accept();
        };
        k.editClosedDays();
        QVERIFY(refused);
        QTest::mouseClick(k.Button1, Qt::LeftButton);
        const auto sheet = automation::builtinModel(k.WorkSheet);
        const int first = 3;  // 2026/4/1, a Wednesday
        QCOMPARE(sheet->styleAt(30, first + 3).fillColor, std::int16_t(24));  // 4/4 Saturday
        QCOMPARE(sheet->styleAt(30, first + 4).fillColor, std::int16_t(19));  // 4/5 Sunday
        QCOMPARE(sheet->styleAt(30, first + 7).fillColor, std::int16_t(19));  // 4/8 closed
        QCOMPARE(sheet->styleAt(5, first + 7).fontColor, std::int16_t(3));
        QCOMPARE(sheet->styleAt(30, first + 6).fillColor, std::int16_t(0));
    }

    void secondRunReplacesTheReferences() {
        Tkoutei& k = inputState();
        QTest::mouseClick(k.Button1, Qt::LeftButton);
        auto first = automation::builtinModel(k.WorkBook);
        QTest::mouseClick(k.Button20, Qt::LeftButton);
        QTest::mouseClick(k.Button1, Qt::LeftButton);
        QVERIFY(automation::builtinModel(k.WorkBook) != first);
        QCOMPARE(first->sheet(1)->name(), std::string("全体工程表"));  // the first chart stays
    }

    void failures_data() {
        QTest::addColumn<QString>("divisions");
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<bool>("refuseCreation");
        QTest::addColumn<QString>("refuseMember");
        QTest::addColumn<bool>("progressShown");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("firstSheet");  // "" when no instance should exist
        QTest::addColumn<QString>("reason");      // shown under the message
        QTest::newRow("engine refuses creation") << "1"
                                                 << "2021/1/5" << true << "" << false << 0 << ""
                                                 << "オートメーション オブジェクトを作成できません";
        QTest::newRow("count out of range") << "8"
                                            << "2021/1/5" << false << "" << false << 0 << ""
                                            << "1 から 7";
        QTest::newRow("first day before 1900/03/01")
            << "1"
            << "1800/1/1" << false << "" << false << 0 << ""
            << "1800/01/01 ～ 1800/03/07";
        QTest::newRow("count not a number") << "x"
                                            << "2021/1/5" << false << "" << false << 0 << "Sheet3"
                                            << "「x」";
        QTest::newRow("placeholder first day")
            << "2"
            << "****/**/**" << false << "" << true << 5 << "全体工程表"
            << "****/**/**";
        QTest::newRow("refused call in a block pass")
            << "3"
            << "2021/1/5" << false << "NumberFormatLocal" << true << 6 << "全体工程表"
            << "NumberFormatLocal";
    }
    void failures() {
        QFETCH(QString, divisions);
        QFETCH(QString, firstDay);
        QFETCH(bool, refuseCreation);
        QFETCH(QString, refuseMember);
        QFETCH(bool, progressShown);
        QFETCH(int, progress);
        QFETCH(QString, firstSheet);
        QFETCH(QString, reason);
        Tkoutei& k = inputState();
        k.ComboBox96->setCurrentText(divisions);
        k.Edit214->setText(firstDay);
        automation::FaultPlan plan;
        plan.refuseCreation = refuseCreation;
        plan.refuseMember = refuseMember.toStdString();
        automation::ScopedEngine use(
            automation::faultInjectingEngine(automation::builtinEngine(), plan));
        lastInstance().reset();

        ModalDriver driver;
        QTest::mouseClick(k.Button1, Qt::LeftButton);
        QCOMPARE(driver.texts,
                 QStringList{
                     "エラーがありましたので中止しました、情報を確認してからやり直してください。"});
        // The box shows the fixed text alone; the reason waits behind 詳細.
        QCOMPARE(driver.details, QStringList{QString()});
        QCOMPARE(driver.detailed.size(), 1);
        QVERIFY2(driver.detailed[0].contains(reason), qPrintable(driver.detailed[0]));
        QVERIFY(k.Excel.empty() && k.WorkBook.empty() && k.WorkSheet.empty());
        QCOMPARE(k.ProgressBar1->isVisible(), progressShown);
        if (progressShown) QCOMPARE(k.ProgressBar1->value(), progress);
        QVERIFY(!k.Panel15->isVisible());
        QVERIFY(k.Panel15->Edit2->text().isEmpty());

        auto instance = lastInstance();
        QCOMPARE(bool(instance), !firstSheet.isEmpty());
        if (!instance) return;
        QVERIFY(!instance->visible());  // the half-built workbook stays, invisible
        auto book = instance->workbooks().at(0);
        QCOMPARE(book->sheetCount(), 3);
        QCOMPARE(QString::fromStdString(book->sheet(1)->name()), firstSheet);
    }
};

QTEST_MAIN(TestChartButton)
#include "tst_chart_button.moc"
