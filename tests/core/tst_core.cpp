// Core helpers: day serials, date text, column names, the palette, atomic file writes.
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

#include "core/ascii.h"
#include "core/atomic_file.h"
#include "core/column_name.h"
#include "core/date_text.h"
#include "core/day_serial.h"
#include "core/days_off.h"
#include "core/excerpt.h"
#include "core/file_name.h"
#include "core/holidays.h"
#include "core/palette.h"
#include "core/utf16.h"
#include "support/platform.h"

using core::CivilDate;

// QTest keeps the cells of a data table by metatype; this makes CivilDate one, for the
// addColumn<CivilDate>() and QFETCH(CivilDate, ...) of the serial, step and parsing tests.
Q_DECLARE_METATYPE(CivilDate)

class TestCore : public QObject {
    Q_OBJECT

private:
    // Binary mode keeps zero bytes and line ends as they are on disk, so the result can be
    // compared byte for byte. A file that cannot be opened reads as an empty string, without an
    // error.
    static std::string readFile(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private slots:
    // The days the rules make tricky: Golden Week 2019 around the new emperor's day, the
    // Olympic moves, substitutes by the old and the wider rule, days between two holidays.
    // A workbook is named by its file's name: after the last folder separator, a backslash
    // one too on Windows (a path given on its command line), a character of the name here.
    void fileNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The expected name depends on the system the test runs on, so it is chosen at run time.
        // The Windows path has no forward slash: elsewhere nothing is cut off and the whole text
        // is the name.
        const bool windows = support::onWindows();
        QTest::newRow("a path") << "/home/a/工程表.xlsx"
                                << "工程表.xlsx";
        QTest::newRow("a name alone") << "工程表.xlsx"
                                      << "工程表.xlsx";
        QTest::newRow("a Windows path")
            << "Z:\\tmp\\工程表.xlsx" << (windows ? "工程表.xlsx" : "Z:\\tmp\\工程表.xlsx");
        // The last separator wins, whichever kind it is. On Windows that is the backslash, leaving
        // b.xlsx; elsewhere it is the slash, and the backslash stays inside the name.
        QTest::newRow("both separators") << "C:/a\\b.xlsx" << (windows ? "b.xlsx" : "a\\b.xlsx");
    }
    void fileNames() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(core::fileNameOf(path.toStdString())), name);
    }

    void holidays_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");  // "" for a working day
        // Some rows traced: 2019/4/30 and 5/2 each lie between two holidays. 2008/5/4 was a Sunday
        // and 5/5 a holiday itself, so the substitute moves on to Tuesday 5/6; in 2026 the Sunday
        // is 5/3 and it moves to Wednesday 5/6. 1954/1/1 and 2100/1/1 expect no name although they
        // are New Year's Days: the years answered for end before them on either side.
        const std::pair<const char*, const char*> days[] = {
            {"2019/4/29", "昭和の日"},
            {"2019/4/30", "国民の休日"},
            {"2019/5/1", "天皇の即位の日"},
            {"2019/5/2", "国民の休日"},
            {"2019/5/6", "振替休日"},
            {"2019/12/23", ""},
            {"2020/2/23", "天皇誕生日"},
            {"2020/2/24", "振替休日"},
            {"2020/7/20", ""},
            {"2020/7/23", "海の日"},
            {"2020/7/24", "スポーツの日"},
            {"2020/8/10", "山の日"},
            {"2020/8/11", ""},
            {"2020/10/12", ""},
            {"2021/7/22", "海の日"},
            {"2021/8/8", "山の日"},
            {"2021/8/9", "振替休日"},
            {"2008/5/6", "振替休日"},
            {"2006/5/4", "国民の休日"},
            {"1990/4/30", "振替休日"},
            {"1973/4/30", "振替休日"},
            {"1973/2/12", ""},  // a Sunday holiday before the law of 1973
            {"2026/9/22", "国民の休日"},
            {"2026/5/6", "振替休日"},
            {"1988/12/23", ""},
            {"1989/12/23", "天皇誕生日"},
            {"1978/9/23", "秋分の日"},
            {"1973/3/21", "春分の日"},
            {"2099/3/20", "春分の日"},
            {"1954/1/1", ""},
            {"2100/1/1", ""},
        };
        // The date is also the row's title, so a date may stand in the table once if failures are
        // to be told apart. QTest reads the char pointers as UTF-8 into the QString columns.
        for (const auto& [date, name] : days) QTest::newRow(date) << date << name;
    }

    void holidays() {
        QFETCH(QString, date);
        QFETCH(QString, name);
        // The throwing parser is used on purpose: a mistyped date in the table stops the test and
        // cannot pass for a working day with an empty name.
        const auto d = core::parseDateText(date.toStdString());
        QCOMPARE(QString::fromUtf8(std::string(core::holidayName(d))), name);
    }

    void daySerial_data() {
        QTest::addColumn<CivilDate>("date");
        QTest::addColumn<qint64>("serial");
        // Serials count days from 1899/12/30. 1900/1/1 is 2, and with 31 days of January and 28 of
        // February 1900/3/1 is 61. From that day on they agree with Excel's numbers; before it
        // Excel is one lower, because it counts a 1900/2/29 that never existed.
        QTest::newRow("day 0") << CivilDate{1899, 12, 30} << qint64(0);
        QTest::newRow("day before") << CivilDate{1899, 12, 29} << qint64(-1);
        QTest::newRow("1900/1/1") << CivilDate{1900, 1, 1} << qint64(2);
        QTest::newRow("after 1900/2/28") << CivilDate{1900, 3, 1} << qint64(61);
        QTest::newRow("leap day 2000") << CivilDate{2000, 2, 29} << qint64(36585);
        QTest::newRow("2021/4/1") << CivilDate{2021, 4, 1} << qint64(44287);
        QTest::newRow("9999/12/31") << CivilDate{9999, 12, 31} << qint64(2958465);
    }
    void daySerial() {
        QFETCH(CivilDate, date);
        QFETCH(qint64, serial);
        QCOMPARE(core::toDaySerial(date), serial);
        // The way back is checked on the same rows, so the two conversions stay exact inverses,
        // below zero and at the last day of year 9999 as well.
        QVERIFY(core::fromDaySerial(serial) == date);
    }

    void weekday() {
        // Weekdays run from 0 for Sunday to 6 for Saturday, and serial 0 is Saturday 1899/12/30.
        QCOMPARE(core::weekday(0), 6);                                // a Saturday
        QCOMPARE(core::weekday(core::toDaySerial({2021, 4, 4})), 0);  // a Sunday
        // A negative serial must still give 0..6. The C++ remainder keeps the sign of its left
        // operand, so a plain % can come out negative here.
        QCOMPARE(core::weekday(-1), 5);
    }

    void dayStep_data() {
        QTest::addColumn<CivilDate>("from");
        QTest::addColumn<CivilDate>("next");
        QTest::newRow("month end") << CivilDate{2021, 4, 30} << CivilDate{2021, 5, 1};
        QTest::newRow("year end") << CivilDate{2020, 12, 31} << CivilDate{2021, 1, 1};
        QTest::newRow("leap February") << CivilDate{2020, 2, 28} << CivilDate{2020, 2, 29};
        QTest::newRow("common February") << CivilDate{2021, 2, 28} << CivilDate{2021, 3, 1};
        // 1900 divides by 100 but not by 400, so it has no 2/29, unlike 2020 above.
        QTest::newRow("century, not leap") << CivilDate{1900, 2, 28} << CivilDate{1900, 3, 1};
    }
    void dayStep() {
        QFETCH(CivilDate, from);
        QFETCH(CivilDate, next);
        QVERIFY(core::nextDay(from) == next);
        // Each row is walked backwards too: from 2021/5/1 the previous day must find April's
        // length and give 2021/4/30.
        QVERIFY(core::previousDay(next) == from);
    }

    void parseDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CivilDate>("date");
        QTest::newRow("no leading zeros") << "2021/1/5" << CivilDate{2021, 1, 5};
        QTest::newRow("leading zeros") << "2021/01/05" << CivilDate{2021, 1, 5};
        QTest::newRow("leap day") << "2020/2/29" << CivilDate{2020, 2, 29};
        // Years of one or two digits are completed around a pivot: 0 to 29 become 2000 to 2029,
        // and 30 to 99 become 1930 to 1999. The rows for 29 and 30 pin both sides of that edge.
        QTest::newRow("two-digit year 21") << "21/4/1" << CivilDate{2021, 4, 1};
        QTest::newRow("two-digit year 29") << "29/12/31" << CivilDate{2029, 12, 31};
        QTest::newRow("two-digit year 30") << "30/1/1" << CivilDate{1930, 1, 1};
        QTest::newRow("two-digit year 99") << "99/01/01" << CivilDate{1999, 1, 1};
        QTest::newRow("one-digit year") << "0/1/1" << CivilDate{2000, 1, 1};
        // The count of digits decides, not the value: "021" has three, so it is the year 21, while
        // "21" is 2021.
        QTest::newRow("three-digit year as written") << "021/4/1" << CivilDate{21, 4, 1};
    }
    void parseDate() {
        QFETCH(QString, text);
        QFETCH(CivilDate, date);
        QVERIFY(core::parseDateText(text.toStdString()) == date);
    }

    void parseDateRefuses_data() {
        QTest::addColumn<QString>("text");
        // The whole text must be a date: a blank in front, a slash behind or a third digit in the
        // day is refused, as are days the calendar lacks, such as 2/29 in 2021. "0000/1/1" is
        // refused although "0/1/1" reads as 2000/1/1, because four digits are taken as written and
        // there is no year 0.
        for (const char* t :
             {"", "****/**/**", "2021-01-05", "2021/13/1", "2021/2/29", "2021/0/1", "2021/1/5/",
              " 2021/1/5", "2021/001/5", "2021/1", "令和3/1/5", "0000/1/1", "2021/1/32"})
            QTest::newRow(t[0] ? t : "empty") << QString::fromUtf8(t);
    }
    void parseDateRefuses() {
        QFETCH(QString, text);
        // The two parsers must refuse the same texts: this one reports it by its empty result,
        // parseDateText by throwing.
        QVERIFY(!core::tryParseDateText(text.toStdString()));
        try {
            core::parseDateText(text.toStdString());
            QFAIL("accepted");
        } catch (const core::DateTextError& e) {
            // The message has to quote the refused text, so that a user can find it in the input.
            QVERIFY(QString::fromUtf8(e.what()).contains(text));
        }
    }

    void formatDate() {
        // The long form pads month and day to two digits, the short form does not. workingDaysEnd
        // compares its dates in the short form, so a change there shows up in that test too.
        QCOMPARE(core::formatDateLong({2020, 5, 3}), std::string("2020/05/03"));
        QCOMPARE(core::formatDateShort({2020, 5, 3}), std::string("2020/5/3"));
        QCOMPARE(core::formatDateLong({2021, 12, 25}), std::string("2021/12/25"));
    }

    void columnNames_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("name");
        // Names are numbers in base 26 with the digits A=1 to Z=26 and no zero, which is why Z is
        // followed by AA. BP is 2*26 + 16 = 68, and XFD is 24*676 + 6*26 + 4 = 16384, the last
        // column of an xlsx sheet. The conversion itself does not stop there, as ZZZZ shows.
        QTest::newRow("1") << qint64(1) << "A";
        QTest::newRow("26") << qint64(26) << "Z";
        QTest::newRow("27") << qint64(27) << "AA";
        QTest::newRow("52") << qint64(52) << "AZ";
        QTest::newRow("53") << qint64(53) << "BA";
        QTest::newRow("68") << qint64(68) << "BP";
        QTest::newRow("702") << qint64(702) << "ZZ";
        QTest::newRow("703") << qint64(703) << "AAA";
        QTest::newRow("16384") << qint64(16384) << "XFD";
        QTest::newRow("beyond the sheet") << qint64(475254) << "ZZZZ";
    }
    void columnNames() {
        QFETCH(qint64, number);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(core::columnName(number)), name);
        QCOMPARE(core::columnNumber(name.toStdString()).value(), number);
        // Reading accepts small letters as well; writing gives capitals.
        QCOMPARE(core::columnNumber(name.toLower().toStdString()).value(), number);
    }

    void columnNumberRefuses() {
        // A single byte that is not an ASCII letter refuses the whole name. "A1" is a cell and not
        // a column, and must not be read as column A with a rest left over.
        for (const char* s : {"", "A1", "A-", " A", "Ä"}) QVERIFY2(!core::columnNumber(s), s);
        // Twenty Zs would be about 2e28, while int64 ends near 9.2e18. Signed overflow is
        // undefined in C++, so the reader has to notice it before it multiplies.
        QVERIFY(!core::columnNumber(std::string(20, 'Z')));  // beyond int64
    }

    void palette() {
        // Colour numbers run from 1 to 56, not from 0, so a number is not the offset into
        // kPalette. isPaletteIndex draws the same limits: 0 and 57 are both outside.
        QCOMPARE(core::kPalette.size(), std::size_t(56));
        QCOMPARE(core::paletteRgb(1), 0x000000u);
        QCOMPARE(core::paletteRgb(19), 0xFFFFCCu);
        QCOMPARE(core::paletteRgb(22), 0xFF8080u);
        QCOMPARE(core::paletteRgb(56), 0x333333u);
        // The default palette repeats some colours under other numbers.
        const std::pair<int, int> repeats[] = {{25, 11}, {26, 7},  {27, 6}, {28, 8},  {29, 13},
                                               {30, 9},  {31, 14}, {32, 5}, {34, 20}, {54, 18}};
        // A colour therefore does not lead back to one number: 5 and 32 are the same colour, and
        // code that looks a number up by colour has to choose between them.
        for (auto [a, b] : repeats) QCOMPARE(core::paletteRgb(a), core::paletteRgb(b));
        QVERIFY(!core::isPaletteIndex(0) && !core::isPaletteIndex(57));
    }

    void atomicWrite() {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.bin");
        core::writeFileAtomically(path.toStdString(), "first");
        // The length is given because a std::string made from the bare literal would end at the
        // zero byte: six letters, the zero and the x make 8. The second write also shows that an
        // existing file is replaced, not appended to.
        core::writeFileAtomically(path.toStdString(), std::string("second\0x", 8));
        QCOMPARE(readFile(path), std::string("second\0x", 8));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left
    }

    // Bars by duration: the end after N working days, the start counted as day 1, across
    // Golden Week and the new year with the site's days off as the options say.
    void workingDaysEnd_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("saturdays");
        QTest::addColumn<bool>("holidays");
        QTest::addColumn<QString>("closed");
        QTest::addColumn<QString>("end");
        // 2027/4/23 is a Friday and counts as day 1. 4/26, 27, 28 and 30 are days 2 to 5; 4/29 and
        // 5/3 to 5/5 are holidays; 5/6 and 5/7 are days 6 and 7, and after the weekend 5/10 to
        // 5/12 are 8 to 10.
        QTest::newRow("Golden Week, Saturdays and holidays off")
            << "2027/4/23" << 10 << true << true << ""
            << "2027/5/12";
        QTest::newRow("Golden Week, Saturdays off, holidays worked")
            << "2027/4/23" << 10 << true << false << ""
            << "2027/5/6";
        // Sunday has no option and stays off even with both switches false: the eight days 4/23 to
        // 5/1 without Sunday 4/25, then 5/3 and 5/4, make ten.
        QTest::newRow("Golden Week, Sundays only") << "2027/4/23" << 10 << false << false << ""
                                                   << "2027/5/4";
        QTest::newRow("Golden Week and a closed range")
            << "2027/4/23" << 10 << true << true << "2027/5/6-2027/5/7 近隣行事"
            << "2027/5/14";
        // An entry without years applies each year and may run over the new year. 12/25 and 12/28
        // are days 1 and 2, 1/4 to 1/8 are 3 to 7, Monday 1/11 is a holiday, and 1/12 to 1/14 are
        // 8 to 10.
        QTest::newRow("年末年始 every year, then 成人の日")
            << "2026/12/25" << 10 << true << true << "12/29-1/3 年末年始"
            << "2027/1/14";
        QTest::newRow("a start on a holiday counts from the next working day")
            << "2027/5/3" << 1 << true << true << ""
            << "2027/5/6";
        QTest::newRow("one day on a working day is that day")
            << "2027/4/23" << 1 << true << true << ""
            << "2027/4/23";
    }
    void workingDaysEnd() {
        QFETCH(QString, start);
        QFETCH(int, days);
        QFETCH(bool, saturdays);
        QFETCH(bool, holidays);
        QFETCH(QString, closed);
        QFETCH(QString, end);
        // The members are filled by position: Saturdays off, holidays off, then the closed days.
        // The first two are both bool, so swapping them would still compile.
        core::DaysOff off{saturdays, holidays, core::parseClosedDays(closed.toStdString())};
        const auto from = core::parseDateText(start.toStdString());
        const auto last = core::endAfterWorkingDays(off, from, days);
        QCOMPARE(QString::fromStdString(core::formatDateShort(last)), end);
        // workingDays counts both ends, so it must give back the number endAfterWorkingDays was
        // asked for. That holds for a start on a day off too, which adds nothing: 2027/5/3 to 5/6
        // is 1.
        QCOMPARE(core::workingDays(off, from, last), static_cast<long long>(days));
    }

    void daysOffNamed() {
        core::DaysOff off{true, true, core::parseClosedDays("12/29-1/3 年末年始\n2027/5/10\n")};
        // One day can be off for several reasons, and the site's own entry is named before the
        // public holiday. An entry without a name is reported as 休業日, and an empty reason means a
        // working day.
        QCOMPARE(off.reason({2027, 1, 1}), std::string("年末年始"));  // before 元日
        QCOMPARE(off.reason({2027, 5, 10}), std::string("休業日"));
        QCOMPARE(off.reason({2027, 4, 29}), std::string("昭和の日"));
        QCOMPARE(off.reason({2027, 4, 24}), std::string("土曜日"));
        QCOMPARE(off.reason({2027, 4, 25}), std::string("日曜日"));
        QCOMPARE(off.reason({2027, 4, 26}), std::string());
        // April 2027: 30 days, 4 Sundays, 4 Saturdays, 昭和の日.
        QCOMPARE(core::workingDays(off, {2027, 4, 1}, {2027, 4, 30}), 21LL);
        // A period that ends before it starts has no working days: the count is 0, not negative.
        QCOMPARE(core::workingDays(off, {2027, 4, 30}, {2027, 4, 1}), 0LL);
        // Since the start is day 1, a length of 0 has no end date and is refused with an
        // exception.
        QVERIFY_THROWS_EXCEPTION(core::ClosedDaysError,
                                 core::endAfterWorkingDays(off, {2027, 4, 1}, 0));
    }

    // The working days of a period counted at once agree with the days asked one by one,
    // with closed entries over the new year, across the period's ends and on leap days.
    void workingDaysAgreeDayByDay_data() {
        QTest::addColumn<QString>("closed");
        QTest::addColumn<bool>("saturdays");
        QTest::addColumn<bool>("holidays");
        QTest::newRow("none") << "" << false << false;
        QTest::newRow("customary, all options") << "12/29-1/3 年末年始\n8/13-8/16 お盆\n"
                                                << true << true;
        // The first range starts before the period and ends inside it, so just 2024/1/1 to 1/10
        // may be taken off. 2/29 comes once in the three years, in 2024, and must not be counted
        // in 2025 or 2026.
        QTest::newRow("dated across the ends")
            << "2023/12/20-2024/1/10\n2026/2/25-2026/3/5 工事\n2/29 閏日\n"
            << false << true;
        // The two yearly ranges share 3/15 to 3/31, and in 2025 the dated range lies over both of
        // them. A day covered twice, or also a Saturday or Sunday, must be subtracted once.
        QTest::newRow("overlapping") << "3/1-3/31\n3/15-4/15\n2025/3/10-2025/3/20\n"
                                     << true << false;
    }
    void workingDaysAgreeDayByDay() {
        QFETCH(QString, closed);
        QFETCH(bool, saturdays);
        QFETCH(bool, holidays);
        const core::DaysOff off{saturdays, holidays, core::parseClosedDays(closed.toStdString())};
        const core::CivilDate from{2024, 1, 1}, to{2026, 12, 31};
        long long oneByOne = 0;
        // The reference is the slow way: each of the 1096 days, both ends included, is put to
        // isOff. Stepping by serial leaves month and year ends to fromDaySerial.
        for (auto s = core::toDaySerial(from); s <= core::toDaySerial(to); ++s)
            if (!off.isOff(core::fromDaySerial(s))) ++oneByOne;
        QCOMPARE(core::workingDays(off, from, to), oneByOne);
    }

    // Wide text for the system's calls: every character there and back, surrogate pairs
    // included; a malformed byte as U+FFFD.
    void utf16() {
        const std::string text = "現場/工程表.xlsx 😀 ①";
        const std::wstring wide = core::toUtf16(text);
        // The count is in UTF-16 units on all systems, even where wchar_t has 32 bits: 11 for the
        // path, two blanks, two for the emoji and one for ①.
        QCOMPARE(wide.size(), std::size_t(16));  // the emoji is two units
        QCOMPARE(core::fromUtf16(wide), text);
        // The literal is split so that the b is not read as another hex digit of \xFF.
        QCOMPARE(core::fromUtf16(core::toUtf16("a\xFF"
                                               "b")),
                 std::string("a\xEF\xBF\xBD"
                             "b"));
    }

    void closedDaysList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("linesOrError");  // the lines read back, or a piece of the error
        // Comment lines, blank lines and the carriage return are gone from the text written back;
        // the entries keep their order. The expected lines are joined with | to fit one cell.
        QTest::newRow("yearly range over the new year, a day, a dated range, comments")
            << "# 休み\n12/29-1/3 年末年始\n\n2027/5/10 近隣行事\r\n2027/8/1-2027/8/3\n"
            << "12/29-1/3 年末年始|2027/5/10 近隣行事|2027/8/1-2027/8/3";
        // 2/29 is accepted without a year although most years lack it.
        QTest::newRow("2/29 every year") << "2/29 閏日"
                                         << "2/29 閏日";
        QTest::newRow("not a day") << "12/32 x"
                                   << "1 行目";
        // Either both ends carry a year or neither does; a mixed range is not completed from its
        // other end.
        QTest::newRow("a year on one end only") << "2027/5/1-5/3"
                                                << "両端";
        // With years on both ends the order is checked. Without them 12/29-1/3 is valid, because a
        // yearly range may pass the new year.
        QTest::newRow("a range backwards") << "2027/5/3-2027/5/1"
                                           << "終わりが始まりより前";
        QTest::newRow("a range of decades") << "2027/1/1-2047/1/1"
                                            << "10 年";
    }
    void closedDaysList() {
        QFETCH(QString, text);
        QFETCH(QString, linesOrError);
        try {
            const auto list = core::parseClosedDays(text.toStdString());
            // closedDaysText ends with a line end; trimming it first keeps a stray | from the end
            // of the joined lines.
            QString lines = QString::fromStdString(core::closedDaysText(list)).trimmed();
            lines.replace('\n', '|');
            // This also catches a bad list that was accepted: its lines do not equal the piece of
            // error text the row expects.
            QCOMPARE(lines, linesOrError);
            // Text written from a list must read back as an equal list, so saving and loading
            // again changes nothing.
            QCOMPARE(core::parseClosedDays(core::closedDaysText(list)), list);
        } catch (const core::ClosedDaysError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(linesOrError), e.what());
        }
    }

    // A temporary file a killed save left in the folder goes at the next save there once it
    // is a minute old; a younger one (a save still running), another name, a link or a
    // folder with our name stay.
    void staleTemporariesRemoved() {
        QTemporaryDir dir;
        // A failed QVERIFY in here leaves the lambda, not the test; the test goes on but is
        // already marked as failed.
        const auto made = [&](const QString& name, int ageSeconds) {
            const QString path = dir.filePath(name);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            const QDateTime when = QDateTime::currentDateTime().addSecs(-ageSeconds);
            // The file is opened again because setFileTime needs an open file. ReadWrite does not
            // truncate, and nothing is written afterwards that would renew the time.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        };
        made(".~tarvelo-abcdEF12", 120);  // left by a kill
        made(".~tarvelo-Xy9z01", 120);    // mkstemp's shape
        made(".~tarvelo-abcdEF13", 5);    // a save running now
        // Old enough to go, but five characters after the prefix are not the shape of a
        // temporary's name, which has six or eight in the rows above.
        made(".~tarvelo-short", 120);
        made("book.xlsx", 120);
        // The link and the folder below carry eight characters after the prefix, so their names
        // alone would pass for temporaries.
        QVERIFY(QFile::link(dir.filePath("book.xlsx"), dir.filePath(".~tarvelo-linkLINK")));
        QVERIFY(QDir(dir.path()).mkdir(".~tarvelo-dirDIR12"));
        // The cleaning has no call of its own here: it happens as part of an ordinary write into
        // the same folder.
        core::writeFileAtomically(dir.filePath("out.xlsx").toStdString(), "new");
        // Names that begin with a dot are hidden on Unix, so without QDir::Hidden the files this
        // test is about would not be listed.
        QStringList left =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.sort();
        QCOMPARE(left,
                 (QStringList{".~tarvelo-abcdEF13", ".~tarvelo-dirDIR12", ".~tarvelo-linkLINK",
                              ".~tarvelo-short", "book.xlsx", "out.xlsx"}));
    }

    void atomicWriteFailureLeavesOldFile() {
        QTemporaryDir dir;
        // The target is a folder: the rename fails, nothing is changed or left behind.
        const QString folder = dir.filePath("taken");
        QVERIFY(QDir().mkdir(folder));
        QFile(folder + "/keep").open(QIODevice::WriteOnly);
        try {
            core::writeFileAtomically(folder.toStdString(), "data");
            QFAIL("wrote over a folder");
        } catch (const core::FileError& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(folder));
        }
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);

        // A missing parent folder is an error of the same type; the write does not create folders
        // on the way.
        QVERIFY_THROWS_EXCEPTION(
            core::FileError,
            core::writeFileAtomically(dir.filePath("no/such/dir/f").toStdString(), "x"));
    }

    // Two outputs written together: when the second cannot be written, the first keeps
    // its old content and nothing is left behind; the message names the file and why.
    void outputsAllOrNothing_data() {
        // The row holds just a keyword, because the target has to be made in the temporary folder
        // that the test function creates anew for each row.
        QTest::addColumn<QString>("second");  // how the second target is set up
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << "read-only"
                                        << "読み取り専用";
        QTest::newRow("FIFO") << "fifo"
                              << "通常のファイルではありません";
        QTest::newRow("folder") << "folder"
                                << "通常のファイルではありません";
        QTest::newRow("missing folder") << "missing-folder"
                                        << "フォルダがありません";
        QTest::newRow("dangling link") << "dangling"
                                       << "リンク先をたどれません";
    }
    void outputsAllOrNothing() {
        QFETCH(QString, second);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString first = dir.filePath("chart.xlsx");
        core::writeFileAtomically(first.toStdString(), "old");
        QString target = dir.filePath("chart.pdf");
        if (second == "read-only") {
            core::writeFileAtomically(target.toStdString(), "old pdf");
            // On POSIX a rename needs write permission on the folder, not on the file it replaces.
            // A read-only target would thus be overwritten silently unless its own permissions are
            // looked at.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup);
        } else if (second == "fifo") {
            if (support::onWindows()) QSKIP("Windows has no named pipes in its folders");
            QVERIFY(support::makeFifo(target));
        } else if (second == "folder") {
            QVERIFY(QDir().mkdir(target));
        } else if (second == "missing-folder") {
            target = dir.filePath("no/such/chart.pdf");
        } else if (second == "dangling") {
            if (support::onWindows()) QSKIP("QFile::link makes a shortcut on Windows, no link");
            QVERIFY(QFile::link(dir.filePath("gone.pdf"), target));
        }
        // Hidden names are included, so a temporary left behind would make the listing after the
        // failure differ from this one.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        try {
            // The writable file comes first on purpose: its new content must not be in place
            // before the second target is known to be impossible.
            core::writeFilesAtomically(
                {{first.toStdString(), "new"}, {target.toStdString(), "pdf"}});
            QFAIL("written");
        } catch (const core::FileError& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains(target) && message.contains(reason), e.what());
        }
        QCOMPARE(readFile(first), std::string("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void outputsReplaceWhatIsThere() {
        if (support::onWindows()) QSKIP("POSIX permission bits and links: none on Windows");
        QTemporaryDir dir;
        const QString privateFile = dir.filePath("private.xlsx");
        core::writeFileAtomically(privateFile.toStdString(), "old");
        // A file written anew gets default permissions, so the old ones have to be carried over,
        // or a private workbook would become readable by others.
        QFile::setPermissions(privateFile, QFile::ReadOwner | QFile::WriteOwner);
        const QString real = dir.filePath("real.pdf");
        const QString link = dir.filePath("link.pdf");
        core::writeFileAtomically(real.toStdString(), "old");
        // A rename onto a link replaces the link itself. The write has to go to the link's target
        // instead: real.pdf gets the new content and link.pdf is still a link.
        QVERIFY(QFile::link(real, link));

        core::writeFilesAtomically(
            {{privateFile.toStdString(), "new"}, {link.toStdString(), "pdf"}});
        QCOMPARE(readFile(privateFile), std::string("new"));
        // Qt reports the owner's bits and, separately, what the current user may do, so a file
        // with mode 0600 shows four flags.
        QCOMPARE(QFile::permissions(privateFile),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(readFile(real), std::string("pdf"));
        QVERIFY(QFileInfo(link).isSymLink());
        // The three are private.xlsx, real.pdf and the link; a leftover temporary would be a
        // fourth.
        QCOMPARE(QDir(dir.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .size(),
                 3);
    }

    void sameFile_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("same name") << "out.xlsx"
                                   << "out.xlsx" << true;
        QTest::newRow("through ./") << "out.xlsx"
                                    << "./sub/../out.xlsx" << true;
        QTest::newRow("link and target") << "link.xlsx"
                                         << "out.xlsx" << true;
        // new.pdf does not exist, so there is no file to ask for its identity; the answer has to
        // come from the folder and the name.
        QTest::newRow("new file, two spellings") << "new.pdf"
                                                 << "sub/../new.pdf" << true;
        QTest::newRow("different") << "out.xlsx"
                                   << "out.pdf" << false;
        QTest::newRow("existing and new") << "out.xlsx"
                                          << "new.xlsx" << false;
    }
    void sameFile() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        if (support::onWindows() && (a.startsWith("link") || b.startsWith("link")))
            QSKIP("QFile::link makes a shortcut on Windows, no link");
        QTemporaryDir dir;
        // On POSIX "sub/.." can be followed just when sub exists, so the folder is needed although
        // nothing is put in it.
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        core::writeFileAtomically(dir.filePath("out.xlsx").toStdString(), "x");
        QVERIFY(QFile::link(dir.filePath("out.xlsx"), dir.filePath("link.xlsx")));
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const bool answer = core::sameFile(a.toStdString(), b.toStdString());
        // The current folder belongs to the whole process. It goes back before the comparison,
        // because a failing QCOMPARE returns at once and would leave later tests in a folder that
        // is being deleted.
        QDir::setCurrent(before);
        QCOMPARE(answer, same);
    }

    void excerpt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("short") << QByteArray("2x") << QByteArray("2x");
        QTest::newRow("80 characters") << QByteArray(80, 'x') << QByteArray(80, 'x');
        // The limit is 80 characters, and the ellipsis comes on top of them; a text of exactly 80
        // is not marked as cut.
        QTest::newRow("81 characters") << QByteArray(81, 'x') << QByteArray(80, 'x') + "…";
        // Characters are counted, not bytes: 80 of these take 240 bytes in UTF-8, and a cut at
        // byte 80 would split one of them.
        QTest::newRow("japanese cut between characters")
            << QString(100, QChar(0x5de5)).toUtf8() << QString(80, QChar(0x5de5)).toUtf8() + "…";
        QTest::newRow("control characters") << QByteArray("a\0b\nc", 5)
                                            << QByteArray(
                                                   "a\xef\xbf\xbd"
                                                   "b\xef\xbf\xbd"
                                                   "c");
    }
    void excerpt() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, quoted);
        QCOMPARE(QByteArray::fromStdString(core::excerpt(text.toStdString())), quoted);
    }

    // What a terminal would act on never reaches it: escapes, line ends, C1 controls and
    // bytes that are not UTF-8 are shown as U+FFFD; everything else stands.
    void printable_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("shown");
        const QByteArray r("\xef\xbf\xbd");
        QTest::newRow("japanese and symbols stand")
            << QString("工程表 ①～㈱ 1/2").toUtf8() << QString("工程表 ①～㈱ 1/2").toUtf8();
        // The escape sequence is not parsed or removed. The ESC and BEL bytes are each replaced,
        // and the text between them stays visible.
        QTest::newRow("title escape")
            << QByteArray("\x1b]0;owned\x07x") << r + "]0;owned" + r + "x";
        QTest::newRow("forged line") << QByteArray("a\n2\tb\r") << "a" + r + "2" + r + "b" + r;
        // C2 9B is U+009B in UTF-8, one control character of two bytes, so it becomes one mark and
        // not two. The literal is split because the 2 would otherwise count as a hex digit.
        QTest::newRow("C1 control sequence introducer") << QByteArray(
                                                               "a\xc2\x9b"
                                                               "2J")
                                                        << "a" + r + "2J";
        QTest::newRow("DEL") << QByteArray("a\x7f") << "a" + r;
        // The byte FF is one mark. E5 B7 begins a character of three bytes whose last is missing,
        // and the two together give one more.
        QTest::newRow("not UTF-8") << QByteArray("a\xff\xe5\xb7") << "a" + r + r;
        QTest::newRow("no length limit") << QByteArray(200, 'x') << QByteArray(200, 'x');
    }
    void printable() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(core::printable(text.toStdString())), shown);
    }

    void asciiCase_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("letters fold") << "Sheet1"
                                      << "sHEET1" << true;
        // @ and ` differ by 0x20 just as A and a do, and so do [ and {. Folding by that bit
        // without checking for a letter first would make these pairs equal.
        QTest::newRow("@ is not `") << "a@"
                                    << "a`" << false;
        QTest::newRow("[ is not {") << "[x]"
                                    << "{x}" << false;
        QTest::newRow("full-width letters stay") << "Ａ"
                                                 << "ａ" << false;
        QTest::newRow("lengths differ") << "ab"
                                        << "abc" << false;
    }
    void asciiCase() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(core::equalsIgnoringAsciiCase(a.toStdString(), b.toStdString()), same);
    }
};

// Runs the private slots in the order they are declared, once for each row of the slot with the
// same name and _data at its end. It sets up a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
