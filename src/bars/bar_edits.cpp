// Moving and stretching work on the request, never on what was drawn: the writer draws the
// bar again, so that a moved bar equals one drawn there from the start.
#include "bars/bar_edits.h"

#include <algorithm>

#include "chart/block_layout.h"
#include "core/column_name.h"
#include "core/date_text.h"
#include "core/day_serial.h"

namespace bars {

namespace {
// Both edges count on each side, so an area of one cell (top equal to bottom, left equal to right)
// contains that cell.
bool contains(const automation::CellArea& a, SheetCell c) {
    return c.row >= a.top && c.row <= a.bottom && c.column >= a.left && c.column <= a.right;
}

// The cast drops a fraction of a day: a serial of 44287.75 is written as day 44287.
std::string dateText(double serial) {
    return core::formatDateShort(core::fromDaySerial(static_cast<core::DaySerial>(serial)));
}

std::string cellText(SheetCell c) { return core::columnName(c.column) + std::to_string(c.row); }

}  // namespace

// Bars whose drawing is no longer found are returned too, with `shown` false. The order is that of
// the stored records, and barAt relies on it to choose between overlapping bars.
std::vector<BarFootprint> barFootprints(const automation::Worksheet& sheet) {
    const SheetLines lines(sheet);
    const std::string name = sheet.Name.get();
    std::vector<BarFootprint> out;
    for (const BarRecord& bar : readBarRecords(sheet.Parent())) {
        // A record without segments must be passed over here, because front() and back() below
        // need at least one.
        if (bar.sheet != name || bar.segments.empty()) continue;
        BarFootprint f;
        f.id = bar.id;
        f.shown = stillDrawn(sheet, bar, lines);
        f.label = bar.request.label;
        for (const SegmentRecord& s : bar.segments) {
            const SegmentCells& c = s.cells;
            if (s.line) {
                // Zero stands for a line that was not found, so only real line numbers enter the
                // list; barAt likewise takes 0 as no line picked.
                if (const int at = recordedLine(sheet, lines, c)) f.lines.push_back(at);
            } else
                f.cells.push_back(c.fill);
            // The label's cell is added for lines and fills alike, so a click on the label picks
            // the bar even where the label lies outside the fill.
            f.cells.push_back({c.labelRow, c.labelColumn, c.labelRow, c.labelColumn});
        }
        // The actual bar picks the bar as its plan does.
        for (const SegmentRecord& s : bar.actual) {
            if (const int at = recordedActualLine(sheet, lines, s.cells, bar.request.actualPlace)) {
                f.lines.push_back(at);
                f.actualLines.push_back(at);
            }
        }
        // A line runs along the bottom edge of its row to the left edge of the column after
        // its last day; a fill covers its days.
        const SegmentRecord& first = bar.segments.front();
        const SegmentRecord& last = bar.segments.back();
        // For a line recorded from row 12, column 5 to row 12, column 10, the first cell is row
        // 11, column 5 and the last is row 11, column 9.
        f.first = first.line ? SheetCell{first.cells.lineFromRow - 1, first.cells.lineFromColumn}
                             : SheetCell{first.cells.fill.top, first.cells.fill.left};
        f.last = last.line ? SheetCell{last.cells.lineToRow - 1, last.cells.lineToColumn - 1}
                           : SheetCell{last.cells.fill.bottom, last.cells.fill.right};
        out.push_back(std::move(f));
    }
    return out;
}

// Two passes: bars still drawn are tried completely, by line and then by cell, before any bar that
// is not. A shown bar's fill therefore wins over the line of one no longer shown. Within a pass
// the list is walked backwards, so the later record wins where two overlap.
std::optional<BarFootprint> barAt(const std::vector<BarFootprint>& bars, SheetCell cell, int line) {
    // Lines lie over the cells: a line picked wins over a fill under it.
    for (const bool shown : {true, false}) {
        if (line)
            for (auto b = bars.rbegin(); b != bars.rend(); ++b)
                if (b->shown == shown &&
                    std::find(b->lines.begin(), b->lines.end(), line) != b->lines.end())
                    return *b;
        for (auto b = bars.rbegin(); b != bars.rend(); ++b)
            if (b->shown == shown)
                for (const auto& area : b->cells)
                    if (contains(area, cell)) return *b;
    }
    return std::nullopt;
}

// Reads the day row, one below each block's month row, once for the whole chart. The object is a
// snapshot: dates changed on the sheet afterwards are not seen. A cell that yields no day stays as
// an empty entry, so that an index still equals the column offset.
ChartDays::ChartDays(const automation::Worksheet& sheet, int divisions) {
    const auto blocks = chart::blocksFor(divisions);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        monthRows_.push_back(blocks[k].monthRow);
        auto& days = days_.emplace_back();
        for (int i = 0; i < chart::kDaysPerBlock; ++i)
            days.push_back(
                dayOfCell(sheet.Cells(blocks[k].monthRow + 1, chart::kFirstDayColumn + i).Value));
    }
    if (!days_.empty()) {
        // 0 when the corner cell holds no day.
        first_ = days_.front().front().value_or(0);
        last_ = days_.back().back().value_or(0);
    }
}

