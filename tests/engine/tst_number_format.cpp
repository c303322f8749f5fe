// The number-format language: a table of codes, values and the text the Japanese-locale
// spreadsheet shows (each checked once against LibreOffice's rendering of the same cell or
// the format's documentation), the Japanese eras on both sides of their first days, colours,
// fill, text sections, General fitted to a width, and codes that do not parse.
#include <QtTest>

#include "engine/number_format.h"

// Checks number-format codes as plain function calls, with no workbook or cell behind them. Each
// table slot lists inputs and expected results, and the slot it is named after feeds every row to
// one engine call: formatNumber for text alone, formatValue for colour and fill, formatTextValue
// for strings, generalText for a limited width and isDateFormatCode for telling dates from
// numbers. The tests share no state, so rows can be added or moved freely. Spaces in the expected
// strings count, since padding is part of the result.
class TestNumberFormat : public QObject {
    Q_OBJECT

private slots:
    void shown_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        // Literals pass through fromUtf8 because codes and results hold kanji, yen signs and
        // full-width digits. Row names go to Qt as they are.
        const auto row = [](const char* name, double v, const char* code, const char* shown) {
            QTest::newRow(name) << v << QString::fromUtf8(code) << QString::fromUtf8(shown);
        };
        // Digits, thousands, scaling, percent.
        row("#,##0", 1234567.891, "#,##0", "1,234,568");
        row("0.00", 1234.567, "0.00", "1234.57");
        row("0 (built-in 1)", 1.23, "0", "1");
        // The double nearest to 2.675 lies slightly below it, so rounding the exact binary value
        // would give 2.67. The expected 2.68 needs rounding on the decimal digits.
        row("half away from zero", 2.675, "0.00", "2.68");
        row("0%", 0.1234, "0%", "12%");
        row("0.00%", 0.1234, "0.00%", "12.34%");
        row("#,##0.00", -1234.5, "#,##0.00", "-1,234.50");
        // A comma after the last digit place divides by a thousand, once per comma: 1234567
        // becomes 1234.567 and shows as 1,235. Two commas in the next row divide by a million.
        row("thousands scaled", 1234567, "#,##0,", "1,235");
        row("millions scaled", 123456789, "0.0,,\"百万\"", "123.5百万");
        row("0.## keeps the point", 1, "0.##", "1.");
        row("0.## drops zeros", 1.5, "0.##", "1.5");
        row("?? pads with spaces", 1.5, "0.0??", "1.5  ");
        row("#,### of zero", 0, "#,###", "");
        // With no digit place before the point the whole part is still written out in full; only
        // the decimals are limited.
        row(".00 of a whole", 12.345, ".00", "12.35");
        row("leading zeros", 12, "000", "012");
        // Digits fill the places from the right, across the literal hyphen: 4567 goes behind it
        // and 123 in front.
        row("literal digits", 1234567, "000-0000", "123-4567");
        row("postal code", 1000001, "000\\-0000", "100-0001");
        // Sections and conditions.
        row("negative section", -1234, "\"¥\"#,##0;\"¥\"\\-#,##0", "¥-1,234");
        row("negative in brackets", -1234, "#,##0;(#,##0)", "(1,234)");
        row("zero section", 0, "0.00;-0.00;\"ゼロ\"", "ゼロ");
        row("positive of three", 5, "0.00;-0.00;\"ゼロ\"", "5.00");
        row("condition met", 150, "[>=100]\"大\";\"小\"", "大");
        row("condition not met", 50, "[>=100]\"大\";\"小\"", "小");
        // Sections are tried in order: -5 fails [>0], then meets [<0]. The last section takes what
        // no condition caught.
        row("two conditions", -5, "[>0]\"正\";[<0]\"負\";\"零\"", "負");
        row("condition [=1]", 1, "[=1]\"一つ\";0\"個\"", "一つ");
        row("condition [=1] else", 3, "[=1]\"一つ\";0\"個\"", "3個");
        // Currency.
        row("yen before", 1234, "\"¥\"#,##0", "¥1,234");
        row("yen after", 1234, "#,##0\"円\"", "1,234円");
        row("currency tag", 1234, "[$¥-411]#,##0", "¥1,234");
        row("euro tag", 1234.5, "[$€-407]#,##0.00", "€1,234.50");
        // Scientific.
        row("0.00E+00", 12345, "0.00E+00", "1.23E+04");
        row("small E-", 0.000123, "0.00E+00", "1.23E-04");
        // Three places before the point keep the exponent a multiple of three, so 12345 is written
        // as 12.345 times ten to the third and not as 1.2345 times ten to the fourth.
        row("engineering", 12345, "##0.0E+0", "12.3E+3");
        row("E- shows no plus", 12345, "0.0E-0", "1.2E4");
        // 9.9999 rounds to 10.0 at one decimal, which has two digits before the point. The
        // mantissa must go back to 1.0 and the exponent up to 5.
        row("rounded into the next power", 99999, "0.0E+00", "1.0E+05");
        // Fractions.
        row("# ?/?", 1.5, "# ?/?", "1 1/2");
        // The # writes nothing for a zero whole part, but the space after it is a literal and
        // stays.
        row("# ?/? of a quarter", 0.25, "# ?/?", " 1/4");
        row("two-digit fraction", 3.25, "# ?\?/??", "3  1/4 ");
        // A fixed denominator is kept as given, so three quarters shows as 6/8 and is not reduced.
        row("fixed eighths", 0.75, "# ?/8", " 6/8");
        row("improper", 1.5, "?/?", "3/2");
        // A whole number has no fraction to show, yet its place is kept: four spaces stand for the
        // separator, the numerator, the slash and the denominator.
        row("whole number", 2, "# ?/?", "2    ");
        row("pi in hundredths", 3.14159265, "# ?\?/??", "3 14/99");
        // Ten denominator places allow values up to 9999999999, so trying every denominator in
        // turn could take billions of steps. The answer is 1/3 followed by nine spaces for the
        // unused places.
        row("many places, found at once", 0.3333333333, "0/??????????", "1/3         ");
        // Literals, padding, text.
        row("padding", 12.5, "_(0.0_)", " 12.5 ");
        row("escaped", 5, "\\[0\\]", "[5]");
        row("unquoted characters", 5, "(0)+-$", "(5)+-$");
        // Dates and times.
        row("yyyy/m/d", 45017, "yyyy/m/d", "2023/4/1");
        row("weekday in brackets", 45017, "yyyy/mm/dd(aaa)", "2023/04/01(土)");
        row("m\"月\"d\"日\"", 45017, "m\"月\"d\"日\"", "4月1日");
        row("mmm", 45017, "mmm", "Apr");
        row("mmmm", 45017, "mmmm", "April");
        row("mmmmm", 45017, "mmmmm", "A");
        row("ddd", 45017, "ddd", "Sat");
        row("dddd", 45017, "dddd", "Saturday");
        row("aaaa", 45017, "aaaa", "土曜日");
        row("yy", 45017, "yy", "23");
        row("h:mm", 0.5, "h:mm", "12:00");
        row("h:mm of a date", 45017.75, "h:mm", "18:00");
        // The letters mm mean month or minute depending on their neighbours: minutes after an hour
        // or before seconds, as in this row and the next, and the month elsewhere.
        row("mm after h is minutes", 0.5 + 5.0 / 1440, "h:mm", "12:05");
        row("mm before ss is minutes", 5.0 / 1440 + 7.0 / 86400, "mm:ss", "05:07");
        // 59.6 seconds round to 60, which must carry into the minutes; rounding the seconds field
        // alone would show 0:00:60. With a decimal in the code, as in the next row, rounding moves
        // to tenths.
        row("h:mm:ss rounds", 1.0 / 86400 * 59.6, "h:mm:ss", "0:01:00");
        row("tenths of a second", 1.0 / 86400 * 1.26, "mm:ss.0", "00:01.3");
        row("AM/PM", 0.75, "h:mm AM/PM", "6:00 PM");
        row("AM/PM midnight", 0, "h:mm AM/PM", "12:00 AM");
        row("A/P", 0.25, "h A/P", "6 A");
        row("午前/午後", 0.75, "午前/午後h時mm分", "午後6時00分");
        // Brackets count the whole elapsed time without wrapping: 1.5 days is 36 hours, where a
        // plain h would show 12.
        row("elapsed hours", 1.5, "[h]:mm", "36:00");
        row("elapsed minutes", 1.0 / 24, "[mm]:ss", "60:00");
        row("elapsed seconds", 1.0 / 1440, "[ss]", "60");
        row("date and time", 45017.5, "yyyy/m/d h:mm", "2023/4/1 12:00");
        // This tag stands for the system's long date, so the Japanese pattern is shown and the
        // English one written after the tag is ignored. The next row does the same for the long
        // time.
        row("long date", 45017, "[$-F800]dddd, mmmm dd, yyyy", "2023年4月1日");
        row("long time", 0.5, "[$-F400]h:mm:ss AM/PM", "12:00:00");
        // Japanese eras, on both sides of their first days.
        row("Showa's last day", 32515, "[$-411]ggge\"年\"m\"月\"d\"日\"", "昭和64年1月7日");
        row("Heisei's first day", 32516, "[$-411]ggge\"年\"m\"月\"d\"日\"", "平成1年1月8日");
        // The gannen tag writes the first year of an era as 元; without it the row above shows 1.
        row("Heisei's first day, gannen", 32516, "[$-ja-JP-x-gannen]ggge\"年\"", "平成元年");
        row("Heisei's last day", 43585, "[$-411]ggge\"年\"m\"月\"d\"日\"", "平成31年4月30日");
        row("Reiwa's first day", 43586, "[$-411]ggge\"年\"m\"月\"d\"日\"", "令和1年5月1日");
        row("ge.m.d", 43586, "[$-411]ge.m.d", "R1.5.1");
        row("gg ee", 45017, "[$-ja-JP]gg ee", "令 05");
        row("Taisho", 5000, "ggge\"年\"", "大正2年");
        row("Meiji", 100, "ggge\"年\"", "明治33年");
        // Kanji and full-width numerals.
        row("DBNum1", 1234, "[DBNum1]General", "千二百三十四");
        row("DBNum1 ten thousands", 20015, "[DBNum1]0", "二万十五");
        row("DBNum2", 1234, "[DBNum2]General", "壱阡弐百参拾四");
        row("DBNum3", 1234, "[DBNum3]0", "１２３４");
        row("DBNum1 date", 45017, "[DBNum1][$-411]ggge\"年\"m\"月\"d\"日\"", "令和五年四月一日");
        // General.
        row("General", 1234567.891, "General", "1234567.891");
        // General has 11 characters here and the minus sign uses one of them, so this value loses
        // its last decimal while the positive one above keeps all three.
        row("General negative", -1234567.891, "General", "-1234567.89");
        row("General too long", 123456789012, "General", "1.23457E+11");
        row("General tiny", 1e-10, "General", "1E-10");
        row("General small", 0.0001234, "General", "0.0001234");
        // The sum is stored as slightly more than 0.3; the tail far beyond the shown digits must
        // not appear.
        row("General sum", 0.1 + 0.2, "General", "0.3");
        row("G/標準", 12.5, "G/標準", "12.5");
        row("General among literals", 12, "General\"個\"", "12個");
        // Codes that do not parse show General.
        row("unknown tag", 1.5, "[Redd]0", "1.5");
        row("open quote", 1.5, "0\"abc", "1.5");
        row("five sections", 1.5, "0;0;0;@;0", "1.5");
    }
    void shown() {
        QFETCH(double, value);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(engine::formatNumber(value, code.toStdString())), shown);
    }

    void colours_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("colour");
        QTest::newRow("red negative") << -1.0 << "#,##0;[Red]-#,##0" << 3;
        // Colour 0 means the section used names no colour; the red belongs to the negative section
        // alone.
        QTest::newRow("positive of that") << 1.0 << "#,##0;[Red]-#,##0" << 0;
        QTest::newRow("blue") << 1.0 << "[Blue]0" << 5;
        QTest::newRow("Color10") << 1.0 << "[Color10]0" << 10;
        QTest::newRow("condition's colour") << 150.0 << "[Red][>=100]0;0" << 3;
    }
    void colours() {
        QFETCH(double, value);
        QFETCH(QString, code);
        QFETCH(int, colour);
        QCOMPARE(engine::formatValue(value, code.toStdString()).colour, colour);
    }

    // *x repeats x where it stands, to the cell's width; the text is the rest.
    void fill() {
        const engine::FormattedValue accounting = engine::formatValue(1234, "\"¥\"* #,##0");
        QCOMPARE(QString::fromStdString(accounting.text), QString("¥1,234"));
        // fillAt is a byte offset into the UTF-8 text, not a count of characters. The yen sign
        // takes two bytes, so the fill goes in at 2, between the sign and the first digit.
        QCOMPARE(accounting.fillAt, std::string("¥").size());
        QCOMPARE(QString::fromStdString(accounting.fill), QString(" "));
        const engine::FormattedValue dashes = engine::formatValue(12, "0*-");
        QCOMPARE(dashes.fillAt, std::size_t(2));
        QCOMPARE(dashes.fill, std::string("-"));
        // A code without a fill reports npos, since 0 would be a real place at the front of the
        // text.
        QCOMPARE(engine::formatValue(12, "0").fillAt, std::string::npos);
    }

    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("@ with a suffix") << "山田"
                                         << "@\"様\""
                                         << "山田様";
        QTest::newRow("fourth section") << "abc"
                                        << "0;-0;0;\"[\"@\"]\""
                                        << "[abc]";
        // Number sections do not apply to text: without an @ section the string is shown
        // unchanged.
        QTest::newRow("no text section") << "abc"
                                         << "0.00"
                                         << "abc";
        QTest::newRow("General") << "abc"
                                 << "General"
                                 << "abc";
    }
    void texts() {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(
                     engine::formatTextValue(text.toStdString(), code.toStdString()).text),
                 shown);
    }

    // General in a narrower cell: digits dropped, then scientific, then #.
    void generalFitted_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("chars");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits") << 1234567.0 << 7 << "1234567";
        QTest::newRow("decimals dropped") << 1234.5678 << 6 << "1234.6";
        QTest::newRow("to a whole number") << 1234.5678 << 4 << "1235";
        QTest::newRow("scientific") << 12345678.0 << 7 << "1.2E+07";
        // 1.2E+06 needs seven characters and only six are available, so the mantissa drops to one
        // digit. At four characters even 1E+06 does not fit, and the next row gives # signs.
        QTest::newRow("scientific, one digit") << 1234567.0 << 6 << "1E+06";
        QTest::newRow("too narrow") << 1234567.0 << 4 << "####";
        QTest::newRow("small") << 0.000123456 << 8 << "0.000123";
    }
    void generalFitted() {
        QFETCH(double, value);
        QFETCH(int, chars);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(engine::generalText(value, chars)), shown);
    }

    void dateCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("date");
        QTest::newRow("yyyy/m/d") << "yyyy/m/d" << true;
        QTest::newRow("h:mm") << "h:mm" << true;
        QTest::newRow("era") << "[$-411]ge.m.d" << true;
        // An E followed by a sign is an exponent, so this code is a number's, although a plain e
        // counts as an era year. Letters inside quotes, as in the next row, do not count either.
        QTest::newRow("scientific") << "0.00E+00" << false;
        QTest::newRow("quoted letters") << "0\"days\"" << false;
        QTest::newRow("General") << "General" << false;
        QTest::newRow("elapsed") << "[h]:mm" << true;
    }
    void dateCodes() {
        QFETCH(QString, code);
        QFETCH(bool, date);
        QCOMPARE(engine::isDateFormatCode(code.toStdString()), date);
    }
};

// This file brings its own main, so it has to be built as a program separate from the workbook
// engine's tests.
QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_number_format.moc"
