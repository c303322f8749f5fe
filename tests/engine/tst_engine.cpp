// The built-in workbook engine: references, values and formulas, borders, geometry,
// merges, sheets, and number-format display.
#include <QtTest>

#include "engine/geometry.h"
#include "engine/number_format.h"
#include "engine/workbook.h"

using namespace engine;

// Exercises the engine through its public calls and compares the answers, mostly as text. Qt Test
// calls each slot once per row of the table built by the slot of the same name ending in _data, or
// once if there is none. Tests on the shared sheet write to it, then read back the value, the
// displayed text, the formula, the style or the merges. Sheet naming, sheet order and the text
// limit use a workbook of their own. Refusals are expected as an Error, and several tests then
// check that the refused call left nothing behind.
class TestEngine : public QObject {
    Q_OBJECT

    std::shared_ptr<Workbook> book;
    // Sheet 1 of the book, since sheets are numbered from 1. Cells are addressed row first:
    // cellRect(4, 3) is C4.
    std::shared_ptr<Worksheet> sheet;

private slots:
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // cells, styles, widths or merges left by another. State built in one test cannot be relied on
    // in the next.
    void init() {
        book = std::make_shared<Workbook>("Book1", 1);
        sheet = book->sheet(1);
    }

    void rangeRefs_data() {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("cell") << "C4"
                              << "C4";
        QTest::newRow("lower case and $") << "$c$4"
                                          << "C4";
        QTest::newRow("range") << "C2:BP2"
                               << "C2:BP2";
        QTest::newRow("reversed corners") << "BP52:C6"
                                          << "C6:BP52";
        // The far corner of the grid: XFD is column 24*676 + 6*26 + 4 = 16384, and the last row is
        // 1048576. The refused references below step one past each limit.
        QTest::newRow("last cell") << "XFD1048576"
                                   << "XFD1048576";
        // A reference without rows spans the full height, and one without columns the full width.
        // The written form then names both corners, so B:B does not come back as B:B.
        QTest::newRow("whole column") << "B:B"
                                      << "B1:B1048576";
        QTest::newRow("whole rows") << "3:5"
                                    << "A3:XFD5";
    }
    void rangeRefs() {
        QFETCH(QString, ref);
        QFETCH(QString, normalised);
        // The trip through parseRangeRef and rectName gives one spelling per rectangle: capitals,
        // no $, the top left corner first, and no colon when the range is a single cell.
        QCOMPARE(QString::fromStdString(rectName(parseRangeRef(ref.toStdString()))), normalised);
    }

    void rangeRefsRefused_data() {
        QTest::addColumn<QString>("ref");
        // XFE1 is one column and A1048577 one row too far; C0 and A01 fail on the row number,
        // where zero and a leading zero are not accepted. C4:D mixes a cell with a whole column,
        // and the open ends of "C4:" and ":C4" are not filled in.
        for (const char* r : {"", "C0", "1A", "ZZZZZZ9", "XFE1", "A1048577", "C4:", ":C4", "C 4",
                              "C4:D", "A01", "$", "C4;D5", "全体"})
            QTest::newRow(r[0] ? r : "empty") << QString::fromUtf8(r);
    }
    void rangeRefsRefused() {
        QFETCH(QString, ref);
        QVERIFY_THROWS_EXCEPTION(Error, parseRangeRef(ref.toStdString()));
    }

