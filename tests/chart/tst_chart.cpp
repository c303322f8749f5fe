// Chart generation: the call sequence against the recorder, the layout of every division
// count read back from the engine's sheet, month labels, weekday colours, Sunday fills,
// titles, and the division count proposal.
#include <QtTest>

#include "automation/builtin/builtin_engine.h"
#include "automation/registry.h"
#include "chart/block_layout.h"
#include "chart/chart_generator.h"
#include "chart/chart_layout.h"
#include "chart/division_count.h"
#include "core/column_name.h"
#include "core/date_text.h"
#include "core/days_off.h"
#include "core/holidays.h"
#include "engine/workbook.h"
#include "support/proxy_engine.h"

using namespace chart;
using core::CivilDate;

Q_DECLARE_METATYPE(CivilDate)

namespace {
// The first day doubles as the start of the works, and completion stays empty, so titles show an
// empty pair of brackets unless a test fills it in. The division count is passed as text, which
// lets other tests hand over values that are not numbers.
ChartInputs inputs(const std::string& firstDay, int n, bool sundays = true) {
    ChartInputs in;
    in.workName = "〇〇〇〇新築電気設備工事";
    in.company = "〇〇〇〇株式会社";
    in.start = firstDay;
    in.firstDay = firstDay;
    in.divisions = std::to_string(n);
    in.sundayColouring = sundays;
    return in;
}

// A generated chart's sheet in the engine.
std::shared_ptr<engine::Worksheet> generate(const ChartInputs& in) {
    ChartRefs refs;
    generateChart(in, refs, {});
    // Turns the automation handle into the engine's own sheet, so tests can read styles and
    // formulas without further automation calls. The shared pointer outlives the local refs.
    return automation::builtinModel(refs.WorkSheet);
}

QString text(const engine::Worksheet& s, const char* ref) {
    // Reads the top left cell of the reference.
    const auto r = engine::parseRangeRef(ref);
    const engine::CellValue v = s.value(r.top, r.left);
    // Tested before the kind, because a date is held as a day number and would otherwise print as
    // a plain number. Dates come out padded, so BP4 of a chart from 2021/4/1 reads 2021/06/05;
    // other numbers get the six decimals of std::to_string.
    if (v.isDate)
        return QString::fromStdString(
            core::formatDateLong(core::fromDaySerial(static_cast<long long>(v.number))));
    return QString::fromStdString(v.kind == engine::ValueKind::Number ? std::to_string(v.number)
                                                                      : v.text);
}

// What a cell holds and shows, to compare two sheets cell by cell.
QString contents(const engine::Worksheet& s, int row, int col) {
    return QString::fromStdString(s.formula(row, col) + "|" + s.displayText(row, col));
}

const engine::CellStyle& style(const engine::Worksheet& s, int row, int col) {
    return s.styleAt(row, col);
}
// The Edge value is the index into the cell's borders. The line belongs to the cell it was set on:
// the right side of B and the left side of C are separate entries.
engine::BorderStyle edge(const engine::Worksheet& s, int row, int col, engine::Edge e) {
    return style(s, row, col).borders[static_cast<std::size_t>(e)].style();
}
}  // namespace

