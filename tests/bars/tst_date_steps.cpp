// The bar panel's date steps in date mode: each button with the start before, equal to
// and after the end, across month and year ends, and a field that is not a date.
#include <QtTest>

#include "bars/date_steps.h"
#include "core/date_text.h"

using bars::BarDates;

namespace {
using Step = BarDates (*)(const BarDates&);
// Every name but the four compared here, "next" included, ends at bars::next, so a step name in a
// data row must be spelled exactly as in these comparisons to reach its own function.
Step stepNamed(const QString& name) {
    if (name == "start-") return bars::startBack;
    if (name == "start+") return bars::startForward;
    if (name == "end-") return bars::endBack;
    if (name == "end+") return bars::endForward;
    return bars::next;
}
}  // namespace

// Holds two table-driven tests. Qt Test calls each _data slot first and then runs the test of the
// same name once per row. QFETCH looks a column up by name and type, so a column renamed or
// retyped in one of the pair must be changed in the other too.
class TestDateSteps : public QObject {
    Q_OBJECT

private slots:
    // The spelling of the expected dates carries meaning. A field the step rewrites comes back
    // with two-digit month and day, as in 2021/04/04, while a field it leaves alone keeps the text
    // it was given, as in 2021/4/9. Comparing plain text therefore shows which fields were touched
    // as well as their dates.
    void steps_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("newStart");
        QTest::addColumn<QString>("newEnd");
        // Button14 "－" by the start: always one day back.
        QTest::newRow("start- before end") << "start-"
                                           << "2021/4/5"
                                           << "2021/4/9"
                                           << "2021/04/04"
                                           << "2021/4/9";
        // The start may move in front of an equal end, and the end keeps its own text.
        QTest::newRow("start- equal") << "start-"
                                      << "2021/4/5"
                                      << "2021/4/5"
                                      << "2021/04/04"
                                      << "2021/4/5";
        // A start already past the end still moves by one day only, from 4/9 to 4/8, and is not
        // pulled back to the end on 4/5.
        QTest::newRow("start- after end") << "start-"
                                          << "2021/4/9"
                                          << "2021/4/5"
                                          << "2021/04/08"
                                          << "2021/4/5";
        // One day back from 1 January changes day, month and year together.
        QTest::newRow("start- across a year") << "start-"
                                              << "2021/1/1"
                                              << "2021/1/3"
                                              << "2020/12/31"
                                              << "2021/1/3";
        // Button15 "＋" by the start: before, both; equal, both; after, nothing.
        QTest::newRow("start+ before end") << "start+"
                                           << "2021/4/5"
                                           << "2021/4/9"
                                           << "2021/04/06"
                                           << "2021/4/9";
        // Moving only the start would put it past the end, so the end goes along. 2021 has no 29
        // February, so 2/28 plus one day is 3/1 in both fields.
        QTest::newRow("start+ equal") << "start+"
                                      << "2021/2/28"
                                      << "2021/2/28"
                                      << "2021/03/01"
                                      << "2021/03/01";
        // Both texts come back unpadded, which shows that the step rewrote neither field.
        QTest::newRow("start+ after end") << "start+"
                                          << "2021/4/9"
                                          << "2021/4/5"
                                          << "2021/4/9"
                                          << "2021/4/5";
        // Button16 "－" by the end: only while the start is before it.
        QTest::newRow("end- before end") << "end-"
                                         << "2021/4/5"
                                         << "2021/4/9"
                                         << "2021/4/5"
                                         << "2021/04/08";
        // With both on 4/5, one day back would place the end before the start, so nothing changes.
        QTest::newRow("end- equal") << "end-"
                                    << "2021/4/5"
                                    << "2021/4/5"
                                    << "2021/4/5"
                                    << "2021/4/5";
        // The end is before the start already, and the step neither moves it further away nor
        // repairs the order.
        QTest::newRow("end- after end") << "end-"
                                        << "2021/4/9"
                                        << "2021/4/5"
                                        << "2021/4/9"
                                        << "2021/4/5";
        // Button17 "＋" by the end: always one day on.
        QTest::newRow("end+ equal") << "end+"
                                    << "2021/4/5"
                                    << "2021/4/5"
                                    << "2021/4/5"
                                    << "2021/04/06";
        // 2020 is a leap year, so the day after 2/28 is 2/29; the "start+ equal" row has the same
        // day in 2021 going to 3/1.
        QTest::newRow("end+ leap day") << "end+"
                                       << "2020/2/1"
                                       << "2020/2/28"
                                       << "2020/2/1"
                                       << "2020/02/29";
        // NEXT: both to the day after the end.
        QTest::newRow("next") << "next"
                              << "2021/4/5"
                              << "2021/4/30"
                              << "2021/05/01"
                              << "2021/05/01";
        // The new dates are counted from the end alone: 4/5 plus one day is 4/6 for both, even
        // though this takes the start back from 4/9.
        QTest::newRow("next, start after end") << "next"
                                               << "2021/4/9"
                                               << "2021/4/5"
                                               << "2021/04/06"
                                               << "2021/04/06";
    }
    void steps() {
        QFETCH(QString, step);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, newStart);
        QFETCH(QString, newEnd);
        // The braces fill BarDates in field order, start before end. The step takes its argument
        // by const reference and hands back a new pair, so the result is judged from got alone.
        const BarDates got = stepNamed(step)({start, end});
        QCOMPARE(got.start, newStart);
        QCOMPARE(got.end, newEnd);
    }

    // A field the step reads that holds no date is refused with its name and text; start- and
    // end+ do not read the other field.
    void notADate_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("named");  // the text the message names; "" = accepted
        // The expected text joins the field's label to the refused text in corner brackets, so a
        // message naming the wrong field fails the row.
        QTest::newRow("start- bad start") << "start-"
                                          << "x"
                                          << "2021/4/5"
                                          << "開始日「x」";
        // The end is no date here either, but this step never needs it, so the call must succeed.
        QTest::newRow("start- bad end unread") << "start-"
                                               << "2021/4/5"
                                               << "x"
                                               << "";
        // Moving the start forward depends on where the end is, so an empty end is refused here.
        // It has wording of its own, without brackets, as there is no text to quote.
        QTest::newRow("start+ empty end") << "start+"
                                          << "2021/4/5"
                                          << ""
                                          << "終了日が空です";
        // Month and day without a year do not count as a date. The end itself is good, so the
        // refusal shows that this step reads the start as well.
        QTest::newRow("end- bad start") << "end-"
                                        << "4/5"
                                        << "2021/4/5"
                                        << "開始日「4/5」";
        // The text has the right shape but names a day February never has, so a check of the
        // pattern alone would not pass this row.
        QTest::newRow("end+ bad end") << "end+"
                                      << "2021/4/5"
                                      << "2021/2/30"
                                      << "終了日「2021/2/30」";
        QTest::newRow("next bad end") << "next"
                                      << "2021/4/5"
                                      << "****/**/**"
                                      << "終了日「****/**/**」";
    }
    // Each row must end in just one of two ways: the step returns and named is empty, or it throws
    // DateTextError and named is part of the message.
    void notADate() {
        QFETCH(QString, step);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, named);
        try {
            stepNamed(step)({start, end});
            // Reached only when the step did not throw. QVERIFY2 records a failure and returns
            // instead of throwing, so it cannot land in the catch below.
            QVERIFY2(named.isEmpty(), "accepted");
        } catch (const core::DateTextError& e) {
            // A refusal in a row that expects acceptance fails here, with the message itself as
            // the explanation.
            QVERIFY2(!named.isEmpty(), e.what());
            // The message is decoded as UTF-8 before the search, since the labels are Japanese.
            // Only the named part has to match, so the wording around it is free to change.
            QVERIFY2(QString::fromUtf8(e.what()).contains(named), e.what());
        }
    }
};

// The steps work on strings alone, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestDateSteps)
#include "tst_date_steps.moc"