    // Text is read as the sheet reads typing; values read back with their kind.
    void typedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("isDate");
        QTest::newRow("text") << "工事項目" << int(ValueKind::Text) << "工事項目" << false;
        QTest::newRow("integer") << "123" << int(ValueKind::Number) << "123" << false;
        QTest::newRow("decimal") << "-1.5" << int(ValueKind::Number) << "-1.5" << false;
        QTest::newRow("date text") << "2021/4/1" << int(ValueKind::Number) << "2021/4/1" << true;
        QTest::newRow("a date of 1900's first months")
            << "1900/1/1" << int(ValueKind::Number) << "1900/1/1" << true;
        QTest::newRow("1900/2/28") << "1900/2/28" << int(ValueKind::Number) << "1900/2/28" << true;
        QTest::newRow("1900/3/1") << "1900/3/1" << int(ValueKind::Number) << "1900/3/1" << true;
        // The leading apostrophe forces text and is not part of the value, so the cell shows 123
        // while its kind stays Text.
        QTest::newRow("quoted number") << "'123" << int(ValueKind::Text) << "123" << false;
        // A string shaped like a date but naming a day that February lacks stays text; it does not
        // roll over to 2 March.
        QTest::newRow("not a date") << "2021/2/30" << int(ValueKind::Text) << "2021/2/30" << false;
        QTest::newRow("spaces kept") << " 5 " << int(ValueKind::Text) << " 5 " << false;
        QTest::newRow("empty clears") << "" << int(ValueKind::Empty) << "" << false;
    }
    void typedText() {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(bool, isDate);
        // Filling the cell first gives the "empty clears" row something to clear. On an untouched
        // cell that row would pass even if setting an empty text did nothing.
        sheet->setText(cellRect(1, 1), "old");
        sheet->setText(cellRect(1, 1), typed.toStdString());
        const CellValue v = sheet->value(1, 1);
        QCOMPARE(int(v.kind), kind);
        QCOMPARE(v.isDate, isDate);
        QCOMPARE(QString::fromStdString(sheet->displayText(1, 1)), shown);
        if (typed == "1900/1/1") QCOMPARE(v.number, 1.0);  // day 1, as the spreadsheet has it
        // 1900/2/28 is day 59 and 1900/3/1 is day 61, because the date system counts a 29 February
        // 1900 as day 60. Counting real calendar days would give 60 here.
        if (typed == "1900/3/1") QCOMPARE(v.number, 61.0);
    }

    void dateKeepsItsFormat() {
        // 44287 is the serial of 2021/4/1. No format is set beforehand, so the yyyy/m/d display
        // comes from setDate itself.
        sheet->setDate(cellRect(4, 3), 44287);
        QCOMPARE(QString::fromStdString(sheet->displayText(4, 3)), QString("2021/4/1"));
        const auto d = sheet->styles().numberFormatId("d");
        // The style holds the id of a format, not its code, so the code is turned into an id first
        // and the callback captures that id. Only the display changes: day 1 of the month is
        // shown, while the cell still holds 44287.
        sheet->applyStyle(cellRect(4, 3), [d](CellStyle& s) { s.numberFormat = d; });
        QCOMPARE(QString::fromStdString(sheet->displayText(4, 3)), QString("1"));
        QVERIFY(sheet->value(4, 3).isDate);  // "d" still shows a date
    }

    void weekdayFormulaFollowsItsCell() {
        sheet->setDate(cellRect(4, 3), 44287);  // a Thursday
        // The formula in C5 reads C4, and nothing asks for a recalculation after C4 changes. The
        // later reads must therefore see the new weekday: 44287 gives 木, 44289 gives 土.
        sheet->setText(cellRect(5, 3), "=TEXT(C4,\"aaa\")");
        QCOMPARE(QString::fromStdString(sheet->value(5, 3).text), QString("木"));
        QCOMPARE(QString::fromStdString(sheet->formula(5, 3)), QString("=TEXT(C4,\"aaa\")"));
        sheet->setDate(cellRect(4, 3), 44289);
        QCOMPARE(QString::fromStdString(sheet->value(5, 3).text), QString("土"));
        // C6 depends on C4 only through C5. Setting C4 to 44290, a Sunday, must pass through both
        // formulas before C6 reads 日.
        sheet->setText(cellRect(6, 3), "=C5");  // a chain is followed too
        sheet->setDate(cellRect(4, 3), 44290);
        QCOMPARE(QString::fromStdString(sheet->value(6, 3).text), QString("日"));
    }

    void unknownFormulaIsKept() {
        sheet->setText(cellRect(1, 1), "=SUM(A2:A3)");
        QCOMPARE(QString::fromStdString(sheet->formula(1, 1)), QString("=SUM(A2:A3)"));
        // A formula the engine does not evaluate has an Empty value, but its source text survives,
        // so reading the formula back loses nothing.
        QCOMPARE(int(sheet->value(1, 1).kind), int(ValueKind::Empty));
        sheet->setText(cellRect(1, 2), "=A1+");  // malformed: kept as written, never a crash
        QCOMPARE(QString::fromStdString(sheet->formula(1, 2)), QString("=A1+"));
    }

    void formatNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("d") << 44287.0 << "d"
                           << "1";
        QTest::newRow("aaa") << 44287.0 << "aaa"
                             << "木";
        QTest::newRow("aaaa") << 44290.0 << "aaaa"
                              << "日曜日";
        QTest::newRow("long date") << 44287.0 << "yyyy/mm/dd"
                                   << "2021/04/01";
        QTest::newRow("short date") << 44287.0 << "yyyy/m/d"
                                    << "2021/4/1";
        QTest::newRow("quoted literal") << 44287.0 << "m\"月\"d\"日\""
                                        << "4月1日";
        QTest::newRow("locale tag") << 44287.0 << "[$-411]aaa"
                                    << "木";
        QTest::newRow("general integer") << 12345.0 << "General"
                                         << "12345";
        QTest::newRow("general fraction") << 0.25 << "General"
                                          << "0.25";
        // The 1900 date system counts a 1900/02/29 that never was: day 1 is 1900/01/01.
        QTest::newRow("day 0") << 0.0 << "yyyy/m/d"
                               << "1900/1/0";
        QTest::newRow("day 1") << 1.0 << "yyyy/m/d"
                               << "1900/1/1";
        QTest::newRow("day 59") << 59.0 << "yyyy/mm/dd"
                                << "1900/02/28";
        QTest::newRow("day 60, the day that never was") << 60.0 << "yyyy/m/d"
                                                        << "1900/2/29";
        QTest::newRow("day 61") << 61.0 << "yyyy/m/d"
                                << "1900/3/1";
        // 2958465 is 9999/12/31, the last date a four-digit year can hold. One day more, a huge
        // number or a negative one has no date to show, so the cell is filled with # signs
        // instead.
        QTest::newRow("past the last day") << 2958466.0 << "yyyy/m/d"
                                           << "########";
        QTest::newRow("1e300") << 1e300 << "yyyy/m/d"
                               << "########";
        QTest::newRow("negative") << -1.0 << "yyyy/m/d"
                                  << "########";
        // An exponent is a number's, not the era year's: no date comes of it.
        QTest::newRow("scientific") << 44287.0 << "0.00E+00"
                                    << "4.43E+04";
    }
    void formatNumber() {
        QFETCH(double, value);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(engine::formatNumber(value, code.toStdString())), shown);
    }

    // Each row: a sequence of sets on one edge ("S<n>" LineStyle, "W<n>" Weight).
    void borderResolution_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("style");
        QTest::newRow("hairline weight alone") << QStringList{"W1"} << int(BorderStyle::Hair);
        // Order matters on an edge. A hairline weight set first survives a later continuous style,
        // so W1 then S1 stays Hair, while S1 alone gives Thin.
        QTest::newRow("hair then continuous") << QStringList{"W1", "S1"} << int(BorderStyle::Hair);
        QTest::newRow("continuous") << QStringList{"S1"} << int(BorderStyle::Thin);
        QTest::newRow("12") << QStringList{"S12"} << int(BorderStyle::MediumDashDotDot);
        QTest::newRow("12 over hair")
            << QStringList{"W1", "S12"} << int(BorderStyle::MediumDashDotDot);
        // Style 12 wins whether the hairline weight comes before or after it. Returning to
        // continuous then gives Thin, so the medium look of 12 does not linger on the edge.
        QTest::newRow("hair weight over 12")
            << QStringList{"S12", "W1"} << int(BorderStyle::MediumDashDotDot);
        QTest::newRow("continuous over 12") << QStringList{"S12", "S1"} << int(BorderStyle::Thin);
        QTest::newRow("none clears") << QStringList{"W1", "S-4142"} << int(BorderStyle::None);
        QTest::newRow("medium") << QStringList{"S1", "W-4138"} << int(BorderStyle::Medium);
        QTest::newRow("dash") << QStringList{"S-4115"} << int(BorderStyle::Dashed);
        QTest::newRow("double") << QStringList{"S-4119"} << int(BorderStyle::Double);
    }
    void borderResolution() {
        QFETCH(QStringList, steps);
        QFETCH(int, style);
        BorderEdge e;
        for (const QString& s : steps) {
            // The number after the letter may be negative, as in S-4142, and toInt reads the sign
            // too. Steps run in list order on one edge that starts with nothing set.
            const int v = s.mid(1).toInt();
            if (s[0] == 'S')
                e.setLineStyle(v);
            else
                e.setWeight(v);
        }
        QCOMPARE(int(e.style()), style);
    }

    void bordersOnEveryCell() {
        // The top border goes on all nine cells, not only along the outline of the range. C7 lies
        // just below it and must stay without one, since a change reaches only the cells it was
        // given.
        sheet->applyStyle(parseRangeRef("C4:E6"),
                          [](CellStyle& s) { s.borders[kTop].setLineStyle(12); });
        for (int r = 4; r <= 6; ++r)
            for (int c = 3; c <= 5; ++c)
                QCOMPARE(int(sheet->styleAt(r, c).borders[kTop].style()),
                         int(BorderStyle::MediumDashDotDot));
        QCOMPARE(int(sheet->styleAt(7, 3).borders[kTop].style()), int(BorderStyle::None));
        // Cells sharing a style share one entry.
        QCOMPARE(sheet->find(4, 3)->style, sheet->find(6, 5)->style);
    }

    // A change over a range whose cells hold many styles (more than the change keeps track
    // of in place): each cell keeps what it had and gains the change.
    void changeOverManyStyles() {
        // Each column gets its own fill, so the second change meets twenty different styles, each
        // held by two cells.
        constexpr int kStyles = 20;
        for (int c = 1; c <= kStyles; ++c)
            for (int r = 1; r <= 2; ++r)
                sheet->applyStyle(cellRect(r, c), [c](CellStyle& s) {
                    s.fillColor = static_cast<std::int16_t>(c);
                });
        // The rectangle reads top, left, bottom, right: rows 1 to 2, columns 1 to 20. The callback
        // touches only the top border, so each fill has to come through from the style the cell
        // already had.
        sheet->applyStyle({1, 1, 2, kStyles},
                          [](CellStyle& s) { s.borders[kTop].setLineStyle(12); });
        for (int c = 1; c <= kStyles; ++c)
            for (int r = 1; r <= 2; ++r) {
                QCOMPARE(int(sheet->styleAt(r, c).fillColor), c);
                QCOMPARE(int(sheet->styleAt(r, c).borders[kTop].style()),
                         int(BorderStyle::MediumDashDotDot));
            }
        // The two cells of column 17 must still share one style entry after the change, while
        // columns 16 and 17, which differ in fill, must not be folded into one.
        QCOMPARE(sheet->find(1, 17)->style, sheet->find(2, 17)->style);
        QVERIFY(sheet->find(1, 16)->style != sheet->find(1, 17)->style);
    }

    void geometry_data() {
        QTest::addColumn<double>("chars");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("stored");
        // Whole characters here take 8 pixels each plus 5: 2 gives 21 and 11 gives 93. The stored
        // width is the pixel count divided by 8, so 21 is kept as 2.625.
        QTest::newRow("2") << 2.0 << 21 << 2.625;
        QTest::newRow("11") << 11.0 << 93 << 11.625;
        QTest::newRow("1") << 1.0 << 13 << 1.625;
        QTest::newRow("default") << 8.38 << 72 << 9.0;
        // Below one character the padding shrinks as well: half of the 13 pixels of one character
        // is 6.5, rounded to 7. The rule for wider columns would have given 9.
        QTest::newRow("half") << 0.5 << 7 << 0.875;
    }
    void geometry() {
        QFETCH(double, chars);
        QFETCH(int, pixels);
        QFETCH(double, stored);
        QCOMPARE(geometry::columnPixels(chars), pixels);
        QCOMPARE(geometry::storedColumnWidth(pixels), stored);
    }

    void leftAndTop() {
        sheet->setColumnWidth(1, 1, 2);
        sheet->setColumnWidth(2, 2, 11);
        sheet->setColumnWidth(3, 68, 2);
        sheet->setRowHeight(1, 100, 14.25);
        QCOMPARE(sheet->columnLeft(1), 0.0);
        // Positions are in points, at 0.75 point a pixel. Columns 1 and 2 take 21 + 93 = 114
        // pixels, so column 3 starts at 85.5.
        QCOMPARE(sheet->columnLeft(3), (21 + 93) * 0.75);
        // Columns 3 to 68 are 66 columns of 21 pixels, 1386 in all. With the first two that makes
        // 1500 pixels, or 1125 points. Pixels are added up as whole numbers and turned into points
        // at the end.
        QCOMPARE(sheet->columnLeft(69), (21 + 93 + 66 * 21) * 0.75);
        QCOMPARE(sheet->columnLeft(70), (21 + 93 + 66 * 21 + 72) * 0.75);  // default beyond
        QCOMPARE(sheet->rowTop(4), 3 * 14.25);
        // Rows 1 to 100 have the height set above and row 101 falls back to the default 13.5,
        // giving 1425 + 13.5 = 1438.5 points.
        QCOMPARE(sheet->rowTop(102), 100 * 14.25 + 13.5);
        QVERIFY_THROWS_EXCEPTION(Error, sheet->setColumnWidth(1, 1, 256));
        QVERIFY_THROWS_EXCEPTION(Error, sheet->setRowHeight(1, 1, -1));
    }

    void mergeKeepsTopLeftAndAbsorbsOverlaps() {
        sheet->setText(cellRect(3, 2), "工事項目");
        sheet->setText(cellRect(4, 2), "lost");
        sheet->merge(parseRangeRef("B3:B5"));
        QCOMPARE(int(sheet->value(4, 2).kind), int(ValueKind::Empty));
        QCOMPARE(QString::fromStdString(sheet->value(3, 2).text), QString("工事項目"));
        // B5 already belongs to the merge B3:B5, so the new range grows to the rectangle that
        // holds both, B3:C6, and replaces the old entry. Two overlapping merges never remain in
        // the list here.
        sheet->merge(parseRangeRef("B5:C6"));
        QCOMPARE(sheet->merges().size(), std::size_t(1));
        QVERIFY(sheet->merges()[0] == parseRangeRef("B3:C6"));
        // Any cell inside a merge is enough to undo it; B4 is neither its corner nor its whole
        // range.
        sheet->unmerge(cellRect(4, 2));
        QVERIFY(sheet->merges().empty());
    }

    void hugeRangeRefused() {
        // A whole column cell by cell would be a million cells: refused, nothing allocated.
        QVERIFY_THROWS_EXCEPTION(Error, sheet->applyStyle(parseRangeRef("C:C"), [](CellStyle& s) {
            s.shrinkToFit = true;
        }));
        // A last row of 0 means the sheet is still empty, so the range was refused before the
        // first cell was made.
        QCOMPARE(sheet->lastRow(), 0);
    }

    void sheetsAddBeforeActive() {
        Workbook wb("Book1", 1);
        wb.addSheetBeforeActive();
        // A new sheet becomes the active one, so the second goes in front of Sheet2 and the order
        // is Sheet3, Sheet2, Sheet1. Had Sheet1 stayed active, Sheet3 would have landed in the
        // middle.
        wb.addSheetBeforeActive();
        QCOMPARE(wb.sheetCount(), 3);
        QCOMPARE(QString::fromStdString(wb.sheet(1)->name()), QString("Sheet3"));
        QCOMPARE(QString::fromStdString(wb.sheet(3)->name()), QString("Sheet1"));
        QCOMPARE(wb.activeSheet(), 1);
        // Names are matched without regard to case, and comparing the raw pointers shows that name
        // and index lead to the same object, not to a copy.
        QCOMPARE(wb.sheet("sHEET2").get(), wb.sheet(2).get());
        QVERIFY_THROWS_EXCEPTION(Error, wb.sheet(4));
        QVERIFY_THROWS_EXCEPTION(Error, wb.sheet("Sheet9"));
    }

    void renameRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("japanese") << "全体工程表" << true;
        // The limit of 31 counts characters, not bytes: this kanji takes three bytes in UTF-8, so
        // the accepted name is 93 bytes long.
        QTest::newRow("31 characters") << QString(31, QChar(0x5de5)) << true;
        QTest::newRow("32 characters") << QString(32, 'x') << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("bracket") << "a[1]" << false;
        QTest::newRow("taken, other case") << "SHEET2" << false;
        // A sheet may change the case of its own name. The check for taken names must leave out
        // the sheet being renamed, or this would clash with itself.
        QTest::newRow("own name") << "sheet1" << true;
        QTest::newRow("vertical tab") << "a\vb" << false;
        QTest::newRow("tab") << "a\tb" << false;
    }
    void renameRules() {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        // Two sheets are needed so that SHEET2 is already taken when Sheet1 is renamed.
        Workbook wb("Book1", 2);
        auto s = wb.sheet(1);
        if (ok) {
            wb.renameSheet(*s, name.toStdString());
            QCOMPARE(QString::fromStdString(s->name()), name);
        } else {
            QVERIFY_THROWS_EXCEPTION(Error, wb.renameSheet(*s, name.toStdString()));
            QCOMPARE(QString::fromStdString(s->name()), QString("Sheet1"));
        }
    }

    void cellTextLimit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("32767 letters") << QString(32767, 'x') << true;
        QTest::newRow("32768 letters") << QString(32768, 'x') << false;
        // As with sheet names, characters are counted: 32767 kanji pass although they fill 98301
        // bytes of UTF-8.
        QTest::newRow("32767 kanji") << QString(32767, QChar(0x5de5)) << true;
        QTest::newRow("32768 kanji") << QString(32768, QChar(0x5de5)) << false;
    }
    void cellTextLimit() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        if (ok) {
            s->setText(cellRect(1, 1), text.toStdString());
            QCOMPARE(QString::fromStdString(s->value(1, 1).text), text);
        } else {
            QVERIFY_THROWS_EXCEPTION(Error, s->setText(cellRect(1, 1), text.toStdString()));
            // Text over the limit is refused whole. The cell stays empty and does not keep a
            // shortened text.
            QCOMPARE(s->value(1, 1).kind, ValueKind::Empty);
        }
    }
};

// Supplies main with a QCoreApplication, so the tests run without a display. The moc include after
// it is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
