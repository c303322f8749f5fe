// The date picker: era date texts and holiday names, holidays in red, picking by mouse and arrow
// key, the month steps, "今日", "閉じる", clicks that pick nothing new, and a caller field
// receiving the text.
#include <QTableView>
#include <QtTest>

#include "app/koutei.h"
#include "calendar/era_date.h"
#include "calendar/karender1.h"
#include "core/clock.h"
#include "engine/number_format.h"
#include "support/modal_driver.h"
#include "support/screenshots.h"

using calendar::Tkarender1;
using core::CivilDate;

// Makes CivilDate known to Qt's meta-type system, which carries the values of test data columns.
// The macro specialises a Qt template, so it has to stand at global scope.
Q_DECLARE_METATYPE(CivilDate)

namespace {
// QCalendarWidget has no accessor for its inner table, so the table is found by type among the
// widget's children.
QTableView* grid(Tkarender1& k) { return k.Calendar1->findChild<QTableView*>(); }

// The cell showing `day` of the shown month (or, with `other`, a neighbouring month's cell).
QPoint cellCentre(Tkarender1& k, int day, bool other = false) {
    QTableView* v = grid(k);
    // Row 0 holds the weekday names, so the search starts at row 1. A number can show twice on a
    // page and is told apart by position: the month's own days reach at most 14 in rows 1 and 2,
    // and are 22 or later from row 5 on. With May 2020 shown, the 30 in row 1 is April's and the
    // 30 in row 5 is May's.
    for (int r = 1; r < v->model()->rowCount(); ++r)
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            const QModelIndex i = v->model()->index(r, c);
            const int d = i.data().toInt();
            const bool outside = (r <= 2 && d > 20) || (r >= 5 && d < 15);
            if (d == day && outside == other) return v->visualRect(i).center();
        }
    // No such cell gives a null point, which QTest::mouseClick would take as the centre of the
    // widget.
    return {};
}
}  // namespace

// Tests of the dialog alone get a fresh one from open(). The last three go through a Tkoutei
// window instead, where a click on a date field runs the calendar modally, so their steps inside
// the calendar are queued on a timer beforehand.
class TestKarender1 : public QObject {
    Q_OBJECT

    std::unique_ptr<Tkarender1> open(CivilDate selected) {
        auto k = std::make_unique<Tkarender1>();
        // Selected before the window is shown, because showing fills the era date and the day name
        // from the selection.
        k->Calendar1->setSelectedDate(QDate(selected.year, selected.month, selected.day));
        k->show();
        if (!QTest::qWaitForWindowExposed(k.get())) return nullptr;
        return k;
    }

private slots:
    // 3 May 2020 is both a Sunday and a holiday. Later expectations rest on this day, so a test
    // that moves it has to put it back.
    void initTestCase() { core::setTodayForTesting(CivilDate{2020, 5, 3}); }

    void eraText_data() {
        QTest::addColumn<CivilDate>("date");
        QTest::addColumn<QString>("text");
        // An era's first calendar year counts as year 1, written 元: 2019 is 2019 - 1988 = 31 in
        // Heisei, 2020 is 2020 - 2018 = 2 in Reiwa, 1989 is 1989 - 1925 = 64 in Showa. The era
        // goes by the day, not the year, so 2019 and 1989 both appear under two eras.
        QTest::newRow("last Heisei month") << CivilDate{2019, 4, 30} << "平成31年4月30日";
        QTest::newRow("first Reiwa day") << CivilDate{2019, 5, 1} << "令和元年5月1日";
        QTest::newRow("Heisei in January 2019") << CivilDate{2019, 1, 1} << "平成31年1月1日";
        QTest::newRow("Reiwa 2") << CivilDate{2020, 12, 25} << "令和2年12月25日";
        QTest::newRow("Heisei 12") << CivilDate{2000, 1, 9} << "平成12年1月9日";
        QTest::newRow("1990") << CivilDate{1990, 1, 1} << "平成2年1月1日";
        QTest::newRow("last Showa day") << CivilDate{1989, 1, 7} << "昭和64年1月7日";
        QTest::newRow("first Heisei day") << CivilDate{1989, 1, 8} << "平成元年1月8日";
        QTest::newRow("Showa 60") << CivilDate{1985, 6, 15} << "昭和60年6月15日";
    }
    void eraText() {
        QFETCH(CivilDate, date);
        QFETCH(QString, text);
        // The era name passed in shows up from 1 May 2019 on; the Heisei and Showa rows prove that
        // earlier dates keep their own.
        QCOMPARE(calendar::eraDateText(date, QStringLiteral("令和")), text);
    }