// The search does not stop at the first match, so a day shown in two blocks belongs to the later
// one. The comparison is exact and an empty entry equals no day; -1 means the day is not on the
// chart.
int ChartDays::blockOfDay(double day) const {
    int found = -1;
    for (std::size_t k = 0; k < days_.size(); ++k)
        if (std::find(days_[k].begin(), days_[k].end(), day) != days_[k].end())
            found = static_cast<int>(k);
    return found;
}

// Searched from the lowest block up, which needs month rows in ascending order. With month rows 5
// and 25, row 24 is in block 0, row 25 in block 1 and row 4 in none (-1). The last block ends at
// the chart's bottom row.
int ChartDays::blockOfRow(int row) const {
    for (std::size_t k = monthRows_.size(); k-- > 0;)
        if (row >= monthRows_[k]) return row <= chart::kChartBottomRow ? static_cast<int>(k) : -1;
    return -1;
}

// Every row of a block answers with the day of its column, the month row included. Empty means
// either a cell outside the grid or a column without a day.
std::optional<double> ChartDays::dayAt(SheetCell cell) const {
    const int k = blockOfRow(cell.row);
    const int i = cell.column - chart::kFirstDayColumn;
    if (k < 0 || i < 0 || i >= chart::kDaysPerBlock) return std::nullopt;
    return days_[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
}

// A block of -1 becomes a huge index and at() throws std::out_of_range, so callers rule it out
// first.
int ChartDays::monthRow(int block) const { return monthRows_.at(static_cast<std::size_t>(block)); }

// Keeps the bar's distance from its block's month row. With month rows 5 and 25, a bar on row 9
// whose start moves from the first block to the second is shifted by 20 to row 29, or to row 30
// when `rows` is 1. Both rows shift alike, so the bar keeps its slope. `before` and `after` may be
// the same chart.
BarRequest redatedRequest(const BarRequest& request, const ChartDays& before,
                          const ChartDays& after, double start, double end, int rows) {
    BarRequest out = request;
    out.startDate = dateText(start);
    out.endDate = dateText(end);
    const int to = after.blockOfDay(start);
    if (to < 0) throw StartNotOnChart(out.startDate, after.firstDay(), after.lastDay());
    // The rows are those of the start's block: they follow the start into its new block.
    const int from = before.blockOfRow(request.startRow);
    // When the old row lay in no block there is no distance to keep, and only `rows` is applied.
    const int shift = rows + (from < 0 ? 0 : after.monthRow(to) - before.monthRow(from));
    out.startRow += shift;
    out.endRow += shift;
    return out;
}

namespace {
BarRequest draggedByDates(const automation::Worksheet& sheet, const BarRecord& bar, BarDrag how,
                          SheetCell from, SheetCell to) {
    const ChartDays days(sheet, bar.request.divisions);
    const auto dayOfCell = [&days](SheetCell c) {
        const auto day = days.dayAt(c);
        if (!day)
            throw BarError(cellText(c) +
                           " は工程表の日付の列ではありません (not a day of the chart)");
        return *day;
    };
    // Counted in days, not columns, so a drag into another block moves the bar by the dates
    // between the two cells. Both cells are checked here, which also guarantees that blockOfRow
    // finds a block for each row below.
    const double moved = dayOfCell(to) - dayOfCell(from);
    double start = dateSerial(bar.request.startDate, "開始日");
    double end = dateSerial(bar.request.endDate, "終了日");
    int rows = 0;
    if (how == BarDrag::Move) {
        start += moved, end += moved;
        // Only the change of place within a block: from row 9 under month row 5 to row 30 under
        // month row 25 is 5 - 4 = 1. The step between blocks is left to redatedRequest, which
        // takes it from where the start date lands.
        rows = (to.row - days.monthRow(days.blockOfRow(to.row))) -
               (from.row - days.monthRow(days.blockOfRow(from.row)));
    } else if (how == BarDrag::StretchStart) {
        start += moved;
    } else {
        end += moved;
    }
    // Equal dates pass: a bar may be one day long.
    if (start > end)
        throw BarError("開始日 " + dateText(start) + " が終了日 " + dateText(end) +
                       " より後になります (the start would pass the end)");
    BarRequest out = redatedRequest(bar.request, days, days, start, end, rows);
    out.chartDivisions = bar.request.divisions;  // a bar by dates lies on its chart
    return out;
}

// A stretch ignores the rows of the drag and moves one end: columns 5 to 8, with the end dragged
// from 8 to 10, become 5 to 10.
BarRequest draggedByColumns(const BarRecord& bar, BarDrag how, SheetCell from, SheetCell to) {
    BarRequest out = bar.request;
    const int columns = to.column - from.column;
    if (how != BarDrag::StretchEnd) out.startColumn += columns;
    if (how != BarDrag::StretchStart) out.endColumn += columns;
    if (how == BarDrag::Move) {
        out.startRow += to.row - from.row;
        out.endRow += to.row - from.row;
    }
    if (out.startColumn > out.endColumn)
        throw BarError("開始列が終了列より後になります (the start would pass the end)");
    // The end column needs no test, since it is not before the start. Both rows do, as either may
    // be the upper one.
    if (out.startColumn < 1 || out.startRow < 1 || out.endRow < 1)
        throw BarError("バーがシートの外に出ます (the bar would leave the sheet)");
    // The request holds each column as number and as name, so the names are made again to agree.
    out.startColumnName = core::columnName(out.startColumn);
    out.endColumnName = core::columnName(out.endColumn);
    return out;
}
}  // namespace

// Only works out the new request and leaves the sheet as it is; changeBar draws it.
BarRequest draggedRequest(const automation::Worksheet& sheet, const BarRecord& bar, BarDrag how,
                          SheetCell from, SheetCell to) {
    return bar.byColumns ? draggedByColumns(bar, how, from, to)
                         : draggedByDates(sheet, bar, how, from, to);
}

automation::EditRecord changeBar(const automation::Worksheet& sheet, int id,
                                 const BarRequest& request, automation::Keep keep) {
    const BarRecord bar = shownBar(sheet, id);
    const automation::Workbook book = sheet.Parent();
    const automation::CellArea was = barArea(bar.request, bar.byColumns);
    const automation::CellArea will = barArea(request, bar.byColumns);
    // The smallest area covering the old and the new place, as a failed edit is put back only
    // within the watched area. It is settled before the edit, because the watch begins before the
    // first write.
    const automation::CellArea area{std::min(was.top, will.top), std::min(was.left, will.left),
                                    std::max(was.bottom, will.bottom),
                                    std::max(was.right, will.right)};
    return automation::editSheet(
        sheet, area,
        [&] {
            takeOffBar(sheet, bar);
            // Drawn otherwise, the work has got as far as it had: the progress stays.
            BarRequest drawnAs = request;
            drawnAs.progress = bar.request.progress;
            drawnAs.actualStart = bar.request.actualStart;
            drawnAs.actualEnd = bar.request.actualEnd;
            BarRecord redrawn;
            // Keep::Nothing because the surrounding editSheet already watches the whole change,
            // taking off included.
            drawRecordedBar(sheet, drawnAs, bar.byColumns, automation::Keep::Nothing, redrawn,
                            false);
            // The old id and the old position in the list are kept, so references by id still hold
            // and the bar's rank among overlapping ones does not change.
            redrawn.id = id;
            std::vector<BarRecord> records = readBarRecords(book);
            for (BarRecord& r : records)
                if (r.id == id) r = redrawn;
            // Stored last, once the drawing has succeeded.
            storeRecords(book, records);
        },
        keep);
}

}  // namespace bars
