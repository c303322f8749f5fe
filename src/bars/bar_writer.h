// The two bar writers, "書込" in date mode and in column mode: one bar drawn through the
// automation interface, segment by segment across the chart's blocks, with its label.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/excel.h"
#include "automation/sheet_edit.h"

namespace bars {

enum class BarStyle { Line, Fill };
enum class LabelSide { Left, Centre, Right };
enum class LabelHeight { Top, Centre, Bottom };
enum class ActualPlace { Middle, Below };

// The 実績 bar's colour unless a bar gives its own: blue (red in the low byte, as the bar
// panel's colours).
inline constexpr std::uint32_t kActualRgb = 0xC07000;

// One bar as the bar panel holds it.
struct BarRequest {
    // Date mode: the bar's first and last day as date text ("2021/4/5", "2021/04/05").
    std::string startDate, endDate;
    // Column mode: the column names shown, and the column numbers kept beside them.
    std::string startColumnName = "C", endColumnName = "C";
    int startColumn = 3, endColumn = 3;
    int startRow = 7, endRow = 7;  // sheet rows; the line runs along their bottom edges
    BarStyle style = BarStyle::Line;
    std::uint32_t lineRgb = 0x0000FF;  // red in the low byte
    int fillIndex = 20;                // palette index 1..56
    int thickness = 1;                 // 1..5; 1 draws 1.6 points
    int startHead = 6, endHead = 6;    // arrowhead styles 1..6
    std::string label;
    LabelSide side = LabelSide::Centre;
    LabelHeight height = LabelHeight::Top;
    // 進捗: how far the work has got, 0..100 %, and when it really began and ended (date
    // text, "" for not yet). Kept with the bar's record; the writer draws the plan alone.
    int progress = 0;
    std::string actualStart, actualEnd;
    // The 実績 bar's colour (red in the low byte; blue unless changed) and where it runs:
    // along the middle of the bar's rows, above the plan, or of the row under the plan
    // (for a chart that leaves a row under each item for it).
    std::uint32_t actualRgb = kActualRgb;
    ActualPlace actualPlace = ActualPlace::Middle;
    int divisions = 1;  // blocks of the chart, 1..7 (date mode)
    // The blocks of the chart the sheet holds, as detected (0: the sheet is no chart). A
    // bar on a chart stays on its item rows, off its month, day and weekday rows.
    int chartDivisions = 0;
};

// What a write did.
struct BarResult {
    bool startFound = false;  // date mode: the start date is on a day row of the chart
    int segments = 0;         // line shapes or filled ranges drawn
    double firstDay = 0;      // date mode: the first and last day the chart shows (serials),
    double lastDay = 0;       // 0 when a day row holds no date there
};

// A request the writer cannot draw: a date or a column name that is not one, a row out
// of the sheet. The message says which field and why, in Japanese.
class BarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The start date lies on no day row of the chart. The message gives the chart's period.
class StartNotOnChart : public BarError {
public:
    StartNotOnChart(const std::string& startDate, double firstDay, double lastDay);
};

// A day cell as the writers read it: a date value, or text that reads as one; nullopt
// for anything else.
std::optional<double> dayOfCell(const automation::Variant& value);
// A request's date text as a day serial; throws BarError naming the field (開始日, 終了日).
double dateSerial(const std::string& text, const char* field);

// The line weight for a thickness: 1 draws 1.6 points, the others their own number.
double lineWeight(int thickness);

// Why a bar cannot lie on `row` of a chart of `divisions` blocks ("29 行目は 2 段目の日付の
// 行です"), or empty when the row is one of the chart's item rows.
std::string chartRowFault(int divisions, int row);

// Date mode on `sheet`. Reads the 66 day cells of each block's day row, then draws one
// segment per block the bar crosses and writes each segment's label. A segment that
// continues into the next block moves both its rows by the block's offset. A start date
// on no day row draws nothing (startFound false). On a chart (chartDivisions), a segment
// whose rows are not item rows is refused before anything is drawn. Throws BarError or
// automation::Error; what was drawn before a failure stays (the caller takes it back).
BarResult writeBarByDates(const automation::Worksheet& sheet, const BarRequest& request);

// Column mode on `sheet`: one segment from the start column to the end column; on a chart
// its rows must be item rows.
BarResult writeBarByColumns(const automation::Worksheet& sheet, const BarRequest& request);

// The cells a bar's write may touch: the chart's columns down to where seven blocks of
// continuation can reach (date mode), or the columns named (column mode).
automation::CellArea barArea(const BarRequest& request, bool byColumns);

// One segment of a bar as the writers draw it: its line from the top-left corner of one
// cell to that of another, or the cells it fills; and its label's cell.
struct SegmentCells {
    int lineFromRow = 0, lineFromColumn = 0, lineToRow = 0, lineToColumn = 0;
    automation::CellArea fill;
    int labelRow = 0, labelColumn = 0;
};

// Where a bar goes, found before anything is drawn (date mode reads the chart's day rows;
// a segment off a chart's item rows throws as the writer does).
struct BarLayout {
    BarResult result;  // what was found; `segments` counts nothing drawn yet
    std::vector<SegmentCells> segments;
};
BarLayout layOutBar(const automation::Worksheet& sheet, const BarRequest& request, bool byColumns);

// One bar, as 書込 and tarvelo-cli draw it: by dates or by columns, within barArea, taken
// back whole when it fails (with Keep::Record). A start date on no day row throws
// StartNotOnChart; the other failures throw as the writers do. `beforeDrawing` sees where
// the bar goes while the sheet is still as it was (a bar's record reads what it covers);
// `afterDrawing` runs within the same edit once it is drawn. Returns the edit's record
// (for the workbook window's undo step).
automation::EditRecord drawBar(const automation::Worksheet& sheet, const BarRequest& request,
                               bool byColumns, automation::Keep keep = automation::Keep::Record,
                               const std::function<void(const BarLayout&)>& beforeDrawing = {},
                               const std::function<void()>& afterDrawing = {});

// The row a bar continues on in the next block, for a chart of `divisions` blocks after
// block `block` (1-based); `lastOffset` is the offset used before in this write (the
// three-block rule falls back on it below row 38).
int continuationOffset(int divisions, int block, int row, int lastOffset);

}  // namespace bars