    // The number formats' era table gives the eras the calendar's Japanese calendar gives,
    // on both sides of each era's first day.
    void erasAgreeWithTheFormats_data() {
        QTest::addColumn<CivilDate>("date");
        QTest::newRow("Taisho's first day") << CivilDate{1912, 7, 30};
        QTest::newRow("Meiji's last day") << CivilDate{1912, 7, 29};
        QTest::newRow("Showa's first day") << CivilDate{1926, 12, 25};
        QTest::newRow("Taisho's last day") << CivilDate{1926, 12, 24};
        QTest::newRow("Heisei's first day") << CivilDate{1989, 1, 8};
        QTest::newRow("Showa's last day") << CivilDate{1989, 1, 7};
    }
    void erasAgreeWithTheFormats() {
        QFETCH(CivilDate, date);
        const double serial = static_cast<double>(core::sheetSerial(date));
        // In this format ggg gives the era name and e the era year, and the gannen tag writes year
        // 1 as 元. Without the tag, the first days of Taisho, Showa and Heisei would differ from
        // the calendar's text.
        const std::string shown =
            engine::formatNumber(serial, "[$-ja-JP-x-gannen]ggge\"年\"m\"月\"d\"日\"");
        QCOMPARE(QString::fromStdString(shown),
                 calendar::eraDateText(date, QStringLiteral("令和")));
    }

    // The name beside the era date: the holiday of the day shown.
    void dayName_data() {
        QTest::addColumn<CivilDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("文化の日") << CivilDate{2021, 11, 3} << "文化の日";
        QTest::newRow("first Reiwa day") << CivilDate{2019, 5, 1} << "天皇の即位の日";
        // 3 May 2026 is a Sunday, and its substitute passes over the 4th and 5th, themselves
        // holidays, to land on the 6th.
        QTest::newRow("振替休日") << CivilDate{2026, 5, 6} << "振替休日";
        // 22 September 2026 lies between two holidays, the 21st and the 23rd, which makes it one
        // too.
        QTest::newRow("国民の休日") << CivilDate{2026, 9, 22} << "国民の休日";
        QTest::newRow("a working day") << CivilDate{2020, 12, 25} << "";
        QTest::newRow("a Sunday") << CivilDate{2021, 11, 7} << "";
    }
    void dayName() {
        QFETCH(CivilDate, date);
        QFETCH(QString, text);
        QCOMPARE(calendar::dayNameText(date), text);
    }

    // Holidays are red on the page shown; a page turned away leaves none of its colours
    // behind. The neighbouring months' days are blank.
    void holidaysInRed() {
        auto k = open({2020, 5, 3});
        // Asks for the format set on the date itself, so the red Qt gives weekends by weekday does
        // not count here.
        const auto red = [&](QDate d) {
            return k->Calendar1->dateTextFormat(d).foreground().color() == QColor(Qt::red);
        };
        for (int day : {3, 4, 5, 6})
            QVERIFY2(red(QDate(2020, 5, day)), qPrintable(QString::number(day)));
        const QModelIndex april30 = grid(*k)->model()->index(1, 3);  // Thursday 30 April
        QCOMPARE(april30.data().toInt(), 30);
        // A neighbouring month's day keeps its number in the model and is hidden by a fully
        // transparent text colour; 1 May, in the next cell, has to stay opaque.
        QCOMPARE(april30.data(Qt::ForegroundRole).value<QBrush>().color().alpha(), 0);
        const QModelIndex may1 = grid(*k)->model()->index(1, 4);
        QCOMPARE(may1.data(Qt::ForegroundRole).value<QBrush>().color().alpha(), 255);
        QVERIFY(!red(QDate(2020, 5, 7)) && !red(QDate(2020, 5, 10)));  // Sundays by the weekday
        shot(*k, "calendar-holidays");
        QTest::mouseClick(k->Button67, Qt::LeftButton);  // June 2020: no holiday
        QVERIFY(!red(QDate(2020, 5, 6)));
        QTest::mouseClick(k->Button67, Qt::LeftButton);
        QVERIFY(red(QDate(2020, 7, 23)) && red(QDate(2020, 7, 24)));  // the Olympic moves
        QCOMPARE(k->Label80->text(), QString("令和2年7月3日"));
        QCOMPARE(k->dayName->text(), QString());
    }

