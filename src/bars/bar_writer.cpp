// The writers follow the bar panel's rules call by call: the day cells are read afresh on
// every write, since the user may have edited the sheet in between.
#include "bars/bar_writer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "bars/column_steps.h"
#include "chart/block_layout.h"
#include "core/column_name.h"
#include "core/date_text.h"
#include "core/day_serial.h"
#include "core/excerpt.h"
#include "core/xl_constants.h"

namespace bars {

namespace {
constexpr int kLastRow = 1048576;
constexpr int kLastColumn = 16384;

// The rows, and the label against what a cell holds: refused before anything is drawn, so
// that a bar refused has drawn nothing.
void checkRows(const BarRequest& r) {
    // The sheet's last row is refused too: a line is drawn along the top edge of row + 1, which
    // has to exist, so 1048575 is the highest row taken.
    for (int row : {r.startRow, r.endRow})
        if (row < 1 || row >= kLastRow)
            throw BarError("行「" + std::to_string(row) + "」は使えません (row out of the sheet)");
    // A character takes at least one byte in UTF-8, so characters are counted only once the bytes
    // exceed the limit: 20000 kana are 60000 bytes and still pass.
    if (r.label.size() > xl::kCellChars && core::utf8Length(r.label) > xl::kCellChars)
        throw BarError("工事名は " + std::to_string(xl::kCellChars) +
                       " 文字までです (a label holds at most 32767 characters)");
}

std::string cell(int col, int row) { return core::columnName(col) + std::to_string(row); }

int horizontalForSide(LabelSide side) {
    switch (side) {
        case LabelSide::Left: return xl::kHAlignRight;  // the text runs left of the middle
        case LabelSide::Centre: return xl::kHAlignCenter;
        case LabelSide::Right: return xl::kHAlignLeft;
    }
    return xl::kHAlignCenter;
}

int verticalForHeight(LabelHeight h) {
    switch (h) {
        case LabelHeight::Top: return xl::kVAlignTop;
        case LabelHeight::Centre: return xl::kVAlignCenter;
        case LabelHeight::Bottom: return xl::kVAlignBottom;
    }
    return xl::kVAlignTop;
}

// Joins the top-left corners of the two cells. Callers pass the row below the bar and the column
// after its end, so the line follows the bottom edge of the bar's rows and covers the last column
// whole.
void drawLine(const automation::Worksheet& ws, const BarRequest& r, const std::string& from,
              const std::string& to) {
    const double bx = ws.Range(from).Left, by = ws.Range(from).Top;
    const double ex = ws.Range(to).Left, ey = ws.Range(to).Top;
    auto shape = ws.Shapes().AddLine(bx, by, ex, ey);
    auto line = shape.Line();
    line.ForeColor().RGB = static_cast<double>(r.lineRgb);
    line.Weight = lineWeight(r.thickness);
    line.BeginArrowheadStyle = r.startHead;
    line.EndArrowheadStyle = r.endHead;
}

// The label column's place: the whole number nearest to the bar's middle (the sum never
// ends in .5), at least the first column.
int labelIndex(int first, int last) {
    // Days 5 to 7 give 5 + 1.5 - 1 + 0.1 = 5.6, so 6; days 5 to 6 give 5.1, so 5, the left one of
    // the middle pair. A one-day fill arrives with last = first - 1 (5 and 4 give 4.1, so 4), and
    // the max brings it back to 5.
    const int m = static_cast<int>(std::lround(first + (last + 1 - first) / 2.0 - 1 + 0.1));
    return std::max(m, first);
}
}  // namespace

std::optional<double> dayOfCell(const automation::Variant& v) {
    if (v.isDate()) return v.toNumber();
    if (v.isText())
        if (const auto d = core::tryParseDateText(v.toText()))
            return static_cast<double>(core::toDaySerial(*d));
    return std::nullopt;
}

// Unlike dayOfCell, which passes over a cell that is no date, a request's date that cannot be read
// stops the write.
double dateSerial(const std::string& text, const char* field) {
    const auto d = core::tryParseDateText(text);
    if (!d) throw BarError(core::notADate(field, text));
    return static_cast<double>(core::toDaySerial(*d));
}

double lineWeight(int thickness) { return thickness == 1 ? 1.6 : thickness; }

// `row` is the segment's first row before the move. With three blocks a bar on row 7 goes on at 7
// + 16 = 23, then at 23 + 17 = 40.
int continuationOffset(int divisions, int block, int row, int lastOffset) {
    if (divisions == 3) {
        // Rows of the first block and the second block's header move 16, the rest of the
        // second block 17; below that the offset used before stays.
        if (row <= 21) return 16;
        if (row <= 38) return 17;
        return lastOffset;
    }
    const auto blocks = chart::blocksFor(divisions);
    // The last block has no next month row to measure to. The caller's loop ends there, so the
    // offset returned is not used for another segment.
    if (block < 1 || block >= static_cast<int>(blocks.size())) return lastOffset;
    // `block` counts from 1 and the vector from 0, so index `block` is the next block and `block -
    // 1` the current one.
    return blocks[static_cast<std::size_t>(block)].monthRow -
           blocks[static_cast<std::size_t>(block - 1)].monthRow;
}

std::string chartRowFault(int divisions, int row) {
    const std::string at = std::to_string(row) + " 行目は";
    if (row < chart::kChartTopRow) return at + "工程表の上の見出しの行です";
    if (row > chart::kChartBottomRow)
        return at + "工程表の最後の項目の行 (" + std::to_string(chart::kChartBottomRow) +
               " 行目) より下です";
    const auto blocks = chart::blocksFor(divisions);
    static constexpr const char* kCalendarRows[] = {"月", "日付", "曜日"};
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        // 0, 1 and 2 are the month, day and weekday rows, in the order of kCalendarRows;
        // layOutByDates relies on the same order when it reads days at monthRow + 1.
        const int into = row - blocks[k].monthRow;
        if (into >= 0 && into < 3)
            return at + " " + std::to_string(k + 1) + " 段目の" + kCalendarRows[into] + "の行です";
    }
    return {};
}

