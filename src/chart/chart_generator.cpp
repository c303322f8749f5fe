// The generation run, step by step in the order the chart is built (which recorded call
// logs fix); the sheet's own answers (the weekday text read back) decide the colours and
// the fills.
#include "chart/chart_generator.h"

#include "automation/registry.h"
#include "chart/block_layout.h"
#include "core/column_name.h"
#include "core/date_text.h"
#include "core/excerpt.h"
#include "core/holidays.h"
#include "core/whole_number.h"
#include "core/xl_constants.h"

namespace chart {

namespace {
using automation::Worksheet;

constexpr const char* kSaturday = "土";
constexpr const char* kSunday = "日";
constexpr int kSaturdayColour = 5;  // blue
constexpr int kSundayColour = 3;    // red
constexpr int kSundayFill = 19;     // pale yellow
// Saturdays have a colour of their own, the blue of their weekday text and of the calendar:
// a site that works some Saturdays still tells them from Sundays and holidays at a glance.
constexpr int kSaturdayFill = 24;  // pale blue

std::string col(int n) { return core::columnName(n); }
std::string cell(int column, int row) { return col(column) + std::to_string(row); }
std::string dayRange(int firstColumn, int firstRow, int lastRow) {
    return cell(firstColumn, firstRow) + ":" + cell(kLastDayColumn, lastRow);
}

// Column widths of the sheet: A margin, B item names, C..BP days, BQ right margin.
double columnWidth(int n) {
    if (n == 1) return 2;
    if (n == 2) return 11;
    if (n == kFrameColumn) return 1;
    return 2;
}

// Progress positions reached after these columns.
int progressAfterColumn(int n) {
    switch (n) {
        case 30: return 2;
        case 49: return 3;
        case 50: return 4;
        case 69: return 5;
        default: return 0;
    }
}

void setUpSheet(Worksheet& ws) {
    auto all = ws.Range("A1:BP100");
    all.Font().Name = "ＭＳ Ｐ明朝";
    all.RowHeight = 14.25;
    all.Font().Size = 10;

    auto page = ws.PageSetup();
    page.TopMargin = 0;
    page.BottomMargin = 0;
    page.RightMargin = 15;
    page.LeftMargin = 0;
    page.CenterHorizontally = true;
    page.CenterVertically = true;
    page.FitToPagesTall = 1;
    page.FitToPagesWide = 1;
    page.PaperSize = xl::kPaperA3;
    page.Orientation = xl::kLandscape;

    ws.HPageBreaks().Add(ws.Range("A54"));
}

// When 着工 and 完成 are both dates: the days of the works, both counted, and the working
// days among them (the options' days off excluded). Written in a cell of its own beside
// AB2, whose text stays as charts have always had it.
std::string periodDays(const ChartInputs& in) {
    const auto start = core::tryParseDateText(in.start);
    const auto end = core::tryParseDateText(in.completion);
    if (!start || !end || *end < *start) return {};
    const long long days = core::toDaySerial(*end) - core::toDaySerial(*start) + 1;
    return std::to_string(days) + " 日 (稼働 " +
           std::to_string(core::workingDays(in.daysOff(), *start, *end)) + " 日)";
}

void writeTitleBlock(Worksheet& ws, const ChartInputs& in) {
    ws.Range("C2:BP2").Font().Size = 12;
    ws.Range("C6:BP52").VerticalAlignment = xl::kVAlignTop;
    ws.Range("C2").Value = "現場名 【 " + in.workName + " 】 作業所";
    ws.Range("AB2").Value = "工期  :  着工【 " + in.start + " 】～ 完成【 " + in.completion + " 】";
    ws.Range("BE2").Value = in.company;
    auto head = ws.Range("B3:B5");
    head.MergeCells = true;
    head.ShrinkToFit = true;
    ws.Range("B3").HorizontalAlignment = xl::kHAlignCenter;
    ws.Range("B3").Value = "工事項目";
    ws.Range("C4:BP4").HorizontalAlignment = xl::kHAlignCenter;
    if (const std::string days = periodDays(in); !days.empty()) {
        auto cell = ws.Range(kPeriodDaysCell);
        cell.Font().Size = kPeriodDaysFontSize;
        cell.Value = days;
    }
}

// The rules of every block's item rows; each block pass applies all of them.
void writeItemRules(Worksheet& ws, int n) {
    for (const Block& b : blocksFor(n)) {
        auto items = ws.Range(dayRange(kFirstDayColumn, b.monthRow + 4, b.lastRow));
        items.Borders(xl::kEdgeLeft).Weight = xl::kHairline;
        items.Borders(xl::kEdgeTop).LineStyle = xl::kContinuous;
        auto separators = ws.Range(dayRange(kFirstDayColumn + 1, b.monthRow + 1, b.lastRow));
        separators.Borders(xl::kEdgeLeft).Weight = xl::kHairline;
        separators.Borders(xl::kEdgeLeft).LineStyle = xl::kContinuous;
    }
}

// One block: day, weekday and month cells for 66 days from `day`, then the header rules.
// A national holiday (when coloured) and a closed day of the site have a red weekday as a
// Sunday has.
core::CivilDate writeBlock(Worksheet& ws, const Block& b, core::CivilDate day,
                           const core::DaysOff& off) {
    const int m = b.monthRow;
    for (int i = 1; i <= kDaysPerBlock; ++i) {
        const int c = kFirstDayColumn + i - 1;
        const std::string dayCell = cell(c, m + 1);
        auto d = ws.Range(dayCell);
        d.HorizontalAlignment = xl::kHAlignCenter;
        d.Value = automation::Date{static_cast<double>(core::toDaySerial(day))};
        d.Font().Size = 10;
        d.NumberFormatLocal = "d";

        auto w = ws.Range(cell(c, m + 2));
        w.HorizontalAlignment = xl::kHAlignCenter;
        w.Font().Size = 10;
        w.Value = "=TEXT(" + dayCell + ",\"aaa\")";
        const std::string weekday = w.Value.text();
        if (weekday == kSaturday) w.Font().ColorIndex = kSaturdayColour;
        if (weekday == kSunday || (off.holidays && core::isHoliday(day)) ||
            !off.closedName(day).empty())
            w.Font().ColorIndex = kSundayColour;

        const std::string label = std::to_string(day.month) + "月";
        if (day.day == 1) {
            auto month = ws.Range(cell(c, m));
            if (c == kLastDayColumn) month.HorizontalAlignment = xl::kHAlignRight;
            month.Value = label;
            month.Borders(xl::kEdgeLeft).Weight = xl::kHairline;
            month.Borders(xl::kEdgeLeft).LineStyle = xl::kContinuous;
        }
        if (i == 1) ws.Range(cell(kFirstDayColumn, m)).Value = label;
        day = core::nextDay(day);
    }
    for (int row : {m, m + 1, m + 2})
        ws.Range(dayRange(kFirstDayColumn, row, row)).Borders(xl::kEdgeTop).LineStyle =
            xl::kLineStyle12;
    ws.Range(dayRange(kFirstDayColumn, m + 2, m + 2)).Borders(xl::kEdgeBottom).LineStyle =
        xl::kLineStyle12;
    return day;
}

void writeFrame(Worksheet& ws) {
    ws.Range("B5").Borders(xl::kEdgeBottom).LineStyle = xl::kLineStyle12;
    ws.Range("B3:BP3").Borders(xl::kEdgeTop).LineStyle = xl::kLineStyle12;
    ws.Range("B3:B52").Borders(xl::kEdgeLeft).LineStyle = xl::kLineStyle12;
    ws.Range("BQ3:BQ52").Borders(xl::kEdgeLeft).LineStyle = xl::kLineStyle12;
    ws.Range("B52:BP52").Borders(xl::kEdgeBottom).LineStyle = xl::kLineStyle12;
    ws.Range("B3:B52").Borders(xl::kEdgeRight).LineStyle = xl::kLineStyle12;
}

// Sundays as the sheet's weekday row names them, holidays and the site's closed days by
// the date of their column, in the Sundays' colour; Saturdays in their own. A day that is
// several is filled once.
void colourDays(Worksheet& ws, int n, core::CivilDate firstDay, bool sundays,
                const core::DaysOff& off) {
    core::CivilDate day = firstDay;
    for (const Block& b : blocksFor(n)) {
        const int w = b.monthRow + 2;
        for (int c = kFirstDayColumn; c <= kLastDayColumn; ++c, day = core::nextDay(day)) {
            const std::string weekday = ws.Range(cell(c, w)).Value.text();
            const bool closed = (sundays && weekday == kSunday) ||
                                (off.holidays && core::isHoliday(day)) ||
                                !off.closedName(day).empty();
            const bool saturday = off.saturdays && weekday == kSaturday;
            if (closed || saturday)
                ws.Range(cell(c, w) + ":" + cell(c, b.lastRow)).Interior().ColorIndex =
                    closed ? kSundayFill : kSaturdayFill;
        }
    }
}
}  // namespace

void checkDivisionCount(const std::string& divisions) {
    const auto n = core::parseWholeNumber(divisions);
    if (core::isWholeNumberText(divisions) && (!n || blocksFor(*n).empty()))
        throw ChartError("縦割数「" + core::excerpt(divisions) +
                         "」は 1 から 7 までです (division count must be 1..7)");
}

void checkChartDays(const ChartInputs& in) {
    const auto n = core::parseWholeNumber(in.divisions);
    const auto first = core::tryParseDateText(in.firstDay);
    if (!n || blocksFor(*n).empty() || !first) return;  // the run refuses these itself
    const core::DaySerial from = core::toDaySerial(*first);
    const core::DaySerial to = from + static_cast<core::DaySerial>(kDaysPerBlock) * *n - 1;
    if (from >= core::toDaySerial(core::kFirstSheetDate) &&
        to <= core::toDaySerial(core::kLastSheetDate))
        return;
    throw ChartError("表に並ぶ日 " + core::formatDateLong(*first) + " ～ " +
                     core::formatDateLong(core::fromDaySerial(to)) + " が、" +
                     core::formatDateLong(core::kFirstSheetDate) + " ～ " +
                     core::formatDateLong(core::kLastSheetDate) +
                     " の範囲を超えています (the chart's days must lie in this range)");
}

void generateChart(const ChartInputs& in, ChartRefs& refs, const ChartProgress& progress) {
    checkDivisionCount(in.divisions);
    checkChartDays(in);

    refs.Excel = automation::CreateObject("Excel.Application");
    refs.WorkBook = refs.Excel.Workbooks().Add();
    while (refs.WorkBook.Sheets().Count <= 2) refs.WorkBook.Sheets().Add();

    const auto n = core::parseWholeNumber(in.divisions);
    if (!n)
        throw ChartError("縦割数「" + core::excerpt(in.divisions) +
                         "」は整数ではありません (division count is not a whole number)");
    refs.bn = *n;
    progress.begin(refs.bn + 5);

    refs.WorkSheet = refs.WorkBook.Worksheets(1);
    Worksheet& ws = refs.WorkSheet;
    ws.Name = kChartSheetName;
    setUpSheet(ws);
    progress.position(1);

    for (int c = 1; c <= kFrameColumn; ++c) {
        ws.Columns(c).ColumnWidth = columnWidth(c);
        if (const int p = progressAfterColumn(c)) progress.position(p);
    }
    writeTitleBlock(ws, in);

    const core::CivilDate firstDay = core::parseDateText(in.firstDay);  // fails for "****/**/**"
    core::CivilDate day = firstDay;
    const core::DaysOff off = in.daysOff();
    int j = 0;
    for (const Block& b : blocksFor(refs.bn)) {
        progress.position(5 + ++j);
        day = writeBlock(ws, b, day, off);
        writeItemRules(ws, refs.bn);
    }
    writeFrame(ws);
    if (in.sundayColouring || off.holidays || off.saturdays || !off.closed.empty())
        colourDays(ws, refs.bn, firstDay, in.sundayColouring, off);
}

}  // namespace chart