    // The site's closed days are red as holidays and named beside the era date after them.
    void closedDaysShown() {
        auto k = open({2020, 5, 3});
        // Set while the dialog is already showing, so the call has to refresh the labels and the
        // colours. 7 May is an ordinary Thursday, red because of the closure, and 8 May is the
        // first day outside it.
        k->setClosedDays(core::parseClosedDays("5/1-5/7 連休\n"));
        QCOMPARE(k->Label80->text(), QString("令和2年5月3日"));
        QCOMPARE(k->dayName->text(), QString("憲法記念日　連休"));
        QVERIFY(k->Calendar1->dateTextFormat(QDate(2020, 5, 7)).foreground().color() ==
                QColor(Qt::red));
        QVERIFY(k->Calendar1->dateTextFormat(QDate(2020, 5, 8)).foreground().color() !=
                QColor(Qt::red));
    }

    void showingShowsTheSelectedDay() {
        auto k = open({2020, 5, 3});
        QCOMPARE(k->Label80->text(), QString("令和2年5月3日"));
        QCOMPARE(k->dayName->text(), QString("憲法記念日"));
        QCOMPARE(k->Label1->text(), QString("2020/5/3"));
        QCOMPARE(k->pickFlag(), 1);
        QCOMPARE(k->Calendar1->firstDayOfWeek(), Qt::Monday);
        shot(*k, "calendar");
    }

    void pickByMouse() {
        auto k = open({2020, 5, 3});
        QTest::mouseClick(grid(*k)->viewport(), Qt::LeftButton, {}, cellCentre(*k, 15));
        QVERIFY(!k->isVisible());
        QCOMPARE(k->result(), int(QDialog::Accepted));
        // A pick is written with two-digit month and day, while the text before a pick is unpadded
        // (2020/5/3). The padding thus shows that a pick took place.
        QCOMPARE(k->Label1->text(), QString("2020/05/15"));
        QCOMPARE(k->Label80->text(), QString("令和2年5月15日"));
    }

    void pickByArrowKey() {
        // 31 May 2020 is a Sunday in the last column, so the right arrow has to cross both the row
        // and the month.
        auto k = open({2020, 5, 31});
        grid(*k)->setFocus();
        QTest::keyClick(grid(*k), Qt::Key_Right);
        QVERIFY(!k->isVisible());
        QCOMPARE(k->Label1->text(), QString("2020/06/01"));
    }

    void emptyCellPicksTheSelectedDay() {
        auto k = open({2020, 5, 3});
        const QPoint other = cellCentre(*k, 30, true);  // 30 April, shown before May
        QVERIFY(!other.isNull());
        QTest::mouseClick(grid(*k)->viewport(), Qt::LeftButton, {}, other);
        QVERIFY(!k->isVisible());
        // The selection has not moved, but the zero padding shows that the click was taken as a
        // pick of the selected day.
        QCOMPARE(k->Label1->text(), QString("2020/05/03"));
    }

    void headerClickDoesNothing() {
        auto k = open({2020, 5, 3});
        const QRect header = grid(*k)->visualRect(grid(*k)->model()->index(0, 2));
        QTest::mouseClick(grid(*k)->viewport(), Qt::LeftButton, {}, header.center());
        QVERIFY(k->isVisible());
        QCOMPARE(k->Label1->text(), QString("2020/5/3"));
        QCOMPARE(k->Calendar1->selectedDate(), QDate(2020, 5, 3));
    }

    void closeRightAfterOpening() {
        auto k = open({2020, 5, 3});
        QTest::mouseClick(k->Button78, Qt::LeftButton);
        QVERIFY(!k->isVisible());
        QCOMPARE(k->Label1->text(), QString("2020/5/3"));
        // Closing puts the era label back to its blank form, spaces included, and leaves Label1
        // alone.
        QCOMPARE(k->Label80->text(), QString("        年    月     日"));
        QCOMPARE(k->dayName->text(), QString());
    }

    void monthSteps_data() {
        QTest::addColumn<CivilDate>("from");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("to");
        // A day the target month lacks becomes that month's last day: 31 January goes to 29
        // February in 2020 and to 28 February in 2021.
        QTest::newRow("31 Jan, leap year") << CivilDate{2020, 1, 31} << 1 << QDate(2020, 2, 29);
        QTest::newRow("31 Jan, common year") << CivilDate{2021, 1, 31} << 1 << QDate(2021, 2, 28);
        QTest::newRow("back over the year") << CivilDate{2021, 1, 15} << -1 << QDate(2020, 12, 15);
    }
    void monthSteps() {
        QFETCH(CivilDate, from);
        QFETCH(int, months);
        QFETCH(QDate, to);
        auto k = open(from);
        const QString label1 = k->Label1->text();
        // The sign picks the button and there is a single click, so the rows can hold just 1 or
        // -1.
        QTest::mouseClick(months > 0 ? k->Button67 : k->Button66, Qt::LeftButton);
        QVERIFY(k->isVisible());
        QCOMPARE(k->Calendar1->selectedDate(), to);
        QCOMPARE(k->Label1->text(), label1);  // not changed by a month step
        QCOMPARE(k->pickFlag(), 1);
    }