// Two kinds of check work together here. callSequence pins the exact order of automation calls,
// while the other chart tests look at the finished sheet. Tests that install no engine of their
// own rely on the default one being the built-in engine, since builtinModel has to find its sheet
// behind the handle.
class TestChart : public QObject {
    Q_OBJECT

private slots:
    void callSequence() {
        auto log = std::make_shared<automation::CallLog>();
        // The recorder wraps the built-in engine and passes calls on, so reads get real answers,
        // such as the sheet count or 木 for C5. It is in force while `use` lives and must be
        // installed before generateChart starts an engine.
        automation::ScopedEngine use(automation::recordingEngine(automation::builtinEngine(), log));
        ChartRefs refs;
        generateChart(inputs("2021/4/1", 1), refs, {});
        const QStringList lines = [&] {
            QStringList l;
            for (const auto& s : log->lines) l << QString::fromStdString(s);
            return l;
        }();
        // In the log := is a write and -> a read with its answer. The sheet count is read before
        // each addition until it reaches 3, so a new workbook that began with a different number
        // of sheets would change these lines.
        const QStringList setUp{
            "Excel.Workbooks.Add()",
            "WorkBook.Sheets.Count -> 1",
            "WorkBook.Sheets.Add()",
            "WorkBook.Sheets.Count -> 2",
            "WorkBook.Sheets.Add()",
            "WorkBook.Sheets.Count -> 3",
            "Name := \"全体工程表\"",
            "Range(\"A1:BP100\").Font.Name := \"ＭＳ Ｐ明朝\"",
            "Range(\"A1:BP100\").RowHeight := 14.25",
            "Range(\"A1:BP100\").Font.Size := 10",
            "PageSetup.TopMargin := 0",
            "PageSetup.BottomMargin := 0",
            "PageSetup.RightMargin := 15",
            "PageSetup.LeftMargin := 0",
            "PageSetup.CenterHorizontally := True",
            "PageSetup.CenterVertically := True",
            "PageSetup.FitToPagesTall := 1",
            "PageSetup.FitToPagesWide := 1",
            "PageSetup.PaperSize := 8",
            "PageSetup.Orientation := 2",
            "HPageBreaks.Add(Range(\"A54\"))",
            "Columns(1).ColumnWidth := 2",
            "Columns(2).ColumnWidth := 11",
            "Columns(3).ColumnWidth := 2",
        };
        QCOMPARE(lines.mid(0, setUp.size()), setUp);
        const qsizetype title = lines.indexOf("Columns(69).ColumnWidth := 1") + 1;
        QCOMPARE(lines.mid(title, 11),
                 (QStringList{
                     "Range(\"C2:BP2\").Font.Size := 12",
                     "Range(\"C6:BP52\").VerticalAlignment := 1",
                     "Range(\"C2\").Value := \"現場名 【 〇〇〇〇新築電気設備工事 】 作業所\"",
                     "Range(\"AB2\").Value := \"工期  :  着工【 2021/4/1 】～ 完成【  】\"",
                     "Range(\"BE2\").Value := \"〇〇〇〇株式会社\"",
                     "Range(\"B3:B5\").MergeCells := True",
                     "Range(\"B3:B5\").ShrinkToFit := True",
                     "Range(\"B3\").HorizontalAlignment := 3",
                     "Range(\"B3\").Value := \"工事項目\"",
                     "Range(\"C4:BP4\").HorizontalAlignment := 3",
                     // The first day column of block 1 (2021/4/1, a Thursday, the 1st).
                     "Range(\"C4\").HorizontalAlignment := 3",
                 }));
        // The weekday is written as a formula and its result read straight back, as the name
        // decides the font colour. C3 gets its month label twice because column C is both the
        // block's first column, labelled whatever its date, and here the 1st of a month, which
        // also brings the hair line on its left.
        QCOMPARE(lines.mid(title + 11, 11), (QStringList{
                                                "Range(\"C4\").Value := #2021/04/01#",
                                                "Range(\"C4\").Font.Size := 10",
                                                "Range(\"C4\").NumberFormatLocal := \"d\"",
                                                "Range(\"C5\").HorizontalAlignment := 3",
                                                "Range(\"C5\").Font.Size := 10",
                                                "Range(\"C5\").Value := \"=TEXT(C4,\"\"aaa\"\")\"",
                                                "Range(\"C5\").Value -> \"木\"",
                                                "Range(\"C3\").Value := \"4月\"",
                                                "Range(\"C3\").Borders(1).Weight := 1",
                                                "Range(\"C3\").Borders(1).LineStyle := 1",
                                                "Range(\"C3\").Value := \"4月\"",
                                            }));
        const qsizetype rules = lines.indexOf("Range(\"C3:BP3\").Borders(3).LineStyle := 12");
        // The checks below count from this index, so a missing line has to stop the test here.
        QVERIFY(rules > 0);
        // Eight rules for the single block, followed by six for the frame, so the weekday reads
        // begin at rules + 14. The last two ranges start at D, which leaves column C without a
        // separator on its left.
        QCOMPARE(lines.mid(rules, 8), (QStringList{
                                          "Range(\"C3:BP3\").Borders(3).LineStyle := 12",
                                          "Range(\"C4:BP4\").Borders(3).LineStyle := 12",
                                          "Range(\"C5:BP5\").Borders(3).LineStyle := 12",
                                          "Range(\"C5:BP5\").Borders(4).LineStyle := 12",
                                          "Range(\"C7:BP52\").Borders(1).Weight := 1",
                                          "Range(\"C7:BP52\").Borders(3).LineStyle := 1",
                                          "Range(\"D4:BP52\").Borders(1).Weight := 1",
                                          "Range(\"D4:BP52\").Borders(1).LineStyle := 1",
                                      }));
        QCOMPARE(lines.mid(rules + 8, 6), (QStringList{
                                              "Range(\"B5\").Borders(4).LineStyle := 12",
                                              "Range(\"B3:BP3\").Borders(3).LineStyle := 12",
                                              "Range(\"B3:B52\").Borders(1).LineStyle := 12",
                                              "Range(\"BQ3:BQ52\").Borders(1).LineStyle := 12",
                                              "Range(\"B52:BP52\").Borders(4).LineStyle := 12",
                                              "Range(\"B3:B52\").Borders(2).LineStyle := 12",
                                          }));
        // Sunday colouring reads every weekday cell once and fills each Sunday once.
        QCOMPARE(lines.mid(rules + 14, 4),
                 (QStringList{"Range(\"C5\").Value -> \"木\"", "Range(\"D5\").Value -> \"金\"",
                              "Range(\"E5\").Value -> \"土\"", "Range(\"F5\").Value -> \"日\""}));
        QCOMPARE(lines[rules + 18], QString("Range(\"F5:F52\").Interior.ColorIndex := 19"));
        // 66 reads for columns C to BP plus the fills. An exact total also shows that nothing
        // follows the colouring.
        QCOMPARE(lines.size(), rules + 14 + 66 + 9);  // nine Sundays from 2021/4/1 to 2021/6/5
    }

