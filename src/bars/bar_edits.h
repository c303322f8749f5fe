// A recorded bar as one object on its sheet: which bar a cell or line belongs to, and the
// edits that move, stretch and change it. Each is the bar taken off as deleteBar does and
// drawn again by the writer at its new request, in one edit, keeping its id and its place.
#pragma once

#include <optional>
#include <vector>

#include "bars/bar_records.h"

namespace bars {

// A cell of the sheet, rows and columns from 1.
struct SheetCell {
    int row = 0, column = 0;
    friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

// What a recorded bar covers on its sheet: its lines (1-based places among the sheet's
// shapes), its fills and label cells, and the cells of its first and last day (or column).
// A bar changed elsewhere since it was drawn is not `shown`: its lines and cells are loose
// again, and only its label names it.
struct BarFootprint {
    int id = 0;
    bool shown = true;
    std::string label;
    std::vector<int> lines;        // its places among the sheet's shapes, the actual bar's too
    std::vector<int> actualLines;  // the 実績 bar's alone
    std::vector<automation::CellArea> cells;
    SheetCell first, last;
};

// The footprints of the sheet's recorded bars, in drawing order.
std::vector<BarFootprint> barFootprints(const automation::Worksheet& sheet);

// The bar drawn last whose line is shape `line` (1-based, 0 for none) or that covers the
// cell, a bar the sheet shows before one changed since; nullopt when none does.
std::optional<BarFootprint> barAt(const std::vector<BarFootprint>& bars, SheetCell cell,
                                  int line = 0);

// The days a chart of `divisions` blocks shows, read once from its day rows.
class ChartDays {
public:
    ChartDays(const automation::Worksheet& sheet, int divisions);
    // The block (0-based) whose day row holds `day` (the last such, as the writer finds
    // it), or -1.
    int blockOfDay(double day) const;
    // The block whose rows hold `row`, or -1.
    int blockOfRow(int row) const;
    // The day of the cell's column in the cell's block; nullopt off the chart's days.
    std::optional<double> dayAt(SheetCell cell) const;
    int monthRow(int block) const;
    int blocks() const { return static_cast<int>(monthRows_.size()); }
    double firstDay() const { return first_; }  // 0 when the day row holds none there
    double lastDay() const { return last_; }

private:
    std::vector<int> monthRows_;
    std::vector<std::vector<std::optional<double>>> days_;  // block by block, C..BP
    double first_ = 0, last_ = 0;
};

// A date-mode request put at the days `start` to `end` (serials) of the chart `after`, its
// rows moved from their block in `before` to the block of the new start in `after` and
// then `rows` further within it. Throws StartNotOnChart when `after` does not show the
// new start.
BarRequest redatedRequest(const BarRequest& request, const ChartDays& before,
                          const ChartDays& after, double start, double end, int rows = 0);

// How a drag changes a bar: the whole bar, or one of its ends.
enum class BarDrag { Move, StretchStart, StretchEnd };

// The request of `bar` dragged from cell `from` to cell `to` on `sheet`. A date-mode bar
// moves by the days between the two cells' day columns (a cell of another block counts that
// block's days) and by the rows between them within their blocks; a column-mode bar by
// columns and rows. Throws BarError, in Japanese, for a cell that is no day of the chart,
// an end dragged past the other, or a bar that would leave the sheet.
BarRequest draggedRequest(const automation::Worksheet& sheet, const BarRecord& bar, BarDrag how,
                          SheetCell from, SheetCell to);

// The bar `id` redrawn from `request` in one edit (one undo step): taken off as deleteBar
// takes it, drawn by the writer, its record replaced in its place with its id kept. Throws
// BarError, changing nothing, when there is no such bar, the sheet no longer shows it as
// recorded, or the writer refuses the new request. Its progress stays as recorded
// (bar_progress.h sets it).
automation::EditRecord changeBar(const automation::Worksheet& sheet, int id,
                                 const BarRequest& request,
                                 automation::Keep keep = automation::Keep::Record);

}  // namespace bars
