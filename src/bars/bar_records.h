// A bar's record in its workbook: the request it was drawn from and what it drew (its line
// segments, the fills and label cells it covered with what they held before), kept as
// custom XML data so that the program knows the bar again after a save, a reopen and a
// save by another spreadsheet application.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "automation/excel.h"
#include "bars/bar_writer.h"
#include "core/xml_text.h"

namespace bars {

// Record ids run from 1; a record with an id beyond this (or a second record of an id) is
// read as damaged.
inline constexpr int kMaxBarId = 1'000'000'000;

inline constexpr const char* kBarRecordsNamespace = "urn:tarvelo:bars:1";

struct SegmentRecord {
    SegmentCells cells;
    std::optional<std::array<double, 4>> line;  // a line's ends in points: x1, y1, x2, y2
    std::vector<int> fillBefore;                // a fill's cells' colour indices before, row by row
    // The label cell's contents before: a formula, a text (put back as it stands, never
    // read as a formula), or a value as typed (a number, a date's serial, TRUE; "" empty).
    enum class Held : std::uint8_t { Typed, Text, Formula };
    std::string labelBefore;
    Held labelHeld = Held::Typed;
    int horizontalBefore = 0, verticalBefore = 0;
};

struct BarRecord {
    int id = 0;  // numbered in drawing order within the workbook
    std::string sheet;
    BarRequest request;
    bool byColumns = false;
    std::vector<SegmentRecord> segments;
    // The 実績 bar: a line for each block from its actual start to its actual end, along
    // the middle of the planned bar's rows (the plan runs along their bottom edge).
    std::vector<SegmentRecord> actual;
};

// The place (from 1) of the workbook's custom XML part whose root is in namespace `ns`;
// 0 when it has none.
int customPartOf(const automation::CustomXMLParts& parts, std::string_view ns);

// The records as custom XML data and back. A record that cannot be read whole is left out.
std::string recordsXml(const std::vector<BarRecord>& records);
std::vector<BarRecord> parseRecords(const std::string& xml);

// The workbook's records, in drawing order (none when it has no records part).
std::vector<BarRecord> readBarRecords(const automation::Workbook& book);
// Adds `records` after the workbook's own, numbering them on; returns the first one's id
// (0 when there are none).
int appendBarRecords(const automation::Workbook& book, std::vector<BarRecord> records);

// The same a record at a time, written as it comes, so that a plan of thousands of bars
// holds their text and not the records too: the workbook's own records first, then each
// added one numbered on; store() replaces the workbook's records with them all.
class RecordAppender {
public:
    // Room is made at once for the text of `expected` more records (a text grown by
    // doubling stood twice for a moment).
    explicit RecordAppender(const automation::Workbook& book, std::size_t expected = 0);
    int nextId() const { return next_; }
    int add(BarRecord record);  // returns its id
    void store();

private:
    automation::Workbook book_;
    core::XmlText x_;
    int next_ = 1;
};

// The sheet's line shapes as their boxes, read once to check many records against, found
// by where they start: a segment finds its line without going through them all.
struct SheetLine {
    double left, top, width, height;
    bool horizontalFlip, verticalFlip;
};
class SheetLines {
public:
    explicit SheetLines(const automation::Worksheet& sheet);
    // The place (1-based) of the first line from (x1, y1) to (x2, y2) within a point; 0 for
    // none. Another program may have saved other column widths, and the lines' anchors.
    int find(double x1, double y1, double x2, double y2) const;
    std::size_t size() const { return lines_.size(); }

private:
    std::vector<SheetLine> lines_;
    std::unordered_map<std::int64_t, std::vector<int>> byCorner_;  // whole points -> places
};

// The place (1-based) among `lines` of the segment's line where its cells' corners are now,
// or 0.
int recordedLine(const automation::Worksheet& sheet, const SheetLines& lines,
                 const SegmentCells& cells);

// Whether the sheet still shows what the record drew: each line where it was, each fill,
// each label. A bar changed or deleted elsewhere is no longer one.
bool stillDrawn(const automation::Worksheet& sheet, const BarRecord& record);
bool stillDrawn(const automation::Worksheet& sheet, const BarRecord& record,
                const SheetLines& lines);

// The record `id` of the sheet's workbook, which the sheet still shows as recorded; throws
// BarError saying why not (no such record, or the bar changed since it was drawn).
BarRecord shownBar(const automation::Worksheet& sheet, int id);
// The whole list of the workbook's records replaced by `records` (none: the part taken out).
void storeRecords(const automation::Workbook& book, const std::vector<BarRecord>& records);
// The ends of an actual bar's segment where its cells are now: from the left edge of its
// first day's column to that of the day after its last, halfway down its row or the row
// under the plan's line.
std::array<double, 4> actualLineEnds(const automation::Worksheet& sheet, const SegmentCells& c,
                                     ActualPlace place);
// The place (1-based) among `lines` of an actual bar's segment where its cells are now, or 0.
int recordedActualLine(const automation::Worksheet& sheet, const SheetLines& lines,
                       const SegmentCells& cells, ActualPlace place);
// Draws the actual bar of `record` (its request's actual dates, both given, drawn by dates)
// within the caller's edit, and records its segments; nothing when the dates are not both
// given or the chart does not show them.
void drawActualBar(const automation::Worksheet& sheet, BarRecord& record);
// Takes the actual bar's lines off (those still where they were drawn).
void takeOffActualBar(const automation::Worksheet& sheet, BarRecord& record);

// Puts back what the bar covered, within the caller's edit: its lines taken off, each filled
// cell's colour and each label cell's contents and alignment as before the bar.
void takeOffBar(const automation::Worksheet& sheet, const BarRecord& bar);

// Takes a recorded bar off its sheet in one edit (one undo step): its lines, each filled
// cell's colour and each label cell's contents and alignment as they were before the bar
// (a Sunday's colour comes back), and its record. Throws BarError, changing nothing, when
// there is no such record or the sheet no longer shows the bar as recorded.
automation::EditRecord deleteBar(const automation::Worksheet& sheet, int id,
                                 automation::Keep keep = automation::Keep::Record);

// Draws the bar as drawBar does and fills `record` with its request and what it drew. With
// `store`, the record joins the workbook's records within the same edit, so that one undo
// step takes both back; without, the caller stores it (appendBarRecords), as a plan of many
// bars does once at its end.
automation::EditRecord drawRecordedBar(const automation::Worksheet& sheet,
                                       const BarRequest& request, bool byColumns,
                                       automation::Keep keep, BarRecord& record, bool store);

}  // namespace bars