namespace {
// One segment of a bar in date mode: its days within the block and its rows.
struct Segment {
    // Positions from 1, position p lying in sheet column p + 2. For a fill, p2 is kept one below
    // the last day, so it can be p1 - 1.
    int p1, p2;
    int row1, row2;
};

void refuseOffChart(const BarRequest& r, std::initializer_list<int> rows) {
    // The check goes by chartDivisions, the blocks detected on the sheet, while the segments are
    // laid out by `divisions`.
    if (r.chartDivisions == 0) return;
    for (int row : rows)
        if (const std::string fault = chartRowFault(r.chartDivisions, row); !fault.empty())
            throw BarError(fault + ": 工程バーは項目の行に描きます (a bar goes on an item row)");
}
}  // namespace

namespace {
// Where a date-mode bar goes, found in the day rows before anything is drawn.
struct DateLayout {
    BarResult result;
    std::vector<Segment> segments;
};

// Only reads the sheet. `k` follows the bar through the blocks: 0 before its start, 1 while a
// block gets a segment, 2 once the end is placed. An end date that is not found lets the bar run
// on to the last block.
DateLayout layOutByDates(const automation::Worksheet& ws, const BarRequest& r) {
    const auto blocks = chart::blocksFor(r.divisions);
    if (blocks.empty())
        throw BarError("縦割数「" + std::to_string(r.divisions) +
                       "」は 1 から 7 までです (division count 1..7)");
    checkRows(r);
    const double start = dateSerial(r.startDate, "開始日");
    const double end = dateSerial(r.endDate, "終了日");

    DateLayout out;
    BarResult& result = out.result;
    std::vector<Segment>& segments = out.segments;
    int y1 = 0, y2 = 0, k = 0, offset = 0;
    int row1 = r.startRow, row2 = r.endRow;
    for (int j = 1; j <= static_cast<int>(blocks.size()); ++j) {
        // A block that holds neither date keeps these defaults and is crossed whole. A bar from
        // day 60 of block 1 to day 10 of block 2 gives the segments 60..66 and 1..10.
        int p1 = 1, p2 = chart::kDaysPerBlock;
        const int dayRow = blocks[static_cast<std::size_t>(j - 1)].monthRow + 1;
        for (int i = 1; i <= chart::kDaysPerBlock; ++i) {
            const auto day = dayOfCell(ws.Cells(dayRow, i + 2).Value);
            if (j == 1 && i == 1 && day) result.firstDay = *day;
            if (j == static_cast<int>(blocks.size()) && i == chart::kDaysPerBlock && day)
                result.lastDay = *day;
            if (day && *day == start) p1 = i, y1 = j;
            if (day && *day == end) p2 = i, y2 = j;
        }
        if (y1 == 0) k = 0;
        if (k == 0 && y1 != 0 && y2 != 0) k = 1;
        if (y1 != 0 && y2 == 0) k = 1;
        if (k != 1) continue;

        // drawByDates ends at column p2 + 3, whose left edge closes a line after its last day. A
        // filled range includes its end column, so it stops one earlier: last day 10 is column 12,
        // reached as 9 + 3.
        if (r.style == BarStyle::Fill) --p2;
        segments.push_back({p1, p2, row1, row2});
        // Continued into the next block: both rows move to that block's rows.
        if (y1 != 0 && y2 == 0) {
            // The segment is already stored, so the move applies from the next block on. Both rows
            // take the same offset, which keeps a slanted bar's slope in rows.
            offset = continuationOffset(r.divisions, j, row1, offset);
            row1 += offset;
            row2 += offset;
        }
        if (y1 != 0 && y2 != 0) k = 2;
    }
    result.startFound = y1 != 0;
    // Checked once all segments are known, so a bad row in a later block refuses the bar before
    // its first segment is drawn.
    for (const Segment& g : segments) refuseOffChart(r, {g.row1, g.row2});
    return out;
}

void drawByDates(const automation::Worksheet& ws, const BarRequest& r, DateLayout& layout) {
    for (const Segment& g : layout.segments) {
        const int startCol = g.p1 + 2, endCol = g.p2 + 3;
        if (r.style == BarStyle::Line)
            drawLine(ws, r, cell(startCol, g.row1 + 1), cell(endCol, g.row2 + 1));
        else
            ws.Range(cell(startCol, g.row1), cell(endCol, g.row2)).Interior().ColorIndex =
                r.fillIndex;
        ++layout.result.segments;

        const int labelCol = labelIndex(g.p1, g.p2) + 2;
        auto label = ws.Range(cell(labelCol, g.row1));
        // The alignment is set in steps and the last one that applies wins: the side asked for,
        // then the chart's last two day columns, then the odd-span rule below.
        label.HorizontalAlignment = horizontalForSide(r.side);
        if (labelCol == chart::kLastDayColumn - 1) label.HorizontalAlignment = xl::kHAlignCenter;
        if (labelCol == chart::kLastDayColumn) label.HorizontalAlignment = xl::kHAlignRight;
        label.VerticalAlignment = verticalForHeight(r.height);
        // Overrides the side asked for and the edge columns alike. The test is != 0 because a
        // one-day fill has p2 - p1 = -1, whose remainder in C++ is -1.
        if ((g.p2 - g.p1) % 2 != 0) label.HorizontalAlignment = xl::kHAlignLeft;
        label.Value = automation::Variant::literalText(r.label);
    }
}

// The cells a date-mode segment draws on, as drawByDates draws it.
SegmentCells cellsOf(const Segment& g) {
    // These sums repeat drawByDates and must change with it. Days 5 to 6 on row 7 give a line from
    // row 8, column 7 to row 8, column 9, and the label in row 7, column 7. Line and fill cells
    // are both set whatever the style.
    const int startCol = g.p1 + 2, endCol = g.p2 + 3;
    return {g.row1 + 1,
            startCol,
            g.row2 + 1,
            endCol,
            {g.row1, startCol, g.row2, endCol},
            g.row1,
            labelIndex(g.p1, g.p2) + 2};
}

// The cells of a column-mode bar, as writeBarByColumns draws it.
SegmentCells cellsByColumns(const BarRequest& r) {
    return {r.startRow + 1,
            r.startColumn,
            r.endRow + 1,
            r.endColumn + 1,
            {r.startRow, r.startColumn, r.endRow, r.endColumn},
            r.startRow,
            labelIndex(r.startColumn, r.endColumn)};
}
}  // namespace