    void todayButton() {
        auto k = open({2019, 1, 1});
        QTest::mouseClick(k->Button65, Qt::LeftButton);
        QVERIFY(k->isVisible());
        QCOMPARE(k->Calendar1->selectedDate(), QDate(2020, 5, 3));
        QCOMPARE(k->Label80->text(), QString("令和2年5月3日"));
        QCOMPARE(k->dayName->text(), QString("憲法記念日"));
        QCOMPARE(k->Label1->text(), QString("2020/5/3"));
    }

    void callerFieldReceivesThePick() {
        QTemporaryDir dir;
        app::Tkoutei koutei(dir.path());
        // Declared after koutei and therefore destroyed before it, while the window it was given
        // still exists.
        Tkarender1 karender1(&koutei);
        koutei.karender1 = &karender1;
        koutei.show();
        QVERIFY(QTest::qWaitForWindowExposed(&koutei));
        QTest::mouseClick(koutei.Button20, Qt::LeftButton);
        // Queued before the field is clicked, because that click does not return until the
        // calendar closes; the timer fires inside the calendar's own event loop.
        QTimer::singleShot(50, &karender1, [&] {
            QTest::mouseClick(grid(karender1)->viewport(), Qt::LeftButton, {},
                              cellCentre(karender1, 20));
        });
        QTest::mouseClick(koutei.Edit84, Qt::LeftButton);
        QCOMPARE(koutei.Edit84->text(), QString("2020/05/20"));
        QVERIFY(koutei.isVisible());
    }

    // Opened from a field that holds a date, the calendar starts on that date (not today
    // or the last pick); closed, the field keeps it.
    void startsOnTheFieldsDate() {
        QTemporaryDir dir;
        app::Tkoutei koutei(dir.path());
        Tkarender1 karender1(&koutei);
        koutei.karender1 = &karender1;
        koutei.show();
        QTest::mouseClick(koutei.Button20, Qt::LeftButton);
        koutei.Edit85->setText("2031/11/7");
        // Stays an invalid date if the timer never runs, which the comparison below would catch.
        QDate shown;
        QTimer::singleShot(50, &karender1, [&] {
            shown = karender1.Calendar1->selectedDate();
            QTest::mouseClick(karender1.Button78, Qt::LeftButton);  // 閉じる
        });
        QTest::mouseClick(koutei.Edit85, Qt::LeftButton);
        QCOMPARE(shown, QDate(2031, 11, 7));
        QCOMPARE(koutei.Edit85->text(), QString("2031/11/7"));
    }

    // Built on first use after midnight, the calendar still opens on the day the program
    // started, as a window made at start-up would.
    void opensOnTheStartUpDay() {
        QTemporaryDir dir;
        app::Tkoutei koutei(dir.path());
        // Moved on after koutei is built and before its calendar exists, so a calendar that asked
        // for today on creation would show the 4th.
        core::setTodayForTesting(CivilDate{2020, 5, 4});
        koutei.show();
        QTest::mouseClick(koutei.Button20, Qt::LeftButton);
        koutei.Edit85->clear();
        QDate shown;
        // The timer hangs on koutei, since the calendar is made by the click on the field and
        // karender1 can be read only once the timer fires.
        QTimer::singleShot(50, &koutei, [&] {
            shown = koutei.karender1->Calendar1->selectedDate();
            QTest::mouseClick(koutei.karender1->Button78, Qt::LeftButton);
        });
        QTest::mouseClick(koutei.Edit85, Qt::LeftButton);
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later tests would run with the wrong day.
        core::setTodayForTesting(CivilDate{2020, 5, 3});
        QCOMPARE(shown, QDate(2020, 5, 3));
        // An empty field takes the start day on closing, unlike a filled one, which keeps its
        // text.
        QCOMPARE(koutei.Edit85->text(), QString("2020/5/3"));
    }
};

// Supplies a QApplication, which widgets need. The moc output is included below because the
// Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestKarender1)
#include "tst_karender1.moc"