    // Every division count: block rows, dates, rules and fills where the tables put them.
    void layouts_data() {
        QTest::addColumn<int>("n");
        for (int n = 1; n <= 7; ++n) QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void layouts() {
        QFETCH(int, n);
        // Starting on a Sunday puts a fill in the very first day column, the edge case of the
        // firstSunday sum below.
        const auto s = generate(inputs("2021/4/4", n));  // a Sunday in column C
        const CivilDate first{2021, 4, 4};
        int j = 0;
        for (const Block& b : blocksFor(n)) {
            const int m = b.monthRow;
            // Blocks come in date order, 66 days apart: with two blocks the second starts on
            // 2021/4/4 + 66 = 2021/6/9. The counter moves on inside this expression, so j must not
            // be used again in the loop body.
            const auto blockFirst = core::fromDaySerial(core::toDaySerial(first) + 66 * j++);
            // Rows within a block: month m, day m + 1, weekday m + 2, then item rows from m + 3 to
            // lastRow.
            const engine::CellValue day = s->value(m + 1, kFirstDayColumn);
            QVERIFY(day.isDate);
            QCOMPARE(core::fromDaySerial(static_cast<long long>(day.number)), blockFirst);
            // The cell holds a full date and shows the day of the month alone.
            QCOMPARE(QString::fromStdString(s->displayText(m + 1, kFirstDayColumn)),
                     QString::number(blockFirst.day));
            QCOMPARE(QString::fromStdString(s->value(m, kFirstDayColumn).text),
                     QString::number(blockFirst.month) + "月");
            // The formula points at the day cell in its own column, so the first block has
            // =TEXT(D4,"aaa") in D5.
            QCOMPARE(QString::fromStdString(s->formula(m + 2, 4)),
                     QString("=TEXT(D%1,\"aaa\")").arg(m + 1));
            // Header rules: dash-dot-dot over the month, day and weekday rows and under the weekday
            // row.
            for (int row : {m, m + 1, m + 2})
                QCOMPARE(edge(*s, row, 40, engine::kTop), engine::BorderStyle::MediumDashDotDot);
            QCOMPARE(edge(*s, m + 2, 40, engine::kBottom), engine::BorderStyle::MediumDashDotDot);
            // Item rows: a line on top from the second item row; hair day separators from D.
            QCOMPARE(edge(*s, m + 4, 10, engine::kTop), engine::BorderStyle::Thin);
            QCOMPARE(edge(*s, b.lastRow, 10, engine::kTop), engine::BorderStyle::Thin);
            QCOMPARE(edge(*s, m + 1, 4, engine::kLeft), engine::BorderStyle::Hair);
            QCOMPARE(edge(*s, b.lastRow, kLastDayColumn, engine::kLeft), engine::BorderStyle::Hair);
            // The separators start at D; on the left of C the line belongs to column B, whose
            // right edge is checked below.
            QCOMPARE(edge(*s, m + 3, kFirstDayColumn, engine::kLeft), engine::BorderStyle::None);
            // Sunday fills: the weekday row down to the block's last row, every seventh column.
            const int firstSunday =
                kFirstDayColumn + (7 - core::weekday(core::toDaySerial(blockFirst))) % 7;
            // The first Sunday is at most column 9, so 56 columns on is column 65 at the furthest,
            // still within the 68.
            for (int c : {firstSunday, firstSunday + 7, firstSunday + 56}) {
                QCOMPARE(style(*s, m + 2, c).fillColor, std::int16_t(19));
                QCOMPARE(style(*s, b.lastRow, c).fillColor, std::int16_t(19));
                QCOMPARE(style(*s, m + 1, c).fillColor, std::int16_t(0));
                QCOMPARE(style(*s, m, c).fillColor, std::int16_t(0));
            }
            // The Monday next to it stays unfilled, so the fill is one column wide.
            QCOMPARE(style(*s, m + 2, firstSunday + 1).fillColor, std::int16_t(0));
            QCOMPARE(style(*s, m + 2, firstSunday).fontColor, std::int16_t(3));      // 日 in red
            QCOMPARE(style(*s, m + 2, firstSunday + 6).fontColor, std::int16_t(5));  // 土 in blue
        }
        // Frame, whatever the count.
        QCOMPARE(edge(*s, 3, 2, engine::kTop), engine::BorderStyle::MediumDashDotDot);
        QCOMPARE(edge(*s, 52, 30, engine::kBottom), engine::BorderStyle::MediumDashDotDot);
        QCOMPARE(edge(*s, 30, kFrameColumn, engine::kLeft), engine::BorderStyle::MediumDashDotDot);
        QCOMPARE(edge(*s, 30, 2, engine::kLeft), engine::BorderStyle::MediumDashDotDot);
        QCOMPARE(edge(*s, 30, 2, engine::kRight), engine::BorderStyle::MediumDashDotDot);
        QCOMPARE(edge(*s, 5, 2, engine::kBottom), engine::BorderStyle::MediumDashDotDot);
        // Row 52 ends the frame, and no division count may write below it.
        QCOMPARE(s->value(53, 3).kind, engine::ValueKind::Empty);
    }

    void sheetSetUp() {
        const auto s = generate(inputs("2021/4/1", 7));
        QCOMPARE(QString::fromStdString(s->name()), QString("全体工程表"));
        // The widths set are 2, 11, 2 and 1 characters; at 8 pixels a character plus 5 they come
        // to 21, 93, 21 and 13.
        QCOMPARE(s->columnPixels(1), 21);
        QCOMPARE(s->columnPixels(2), 93);
        QCOMPARE(s->columnPixels(68), 21);
        QCOMPARE(s->columnPixels(69), 13);
        // Row 100 and column 68 are the far corner of the range A1:BP100, so these two checks show
        // that the formatting covers it to the end.
        QCOMPARE(s->rowHeight(100), 14.25);
        QCOMPARE(s->pageSetup().paperSize, 8);
        QCOMPARE(s->pageSetup().orientation, 2);
        QVERIFY(s->pageSetup().fitToPage);
        QCOMPARE(s->rowBreaks(), std::set<int>{54});
        QCOMPARE(QString::fromStdString(s->styles().fontNames().at(style(*s, 100, 68).fontName)),
                 QString("ＭＳ Ｐ明朝"));
        // The title row's 12 points have to be set after the 10 points of the whole range, or they
        // would be lost.
        QCOMPARE(style(*s, 2, 3).fontSize, 12.0);
        QVERIFY(s->isMerged(engine::parseRangeRef("B3:B5")));
        // Item rows align to the top from row 6; the header rows above keep the centre.
        QCOMPARE(style(*s, 6, 3).vertical, engine::VAlign::Top);
        QCOMPARE(style(*s, 5, 3).vertical, engine::VAlign::Center);
    }

    void monthLabels_data() {
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("hair");
        // Columns follow from the day count: 1 May is 30 days after 1 April, so column 3 + 30 =
        // 33, AG; 1 June is 61 days after, column 64, BL. From 27 April, 1 July is day 65 and
        // falls in the last column, BP. The rows without a hair line are first columns that are
        // not the 1st.
        QTest::newRow("1st in C") << "2021/4/1"
                                  << "C3"
                                  << "4月" << true;
        QTest::newRow("May 1st") << "2021/4/1"
                                 << "AG3"
                                 << "5月" << true;
        QTest::newRow("June 1st") << "2021/4/1"
                                  << "BL3"
                                  << "6月" << true;
        QTest::newRow("month change, not the 1st in C") << "2021/4/20"
                                                        << "C3"
                                                        << "4月" << false;
        QTest::newRow("1st in BP") << "2021/4/27"
                                   << "BP3"
                                   << "7月" << true;
        QTest::newRow("block 2 in row 28") << "2021/4/1"
                                           << "C28"
                                           << "6月" << false;
    }
    void monthLabels() {
        QFETCH(QString, firstDay);
        QFETCH(QString, ref);
        QFETCH(QString, label);
        QFETCH(bool, hair);
        const auto s = generate(inputs(firstDay.toStdString(), 2));
        const auto r = engine::parseRangeRef(ref.toStdString());
        QCOMPARE(QString::fromStdString(s->value(r.top, r.left).text), label);
        // Compared as a truth value, so a hair line where none belongs fails as well.
        QCOMPARE(edge(*s, r.top, r.left, engine::kLeft) == engine::BorderStyle::Hair, hair);
        const auto h = style(*s, r.top, r.left).horizontal;
        // In the last column the label is right-aligned so that it runs to the left, away from the
        // frame.
        QCOMPARE(h, r.left == kLastDayColumn ? engine::HAlign::Right : engine::HAlign::General);
        // Text spreads into a neighbouring cell only if that cell is empty, so the neighbour on
        // the side the label runs to must hold nothing.
        QCOMPARE(s->value(r.top, r.left + (r.left == kLastDayColumn ? -1 : 1)).kind,
                 engine::ValueKind::Empty);
    }

    void datesRunOnAcrossBlocks() {
        const auto s = generate(inputs("2021/4/1", 2));
        // BP4 is the start plus 65 days and C29 the start plus 66, so no day is lost or repeated
        // between the blocks.
        QCOMPARE(text(*s, "BP4"), QString("2021/06/05"));
        QCOMPARE(text(*s, "C29"), QString("2021/06/06"));
    }

    void sundayColouringOff() {
        const auto s = generate(inputs("2021/4/4", 1, false));
        for (int c = 3; c <= 68; ++c) QCOMPARE(style(*s, 20, c).fillColor, std::int16_t(0));
        // The font colour of the weekday names does not depend on the option, which governs the
        // fill alone.
        QCOMPARE(style(*s, 5, 3).fontColor, std::int16_t(3));  // weekday names still coloured
    }

    // Holidays filled and red as Sundays are, in every block, whether Sundays are coloured
    // or not; with the option off the chart stays as it was.
    void holidayColouring_data() {
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<bool>("sundays");
        QTest::addColumn<QStringList>("holidays");  // the chart's holidays, in order
        const QStringList goldenWeek{"2026/04/29", "2026/05/03", "2026/05/04", "2026/05/05",
                                     "2026/05/06"};
        QTest::newRow("Golden Week 2026") << "2026/4/1" << 1 << true << goldenWeek;
        QTest::newRow("Golden Week, Sundays not coloured")
            << "2026/4/1" << 1 << false << goldenWeek;
        // Two blocks cover 132 days, up to 2027/1/10, so New Year's Day is the last holiday and
        // the one on 11 January falls just outside.
        QTest::newRow("September 2026 into block 2")
            << "2026/9/1" << 2 << true
            << QStringList{"2026/09/21", "2026/09/22", "2026/09/23", "2026/10/12",
                           "2026/11/03", "2026/11/23", "2027/01/01"};
        QTest::newRow("seven blocks from New Year 2021")
            << "2021/1/1" << 7 << true
            << QStringList{"2021/01/01", "2021/01/11", "2021/02/11", "2021/02/23", "2021/03/20",
                           "2021/04/29", "2021/05/03", "2021/05/04", "2021/05/05", "2021/07/22",
                           "2021/07/23", "2021/08/08", "2021/08/09", "2021/09/20", "2021/09/23",
                           "2021/11/03", "2021/11/23", "2022/01/01", "2022/01/10", "2022/02/11",
                           "2022/02/23", "2022/03/21"};
    }
    void holidayColouring() {
        QFETCH(QString, firstDay);
        QFETCH(int, divisions);
        QFETCH(bool, sundays);
        QFETCH(QStringList, holidays);
        ChartInputs in = inputs(firstDay.toStdString(), divisions, sundays);
        // The same inputs are generated twice with just the holiday option changed, so a
        // difference between the two sheets comes from that option.
        const auto plain = generate(in);
        in.holidayColouring = true;
        const auto coloured = generate(in);

        QStringList found;
        int changedCells = 0;
        for (const Block& b : blocksFor(divisions)) {
            for (int c = kFirstDayColumn; c <= kLastDayColumn; ++c) {
                const std::string column = core::columnName(c);
                const QString day =
                    text(*coloured, (column + std::to_string(b.monthRow + 1)).c_str());
                const bool holiday = core::isHoliday(core::parseDateText(day.toStdString()));
                if (holiday) found << day;
                // Taken from the weekday the sheet itself computed, not from the date.
                const bool sunday =
                    text(*coloured, (column + std::to_string(b.monthRow + 2)).c_str()) == "日";
                for (int r = b.monthRow; r <= b.lastRow; ++r) {
                    const engine::CellStyle& on = style(*coloured, r, c);
                    const engine::CellStyle& off = style(*plain, r, c);
                    QCOMPARE(contents(*coloured, r, c), contents(*plain, r, c));
                    // The month and day rows stay uncoloured even on a holiday, as they do on
                    // Sundays.
                    if (!holiday || r <= b.monthRow + 1) {
                        QCOMPARE(on, off);
                        continue;
                    }
                    QCOMPARE(on.fillColor, std::int16_t(19));
                    if (r == b.monthRow + 2) QCOMPARE(on.fontColor, std::int16_t(3));
                    // Starts from the coloured style and puts back what the option was allowed to
                    // change; the result must equal the plain style. With Sundays coloured,
                    // 2026/5/3, a Sunday, has nothing put back, so both styles must match in full.
                    // With Sundays not coloured its fill is put back but not the font, since 日 is
                    // red either way.
                    engine::CellStyle expected = on;
                    if (!(sunday && sundays)) expected.fillColor = off.fillColor;
                    if (r == b.monthRow + 2 && !sunday) expected.fontColor = off.fontColor;
                    QCOMPARE(off, expected);  // nothing else changed
                    // Counted so that a chart on which the option changed nothing cannot pass.
                    if (!(on == off)) ++changedCells;
                }
            }
        }
        // Blocks and columns are walked in date order, so the list needs no sorting.
        QCOMPARE(found, holidays);
        QVERIFY(changedCells > 0);
        // Outside the day columns, cell for cell the same.
        for (int r = 1; r <= 60; ++r)
            for (int c : {1, 2, kFrameColumn, kFrameColumn + 1}) {
                // Rows 1 to 60 run past the frame's last row, 52, to catch stray writes below it.
                QCOMPARE(contents(*coloured, r, c), contents(*plain, r, c));
                QCOMPARE(style(*coloured, r, c), style(*plain, r, c));
            }
    }

    // A seven-block chart with Saturdays, holidays and the customary closures: each day
    // column filled as its day is (Sundays, holidays and closed days pale yellow with a red
    // weekday, Saturdays pale blue with a blue one, working days not at all), and 工期 in
    // calendar and working days, these being the days the chart leaves white.
    void daysOffColoured() {
        ChartInputs in = inputs("2026/12/1", 7);
        in.completion = "2027/3/31";
        in.saturdayColouring = true;
        in.holidayColouring = true;
        // The first entry has no year and crosses New Year, so it applies again a year later; the
        // second is tied to one date. Seven blocks reach 2028/3/6 and so take in both year ends.
        in.closedDays = core::parseClosedDays("12/29-1/3 年末年始\n2027/2/15 近隣行事\n");
        ChartRefs refs;
        generateChart(in, refs, {});
        const auto s = automation::builtinModel(refs.WorkSheet);
        int white = 0;
        QStringList closed;
        for (const Block& b : blocksFor(7)) {
            for (int c = kFirstDayColumn; c <= kLastDayColumn; ++c) {
                const std::string column = core::columnName(c);
                const auto day = core::parseDateText(
                    text(*s, (column + std::to_string(b.monthRow + 1)).c_str()).toStdString());
                const QString weekday = text(*s, (column + std::to_string(b.monthRow + 2)).c_str());
                const bool saturday = weekday == "土", sunday = weekday == "日";
                // The days off are worked out here from plain dates rather than from
                // in.closedDays, so a mistake in reading the closures cannot hide in the
                // expectation.
                const bool off =
                    sunday || core::isHoliday(day) || (day.month == 12 && day.day >= 29) ||
                    (day.month == 1 && day.day <= 3) || day == core::CivilDate{2027, 2, 15};
                // A day off wins over Saturday: 2027/1/2 is a Saturday within the closure and gets
                // 19, not 24.
                const std::int16_t fill = off ? 19 : saturday ? 24 : 0;
                for (int r : {b.monthRow + 2, b.monthRow + 4, b.lastRow})
                    QVERIFY2(style(*s, r, c).fillColor == fill,
                             qPrintable(QString::fromStdString(core::formatDateShort(day))));
                QCOMPARE(style(*s, b.monthRow + 2, c).fontColor, std::int16_t(off        ? 3
                                                                              : saturday ? 5
                                                                                         : 0));
                if (off && !sunday && !saturday && !core::isHoliday(day))
                    closed << QString::fromStdString(core::formatDateShort(day));
                // Both ends of the period count, and the chart runs on well past completion, so
                // white days after 2027/3/31 have to be left out.
                if (!off && !saturday && day >= core::CivilDate{2026, 12, 1} &&
                    day <= core::CivilDate{2027, 3, 31})
                    ++white;
            }
        }
        // The site's own on weekdays (1/2 is a Saturday, 1/1 a holiday, 1/3 a Sunday).
        QCOMPARE(closed, (QStringList{"2026/12/29", "2026/12/30", "2026/12/31", "2027/2/15",
                                      "2027/12/29", "2027/12/30", "2027/12/31", "2028/1/3"}));
        // AB2 as charts have always had it; the days in a cell of their own.
        QCOMPARE(text(*s, "AB2"), QString("工期  :  着工【 2026/12/1 】～ 完成【 2027/3/31 】"));
        QCOMPARE(text(*s, kPeriodDaysCell), QString("121 日 (稼働 %1 日)").arg(white));
        // Read back from the chart (as info does): the days its colours leave white.
        const automation::Worksheet handle = refs.WorkSheet;
        // The layout is detected from the sheet, not taken from the inputs, so this exercises the
        // path for a chart about which nothing else is known.
        const auto period = readChartPeriod(handle, *detectChartLayout(handle));
        QVERIFY(period && period->wholeOnChart);
        // December to March: 31 + 31 + 28 + 31 = 121, both ends included.
        QCOMPARE(period->days, 121LL);
        QCOMPARE(period->workingDays, static_cast<long long>(white));
    }

    // The title row read back from charts whose AB2 holds only its own text, and from
    // charts of an earlier version that appended the days to it.
    void titleRead_data() {
        QTest::addColumn<QString>("ab2");
        QTest::newRow("AB2 alone") << "工期  :  着工【 2026/12/1 】～ 完成【 2027/3/31 】";
        QTest::newRow("days appended")
            << "工期  :  着工【 2026/12/1 】～ 完成【 2027/3/31 】  121 日 (稼働 80 日)";
    }
    void titleRead() {
        QFETCH(QString, ab2);
        ChartInputs in = inputs("2026/12/1", 3);
        ChartRefs refs;
        generateChart(in, refs, {});
        automation::Worksheet sheet = refs.WorkSheet;
        // Replaces the generated title, which has no completion date. The separate days cell is
        // emptied too, so the period can come from nothing but AB2.
        sheet.Range("AB2").Value = ab2.toStdString();
        sheet.Range(kPeriodDaysCell).Value = "";
        const ChartTitle title = readChartTitle(sheet);
        QCOMPARE(QString::fromStdString(title.start), QString("2026/12/1"));
        // The date has to end at its closing bracket, without the day counts appended in the
        // second row.
        QCOMPARE(QString::fromStdString(title.completion), QString("2027/3/31"));
        const auto period = readChartPeriod(sheet, *detectChartLayout(sheet));
        QVERIFY(period);
        QCOMPARE(period->days, 121LL);
    }

    void titlesWithEmptyInputs() {
        ChartInputs in = inputs("2021/4/1", 1);
        // firstDay keeps its value: the titles may be empty, but the day columns still need a date
        // to begin with.
        in.workName = in.company = in.start = in.completion = "";
        const auto s = generate(in);
        QCOMPARE(text(*s, "C2"), QString("現場名 【  】 作業所"));
        QCOMPARE(text(*s, "AB2"), QString("工期  :  着工【  】～ 完成【  】"));
        // An empty company leaves the cell truly empty, not holding a zero-length text.
        QCOMPARE(s->value(2, 57).kind, engine::ValueKind::Empty);  // BE2
    }

    void divisionCountRefusedBeforeStarting_data() {
        QTest::addColumn<QString>("divisions");
        QTest::addColumn<bool>("refusedFirst");
        // Numbers outside 1 to 7 are turned away before an engine is created, including one too
        // large for an int. Text that is not a number throws as well, but after the engine has
        // been started.
        QTest::newRow("0") << "0" << true;
        QTest::newRow("8") << "8" << true;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("beyond int") << "99999999999" << true;
        QTest::newRow("not a number") << "x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void divisionCountRefusedBeforeStarting() {
        QFETCH(QString, divisions);
        QFETCH(bool, refusedFirst);
        int created = 0;
        // builtinEngine() returns a factory, hence the second pair of parentheses. The wrapper
        // counts how often generateChart asks for an engine.
        automation::ScopedEngine use([&] {
            ++created;
            return automation::builtinEngine()();
        });
        ChartInputs in = inputs("2021/4/1", 1);
        in.divisions = divisions.toStdString();
        ChartRefs refs;
        QVERIFY_THROWS_EXCEPTION(std::exception, generateChart(in, refs, {}));
        QCOMPARE(created, refusedFirst ? 0 : 1);
    }

    // Every day of the chart must be a day the sheet holds as a date; the message names the
    // chart's first and last day, and nothing is started for a refused chart.
    void chartDaysInRange_data() {
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<QString>("refusedWith");  // empty: accepted
        QTest::newRow("two-digit year") << "21/4/1" << 1 << "";
        // Excel's day numbers contain a 29 February 1900 that did not exist, so serials and real
        // dates agree from 1 March 1900 on.
        QTest::newRow("first sheet date") << "1900/3/1" << 1 << "";
        // The last day is the first plus 66 times the blocks minus 1: 1900/2/28 + 65 days =
        // 1900/5/4. Likewise 9999/10/27 + 65 = 9999/12/31 just fits, and a start one day later
        // does not.
        QTest::newRow("day before it") << "1900/2/28" << 1 << "1900/02/28 ～ 1900/05/04";
        QTest::newRow("1800") << "1800/1/1" << 1 << "1800/01/01 ～ 1800/03/07";
        QTest::newRow("last block ends 9999/12/31") << "9999/10/27" << 1 << "";
        QTest::newRow("one day past") << "9999/10/28" << 1 << "9999/10/28 ～ 10000/01/01";
        QTest::newRow("seven blocks past") << "9999/12/1" << 7 << "9999/12/01 ～ 10001/03/06";
    }
    void chartDaysInRange() {
        QFETCH(QString, firstDay);
        QFETCH(int, divisions);
        QFETCH(QString, refusedWith);
        int created = 0;
        automation::ScopedEngine use([&] {
            ++created;
            return automation::builtinEngine()();
        });
        ChartRefs refs;
        try {
            generateChart(inputs(firstDay.toStdString(), divisions), refs, {});
            // Reached when nothing was thrown, so a row that expects a refusal fails here.
            QVERIFY2(refusedWith.isEmpty(), "accepted");
            // Compared with the parser's own reading, so the two-digit year row asks for agreement
            // with it, not for a particular century.
            QCOMPARE(text(*automation::builtinModel(refs.WorkSheet), "C4"),
                     QString::fromStdString(
                         core::formatDateLong(core::parseDateText(firstDay.toStdString()))));
        } catch (const ChartError& e) {
            // Only ChartError counts as a refusal; another exception would leave the function and
            // fail the test.
            QVERIFY2(!refusedWith.isEmpty(), e.what());
            QVERIFY2(QString::fromUtf8(e.what()).contains(refusedWith), e.what());
            QCOMPARE(created, 0);
        }
    }

    void proposal_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("count");
        // The distance in days is divided by 66 and rounded up, then held between 1 and 7: 396 = 6
        // * 66 gives 6, 397 gives 7, and 1000, which would need 16, is cut to 7. A completion on
        // or before the start still proposes 1.
        QTest::newRow("66") << 66 << 1;
        QTest::newRow("67") << 67 << 2;
        QTest::newRow("negative") << -5 << 1;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("396") << 396 << 6;
        QTest::newRow("397") << 397 << 7;
        QTest::newRow("1000") << 1000 << 7;
    }
    void proposal() {
        QFETCH(int, days);
        QFETCH(int, count);
        const CivilDate start{2021, 4, 1};
        QCOMPARE(proposeDivisionCount(start, core::fromDaySerial(core::toDaySerial(start) + days)),
                 count);
    }
};

// The charts are built without widgets, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestChart)
#include "tst_chart.moc"