// With the start date not found the layout has no segments, so nothing is drawn and the caller
// learns it from startFound; drawBar throws instead.
BarResult writeBarByDates(const automation::Worksheet& ws, const BarRequest& r) {
    DateLayout layout = layOutByDates(ws, r);
    drawByDates(ws, r, layout);
    return layout.result;
}

BarResult writeBarByColumns(const automation::Worksheet& ws, const BarRequest& r) {
    checkRows(r);
    refuseOffChart(r, {r.startRow, r.endRow});
    for (const auto* name : {&r.startColumnName, &r.endColumnName}) {
        const auto n = core::columnNumber(*name);
        if (!n || *n > kLastColumn)
            throw BarError("列名「" + *name + "」は列の名前ではありません (not a column name)");
    }
    // A line ends on the left edge of the column after the end column; the sheet has none
    // after its last.
    if (r.style == BarStyle::Line && r.endColumn >= kLastColumn)
        throw BarError("終了列「" + r.endColumnName +
                       "」はシートの最後の列です: 線はその右の列の端まで引くため、終了列は " +
                       core::columnName(kLastColumn - 1) +
                       " までです (a line cannot end at the sheet's last column)");
    // The line's end and the label go by the column numbers, the start and the filled range by the
    // names, so names and numbers must agree for the parts to meet. C to E on row 7 draws a line
    // from C8 to F8, or fills C7:E7, with the label in D7.
    const std::string afterEnd = core::columnName(r.endColumn + 1);
    const std::string a = r.startColumnName + std::to_string(r.startRow + 1);
    const std::string b = afterEnd + std::to_string(r.endRow + 1);
    const std::string c = r.startColumnName + std::to_string(r.startRow);
    const std::string d = r.endColumnName + std::to_string(r.endRow);
    if (r.style == BarStyle::Line)
        drawLine(ws, r, a, b);
    else
        ws.Range(c, d).Interior().ColorIndex = r.fillIndex;
    auto label = ws.Range(cell(labelIndex(r.startColumn, r.endColumn), r.startRow));
    label.HorizontalAlignment = horizontalForSide(r.side);
    label.VerticalAlignment = verticalForHeight(r.height);
    label.Value = automation::Variant::literalText(r.label);
    BarResult result;
    result.startFound = true;
    result.segments = 1;
    return result;
}

namespace {
std::string dayText(double serial) {
    return core::formatDateLong(core::fromDaySerial(static_cast<long>(serial)));
}
}  // namespace

// firstDay is still 0 when the chart's first day cell held no date; the message then says that the
// sheet has no chart dates instead of giving a period.
StartNotOnChart::StartNotOnChart(const std::string& startDate, double firstDay, double lastDay)
    : BarError(firstDay == 0
                   ? "開始日 " + startDate +
                         " が見つかりません: このシートには工程表の日付がありません。"
                   : "開始日 " + startDate + " は工程表にありません。表の期間は " +
                         dayText(firstDay) + " から " + dayText(lastDay) + " までです。") {}

automation::CellArea barArea(const BarRequest& r, bool byColumns) {
    // One row more than the bar's own, since a line touches the top edge of the row below. In date
    // mode a bar on row 7 gives 8 + 150 = 158 as the last row.
    const int lowest = std::max(r.startRow, r.endRow) + 1;
    if (!byColumns)
        return {1, 1, std::min(lowest + 6 * 25, xl::kSheetRows), chart::kFrameColumn + 1};
    int right = std::max(r.startColumn, r.endColumn) + 1;
    // Names and numbers both widen the area. drawBar asks for the area before the request is
    // checked, so a name that is no column is passed over here and refused later by
    // writeBarByColumns.
    for (const auto& name : {r.startColumnName, r.endColumnName})
        if (const auto n = typedColumn(name)) right = std::max(right, *n + 1);
    return {std::min(r.startRow, r.endRow), 1, std::min(lowest, xl::kSheetRows),
            std::min(right, xl::kSheetColumns)};
}

namespace {
// The cells of a layout, as the writers draw them.
BarLayout cellsOf(const DateLayout& dates) {
    BarLayout out;
    out.result = dates.result;
    for (const Segment& g : dates.segments) out.segments.push_back(cellsOf(g));
    return out;
}
// Worked out from the request alone: the sheet is not read, and rows and names are not checked
// here.
BarLayout columnLayout(const BarRequest& request) {
    BarLayout out;
    out.result.startFound = true;
    out.segments.push_back(cellsByColumns(request));
    return out;
}
}  // namespace

// In date mode a start date on no day row does not throw; it gives startFound false and no
// segments.
BarLayout layOutBar(const automation::Worksheet& sheet, const BarRequest& request, bool byColumns) {
    return byColumns ? columnLayout(request) : cellsOf(layOutByDates(sheet, request));
}

automation::EditRecord drawBar(const automation::Worksheet& sheet, const BarRequest& request,
                               bool byColumns, automation::Keep keep,
                               const std::function<void(const BarLayout&)>& beforeDrawing,
                               const std::function<void()>& afterDrawing) {
    // Checks, callbacks and drawing all run inside the edit, so an exception from any of them
    // leaves through editSheet.
    return automation::editSheet(
        sheet, barArea(request, byColumns),
        [&] {
            if (byColumns) {
                // Both callbacks may be empty, and calling an empty std::function throws, hence
                // the tests.
                if (beforeDrawing) beforeDrawing(columnLayout(request));
                writeBarByColumns(sheet, request);
            } else {
                // One layout serves both the callback and the drawing, so what beforeDrawing is
                // told is what gets drawn, and the day cells are read once.
                DateLayout layout = layOutByDates(sheet, request);
                if (!layout.result.startFound)
                    throw StartNotOnChart(request.startDate, layout.result.firstDay,
                                          layout.result.lastDay);
                if (beforeDrawing) beforeDrawing(cellsOf(layout));
                drawByDates(sheet, request, layout);
            }
            if (afterDrawing) afterDrawing();
        },
        keep);
}

}  // namespace bars
