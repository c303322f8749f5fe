// One <bar> element per bar, its request as the plan's fields (bar_fields.h) in
// attributes, one <segment> per segment drawn. Colours and alignments are automation's
// numbers; cells are named by row and column.
#include "bars/bar_records.h"

#include <set>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "bars/bar_fields.h"
#include "bars/column_steps.h"
#include "core/palette.h"
#include "core/xl_constants.h"
#include "core/xml_text.h"
#include "core/xstring.h"

namespace bars {

namespace {
// The most cells one fill can colour (the engine refuses larger ranges in one operation).
constexpr long long kMostCellsOfABar = 1'000'000;

// Joins numbers with single spaces: {3, 5, 5} gives "3 5 5" and an empty list gives "". split is
// the way back.
std::string joined(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

// Stops at the first piece that is no number, so "3 x 5" gives only {3}; readSegment then notices
// the short list by its count.
std::vector<int> split(const char* text) {
    std::vector<int> out;
    std::istringstream in(text);
    for (int v; in >> v;) out.push_back(v);
    return out;
}

// As printf's %.10g writes it, without a stream for each of a plan's thousands of numbers.
std::string number(double v) {
    // Ten significant digits at most: 1234567.891234 becomes "1234567.891". to_chars ignores the
    // locale, so the decimal sign is a point on every machine, and 32 characters hold the longest
    // result. It writes no closing zero, hence the string is built from the two ends.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10).ptr;
    return std::string(buf, end);
}

// The records' XML written straight into its text, one small function an element: a
// document of thirty thousand bars built first took more memory than the bars themselves.
void writeSegment(core::XmlText& x, const SegmentRecord& s, std::string_view element = "segment") {
    x.open(element);
    const SegmentCells& c = s.cells;
    x.attribute("line-from-row", c.lineFromRow);
    x.attribute("line-from-column", c.lineFromColumn);
    x.attribute("line-to-row", c.lineToRow);
    x.attribute("line-to-column", c.lineToColumn);
    x.attribute("fill-top", c.fill.top);
    x.attribute("fill-left", c.fill.left);
    x.attribute("fill-bottom", c.fill.bottom);
    x.attribute("fill-right", c.fill.right);
    x.attribute("label-row", c.labelRow);
    x.attribute("label-column", c.labelColumn);
    if (s.line) {
        const char* names[] = {"x1", "y1", "x2", "y2"};
        for (std::size_t i = 0; i < 4; ++i) x.attribute(names[i], number((*s.line)[i]));
    }
    if (!s.fillBefore.empty()) x.attribute("fill-before", joined(s.fillBefore));
    x.attribute("label-before", core::xstring(s.labelBefore));
    x.attribute("label-before-kind", s.labelHeld == SegmentRecord::Held::Formula ? "formula"
                                     : s.labelHeld == SegmentRecord::Held::Text  ? "text"
                                                                                 : "typed");
    x.attribute("horizontal-before", s.horizontalBefore);
    x.attribute("vertical-before", s.verticalBefore);
    x.closeEmpty();
}

// A segment's attributes by name, each looked at once (a lookup by name for each went
// through them all: most of the time a parse of many records took).
enum SegmentAttribute : std::uint8_t {
    kLineFromRow,
    kLineFromColumn,
    kLineToRow,
    kLineToColumn,
    kFillTop,
    kFillLeft,
    kFillBottom,
    kFillRight,
    kLabelRow,
    kLabelColumn,
    kX1,
    kY1,
    kX2,
    kY2,
    kFillBefore,
    kLabelBefore,
    kLabelBeforeKind,
    kHorizontalBefore,
    kVerticalBefore,
    kSegmentAttributes
};
constexpr std::string_view kSegmentAttributeNames[kSegmentAttributes] = {"line-from-row",
                                                                         "line-from-column",
                                                                         "line-to-row",
                                                                         "line-to-column",
                                                                         "fill-top",
                                                                         "fill-left",
                                                                         "fill-bottom",
                                                                         "fill-right",
                                                                         "label-row",
                                                                         "label-column",
                                                                         "x1",
                                                                         "y1",
                                                                         "x2",
                                                                         "y2",
                                                                         "fill-before",
                                                                         "label-before",
                                                                         "label-before-kind",
                                                                         "horizontal-before",
                                                                         "vertical-before"};

SegmentRecord readSegment(pugi::xml_node e) {
    static const std::unordered_map<std::string_view, SegmentAttribute> byName = [] {
        std::unordered_map<std::string_view, SegmentAttribute> out;
        for (std::uint8_t i = 0; i < kSegmentAttributes; ++i)
            out.emplace(kSegmentAttributeNames[i], static_cast<SegmentAttribute>(i));
        return out;
    }();
    std::array<pugi::xml_attribute, kSegmentAttributes> at{};
    for (auto a : e.attributes())
        if (const auto it = byName.find(a.name()); it != byName.end() && !at[it->second])
            at[it->second] = a;
    SegmentRecord s;
    SegmentCells& c = s.cells;
    const auto get = [&at](SegmentAttribute name) {
        if (!at[name]) throw std::invalid_argument(std::string(kSegmentAttributeNames[name]));
        return at[name].as_int();
    };
    c.lineFromRow = get(kLineFromRow);
    c.lineFromColumn = get(kLineFromColumn);
    c.lineToRow = get(kLineToRow);
    c.lineToColumn = get(kLineToColumn);
    c.fill = {get(kFillTop), get(kFillLeft), get(kFillBottom), get(kFillRight)};
    c.labelRow = get(kLabelRow);
    c.labelColumn = get(kLabelColumn);
    if (at[kX1])
        s.line = std::array<double, 4>{at[kX1].as_double(), at[kY1].as_double(),
                                       at[kX2].as_double(), at[kY2].as_double()};
    // Cells on the sheet, and a fill no larger than a bar can draw: a record damaged or
    // made to hurt is not followed over the whole grid.
    const auto onSheet = [](int row, int col) {
        return row >= 1 && row <= xl::kSheetRows && col >= 1 && col <= xl::kSheetColumns;
    };
    if (!onSheet(c.lineFromRow, c.lineFromColumn) || !onSheet(c.lineToRow, c.lineToColumn) ||
        !onSheet(c.fill.top, c.fill.left) || !onSheet(c.fill.bottom, c.fill.right) ||
        !onSheet(c.labelRow, c.labelColumn) || c.fill.bottom < c.fill.top ||
        c.fill.right < c.fill.left)
        throw std::invalid_argument("cells");
    const long long cells =
        static_cast<long long>(c.fill.bottom - c.fill.top + 1) * (c.fill.right - c.fill.left + 1);
    if (cells > kMostCellsOfABar) throw std::invalid_argument("fill");
    s.fillBefore = split(at[kFillBefore].value());
    // A fill is taken off by the colours it covered: without all of them it cannot be.
    if (!s.line && static_cast<long long>(s.fillBefore.size()) != cells)
        throw std::invalid_argument("fill-before");
    s.labelBefore = core::unxstring(at[kLabelBefore].value());
    const std::string_view kind = at[kLabelBeforeKind].value();
    using Held = SegmentRecord::Held;
    if (kind == "formula") {
        s.labelHeld = Held::Formula;
    } else if (kind == "text") {
        s.labelHeld = Held::Text;
    } else if (kind == "typed" && !s.labelBefore.starts_with('=')) {
        s.labelHeld = Held::Typed;
    } else if (kind.empty()) {
        // Written before the kind was: text with an apostrophe in front, a formula as it
        // stands, a value as typed.
        if (s.labelBefore.starts_with('\''))
            s.labelBefore.erase(0, 1), s.labelHeld = Held::Text;
        else
            s.labelHeld = s.labelBefore.starts_with('=') ? Held::Formula : Held::Typed;
    } else {
        throw std::invalid_argument("label-before-kind");
    }
    s.horizontalBefore = get(kHorizontalBefore);
    s.verticalBefore = get(kVerticalBefore);
    return s;
}

BarRecord readBar(pugi::xml_node e) {
    BarRecord r;
    r.id = e.attribute("id").as_int();
    r.sheet = core::unxstring(e.attribute("sheet").value());
    const std::string_view mode = e.attribute("mode").value();
    if (mode != "dates" && mode != "columns") throw std::invalid_argument("mode");
    r.byColumns = mode == "columns";
    PlannedBar planned = defaultPlannedBar();
    for (auto a : e.attributes())
        if (*a.value()) setKnownField(planned, a.name(), core::unxstring(a.value()));
    if (!missingFields(planned).empty()) throw std::invalid_argument("fields");
    // The fields of its mode: a bar by dates that names only columns is not one.
    if ((r.byColumns ? planned.request.startColumnName : planned.request.startDate).empty())
        throw std::invalid_argument("fields");
    r.request = planned.request;
    r.request.divisions = e.attribute("divisions").as_int(1);
    if (r.byColumns) {
        const auto first = typedColumn(r.request.startColumnName);
        const auto last = typedColumn(r.request.endColumnName);
        if (!first || !last) throw std::invalid_argument("columns");
        r.request.startColumn = *first;
        r.request.endColumn = *last;
    }
    for (auto s : e.children("segment")) r.segments.push_back(readSegment(s));
    for (auto s : e.children("actual")) {
        r.actual.push_back(readSegment(s));
        if (!r.actual.back().line) throw std::invalid_argument("actual");  // always a line
    }
    return r;
}

// A line's ends as another program saved them: anchored by its own column widths, so
// within a point of where they were (a day column is wider than ten).
bool near(double a, double b) { return std::abs(a - b) < 1.0; }

// Fill colours compare as colours: the palette holds some twice, and a program that saves
// a palette colour as RGB reads back as the first index of it.
bool sameFill(double colorIndex, int fillIndex) {
    // Equal indexes match at once, which also covers values outside the palette. The RGB
    // comparison is tried only when both are palette indexes, since paletteRgb is asked for
    // nothing else.
    const int index = static_cast<int>(colorIndex);
    return index == fillIndex || (core::isPaletteIndex(index) && core::isPaletteIndex(fillIndex) &&
                                  core::paletteRgb(index) == core::paletteRgb(fillIndex));
}
}  // namespace

namespace {
void openRecords(core::XmlText& x) {
    x.open("bars");
    x.attribute("xmlns", kBarRecordsNamespace);
}

void writeBar(core::XmlText& x, const BarRecord& r) {
    x.open("bar");
    x.attribute("id", r.id);
    // Texts escaped as the cells' are: the part stays well-formed XML whatever a label
    // holds, and reads back as the cell does.
    x.attribute("sheet", core::xstring(r.sheet));
    x.attribute("mode", r.byColumns ? "columns" : "dates");
    if (!r.byColumns) x.attribute("divisions", r.request.divisions);
    for (const auto& [name, value] : fieldsOf(r.request, r.byColumns))
        if (!value.empty()) x.attribute(name, core::xstring(value));
    for (const SegmentRecord& s : r.segments) writeSegment(x, s);
    for (const SegmentRecord& s : r.actual) writeSegment(x, s, "actual");
    x.close("bar");
}

// About what a bar's record takes as text, to reserve it once.
constexpr std::size_t kRecordBytes = 640;
}  // namespace

std::string recordsXml(const std::vector<BarRecord>& records) {
    std::string text;
    text.reserve(records.size() * kRecordBytes + 64);
    core::XmlText x(std::move(text));
    openRecords(x);
    for (const BarRecord& r : records) writeBar(x, r);
    x.close("bars");
    return x.take();
}

std::vector<BarRecord> parseRecords(const std::string& xml) {
    pugi::xml_document doc;
    std::vector<BarRecord> out;
    if (!doc.load_buffer(xml.data(), xml.size())) return out;
    std::set<int> ids;
    for (auto e : doc.document_element().children("bar")) {
        try {
            BarRecord r = readBar(e);
            // An id out of range, or one taken already, is a damaged record too: one delete
            // dropped two records of one id, and the next id after 2147483647 overflowed.
            if (r.id < 1 || r.id > kMaxBarId || !ids.insert(r.id).second) continue;
            out.push_back(std::move(r));
        } catch (const std::invalid_argument&) {
            // A record damaged elsewhere: its bar stays loose shapes and cells.
        }
    }
    return out;
}

int customPartOf(const automation::CustomXMLParts& parts, std::string_view ns) {
    const int count = static_cast<int>(parts.Count.get());
    for (int i = 1; i <= count; ++i)
        if (parts.Item(i).NamespaceURI.get() == ns) return i;
    return 0;
}

namespace {
// The records part's place among the workbook's custom XML data; 0 when it has none.
int recordsPart(const automation::CustomXMLParts& parts) {
    return customPartOf(parts, kBarRecordsNamespace);
}
}  // namespace

namespace {
// A part's text does not change in place: the new list replaces the old (none: the part
// is taken out).
void replaceRecordsPart(const automation::Workbook& book, std::optional<std::string> xml) {
    const auto parts = book.CustomXMLParts();
    if (const int at = recordsPart(parts)) parts.Item(at).Delete();
    if (xml) parts.Add(std::move(*xml));
}
}  // namespace

void storeRecords(const automation::Workbook& book, const std::vector<BarRecord>& records) {
    replaceRecordsPart(
        book, records.empty() ? std::nullopt : std::optional<std::string>(recordsXml(records)));
}

std::vector<BarRecord> readBarRecords(const automation::Workbook& book) {
    const auto parts = book.CustomXMLParts();
    const int at = recordsPart(parts);
    if (!at) return {};
    // The records of the text read last: a bar picked, dragged and dropped reads the same
    // records many times over, and reading ten thousand takes 20 ms; comparing their text
    // takes a fraction of one.
    struct Read {
        std::string xml;
        std::vector<BarRecord> records;
    };
    thread_local Read last;
    std::string xml = parts.Item(at).XML.get();
    if (xml != last.xml) {
        last.records = parseRecords(xml);
        last.xml = std::move(xml);
    }
    return last.records;
}

int appendBarRecords(const automation::Workbook& book, std::vector<BarRecord> records) {
    if (records.empty()) return 0;
    RecordAppender appender(book);
    const int first = appender.nextId();
    for (BarRecord& r : records) appender.add(std::move(r));
    records = {};
    appender.store();
    return first;
}

RecordAppender::RecordAppender(const automation::Workbook& book, std::size_t expected)
    : book_(book) {
    const std::vector<BarRecord> old = readBarRecords(book);
    for (const auto& r : old) next_ = std::max(next_, r.id + 1);
    std::string text;
    // The count is a hint (a plan's lines, some perhaps no bars): room for a hundred
    // thousand at most is made ahead.
    text.reserve((old.size() + std::min<std::size_t>(expected, 100'000) + 1) * kRecordBytes + 64);
    x_ = core::XmlText(std::move(text));
    openRecords(x_);
    for (const BarRecord& r : old) writeBar(x_, r);
}

int RecordAppender::add(BarRecord record) {
    record.id = next_++;
    writeBar(x_, record);
    return record.id;
}

void RecordAppender::store() {
    // Ids run from 1: with none written the next is still the first.
    if (next_ == 1) {
        replaceRecordsPart(book_, std::nullopt);
        return;
    }
    x_.close("bars");
    replaceRecordsPart(book_, x_.take());
}

namespace {
std::int64_t cornerKey(double left, double top) {
    return static_cast<std::int64_t>(std::floor(left)) << 32 ^
           static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(top)));
}
}  // namespace

SheetLines::SheetLines(const automation::Worksheet& sheet) {
    const auto shapes = sheet.Shapes();
    const int count = static_cast<int>(shapes.Count.get());
    lines_.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const auto shape = shapes.Item(i);
        const SheetLine l{shape.Left.get(),           shape.Top.get(),
                          shape.Width.get(),          shape.Height.get(),
                          shape.HorizontalFlip.get(), shape.VerticalFlip.get()};
        lines_.push_back(l);
        if (std::isfinite(l.left) && std::isfinite(l.top) && std::abs(l.left) < 1e15 &&
            std::abs(l.top) < 1e15)
            byCorner_[cornerKey(l.left, l.top)].push_back(i);
    }
}

int SheetLines::find(double x1, double y1, double x2, double y2) const {
    const double left = std::min(x1, x2), top = std::min(y1, y2);
    // A line within a point of the corner starts in this whole point or a neighbour.
    int best = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const auto it = byCorner_.find(cornerKey(left + dx, top + dy));
            if (it == byCorner_.end()) continue;
            for (int place : it->second) {
                if (best && place >= best) break;
                const SheetLine& l = lines_[static_cast<std::size_t>(place - 1)];
                if (near(l.left, left) && near(l.top, top) && near(l.width, std::abs(x2 - x1)) &&
                    near(l.height, std::abs(y2 - y1)) && l.horizontalFlip == (x2 < x1) &&
                    l.verticalFlip == (y2 < y1))
                    best = place;
            }
        }
    return best;
}

int recordedLine(const automation::Worksheet& sheet, const SheetLines& lines,
                 const SegmentCells& c) {
    const auto from = sheet.Cells(c.lineFromRow, c.lineFromColumn);
    const auto to = sheet.Cells(c.lineToRow, c.lineToColumn);
    return lines.find(from.Left.get(), from.Top.get(), to.Left.get(), to.Top.get());
}

bool stillDrawn(const automation::Worksheet& sheet, const BarRecord& record) {
    return stillDrawn(sheet, record, SheetLines(sheet));
}

bool stillDrawn(const automation::Worksheet& sheet, const BarRecord& record,
                const SheetLines& lines) {
    for (const SegmentRecord& s : record.segments) {
        const SegmentCells& c = s.cells;
        if (s.line) {
            if (!recordedLine(sheet, lines, c)) return false;
        } else {
            for (int row = c.fill.top; row <= c.fill.bottom; ++row)
                for (int col = c.fill.left; col <= c.fill.right; ++col)
                    if (!sameFill(sheet.Cells(row, col).Interior().ColorIndex.get(),
                                  record.request.fillIndex))
                        return false;
        }
        if (sheet.Cells(c.labelRow, c.labelColumn).Value.get().toText() != record.request.label)
            return false;
    }
    for (const SegmentRecord& s : record.actual)
        if (!recordedActualLine(sheet, lines, s.cells, record.request.actualPlace)) return false;
    return !record.segments.empty();
}

// Finds the bar and makes sure that it still looks as recorded; throws BarError otherwise. This
// keeps later user edits from being overwritten by the old cell contents.
BarRecord shownBar(const automation::Worksheet& sheet, int id) {
    const std::vector<BarRecord> records = readBarRecords(sheet.Parent());
    const auto it = std::find_if(records.begin(), records.end(),
                                 [id](const BarRecord& r) { return r.id == id; });
    if (it == records.end())
        throw BarError("バー " + std::to_string(id) + " の記録がありません (no such bar)");
    // The sheet name is compared first, so the cells of a different sheet are never checked
    // against this record.
    if (it->sheet != sheet.Name.get() || !stillDrawn(sheet, *it))
        throw BarError("バー「" + it->request.label +
                       "」は描いた後に変えられているため、まとめて扱えません。線やセルを一つずつ"
                       "直してください (the bar was changed after it was drawn)");
    return *it;
}

int recordedActualLine(const automation::Worksheet& sheet, const SheetLines& lines,
                       const SegmentCells& cells, ActualPlace place) {
    const auto e = actualLineEnds(sheet, cells, place);
    return lines.find(e[0], e[1], e[2], e[3]);
}

namespace {
// The shapes at `places` (1-based) deleted, the last place first, so that the places found
// stay right.
void deleteShapesAt(const automation::Worksheet& sheet, std::vector<int> places) {
    std::sort(places.rbegin(), places.rend());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    const auto shapes = sheet.Shapes();
    for (int at : places) shapes.Item(at).Delete();
}
}  // namespace

void takeOffBar(const automation::Worksheet& sheet, const BarRecord& bar) {
    // Lines first.
    const SheetLines lines(sheet);
    std::vector<int> places;
    for (const SegmentRecord& s : bar.segments)
        if (s.line)
            if (const int at = recordedLine(sheet, lines, s.cells)) places.push_back(at);
    for (const SegmentRecord& s : bar.actual)
        if (const int at = recordedActualLine(sheet, lines, s.cells, bar.request.actualPlace))
            places.push_back(at);
    deleteShapesAt(sheet, std::move(places));
    // Last segment first: where segments share a cell, the first one's "before" is what
    // the cell held before the bar.
    for (auto s = bar.segments.rbegin(); s != bar.segments.rend(); ++s) {
        const SegmentCells& c = s->cells;
        if (!s->line) {
            std::size_t k = 0;
            for (int row = c.fill.top; row <= c.fill.bottom; ++row)
                for (int col = c.fill.left; col <= c.fill.right; ++col)
                    sheet.Cells(row, col).Interior().ColorIndex = s->fillBefore.at(k++);
        }
        auto label = sheet.Cells(c.labelRow, c.labelColumn);
        if (s->labelHeld == SegmentRecord::Held::Text)
            label.Value = automation::Variant::literalText(s->labelBefore);
        else
            label.Formula = s->labelBefore;
        label.HorizontalAlignment = s->horizontalBefore;
        label.VerticalAlignment = s->verticalBefore;
    }
}

std::array<double, 4> actualLineEnds(const automation::Worksheet& sheet, const SegmentCells& c,
                                     ActualPlace place) {
    // The plan runs along the top edge of its line's row: the bar's row is the one above.
    const int under = place == ActualPlace::Below ? 1 : 0;
    const auto middle = [&](int row, int column) {
        const double top = sheet.Cells(row - 1 + under, column).Top.get();
        return (top + sheet.Cells(row + under, column).Top.get()) / 2;
    };
    return {sheet.Cells(c.lineFromRow, c.lineFromColumn).Left.get(),
            middle(c.lineFromRow, c.lineFromColumn),
            sheet.Cells(c.lineToRow, c.lineToColumn).Left.get(),
            middle(c.lineToRow, c.lineToColumn)};
}

void drawActualBar(const automation::Worksheet& sheet, BarRecord& record) {
    record.actual.clear();
    const BarRequest& planned = record.request;
    if (record.byColumns || planned.actualStart.empty() || planned.actualEnd.empty()) return;
    BarRequest actual = planned;
    actual.startDate = planned.actualStart;
    actual.endDate = planned.actualEnd;
    actual.style = BarStyle::Line;
    BarLayout layout;
    try {
        layout = layOutBar(sheet, actual, false);
    } catch (const BarError&) {
        return;  // days the chart does not show: the plan stands alone
    }
    if (!layout.result.startFound) return;
    for (const SegmentCells& c : layout.segments) {
        SegmentRecord s;
        s.cells = c;
        s.line = actualLineEnds(sheet, c, planned.actualPlace);
        const auto& e = *s.line;
        auto line = sheet.Shapes().AddLine(e[0], e[1], e[2], e[3]).Line();
        line.ForeColor().RGB = static_cast<double>(planned.actualRgb);
        line.Weight = lineWeight(planned.thickness);
        record.actual.push_back(std::move(s));
    }
}

void takeOffActualBar(const automation::Worksheet& sheet, BarRecord& record) {
    const SheetLines lines(sheet);
    std::vector<int> places;
    for (const SegmentRecord& s : record.actual)
        if (const int at = recordedActualLine(sheet, lines, s.cells, record.request.actualPlace))
            places.push_back(at);
    deleteShapesAt(sheet, std::move(places));
    record.actual.clear();
}

automation::EditRecord deleteBar(const automation::Worksheet& sheet, int id,
                                 automation::Keep keep) {
    // Checked before the edit begins, so an unknown or changed bar throws with the sheet and the
    // records still untouched.
    const BarRecord bar = shownBar(sheet, id);
    const automation::Workbook book = sheet.Parent();
    std::vector<BarRecord> records = readBarRecords(book);
    std::erase_if(records, [id](const BarRecord& r) { return r.id == id; });
    // Removing the drawing and storing the shorter list are one action for editSheet, so that the
    // sheet and its records change together.
    return automation::editSheet(
        sheet, barArea(bar.request, bar.byColumns),
        [&] {
            takeOffBar(sheet, bar);
            storeRecords(book, records);
        },
        keep);
}

automation::EditRecord drawRecordedBar(const automation::Worksheet& sheet,
                                       const BarRequest& request, bool byColumns,
                                       automation::Keep keep, BarRecord& record, bool store) {
    // The label as a save keeps it (what XML cannot hold as U+FFFD), so that the cell and
    // its record hold the same text before a save and after it.
    BarRequest stored = request;
    stored.label = core::storedText(request.label);
    record = BarRecord{};
    record.sheet = sheet.Name.get();
    record.request = stored;
    record.byColumns = byColumns;
    const auto before = [&](const BarLayout& layout) {
        // What the fill would cover is checked before a cell of it is read: the colours
        // of a range of the whole sheet were read one by one, without end.
        if (request.style == BarStyle::Fill)
            for (const SegmentCells& c : layout.segments) {
                const long long cells = static_cast<long long>(c.fill.bottom - c.fill.top + 1) *
                                        (c.fill.right - c.fill.left + 1);
                if (cells > xl::kMaxCellsPerCall)
                    throw BarError("塗りつぶす範囲が " + std::to_string(cells) + " セルで、" +
                                   std::to_string(xl::kMaxCellsPerCall) +
                                   " セルを超えます (a fill of more than a million cells)");
            }
        for (const SegmentCells& c : layout.segments) {
            SegmentRecord s;
            s.cells = c;
            if (request.style == BarStyle::Fill)
                for (int row = c.fill.top; row <= c.fill.bottom; ++row)
                    for (int col = c.fill.left; col <= c.fill.right; ++col)
                        s.fillBefore.push_back(
                            static_cast<int>(sheet.Cells(row, col).Interior().ColorIndex.get()));
            auto label = sheet.Cells(c.labelRow, c.labelColumn);
            const automation::Variant value = label.Value.get();
            s.labelBefore = label.Formula.get();
            // Text (not a formula's result) is put back as text, whatever it begins with.
            if (value.isText() && s.labelBefore == value.toText())
                s.labelHeld = SegmentRecord::Held::Text;
            else if (s.labelBefore.starts_with('='))
                s.labelHeld = SegmentRecord::Held::Formula;
            s.horizontalBefore = static_cast<int>(label.HorizontalAlignment.get());
            s.verticalBefore = static_cast<int>(label.VerticalAlignment.get());
            record.segments.push_back(std::move(s));
        }
    };
    const auto after = [&] {
        for (SegmentRecord& s : record.segments)
            if (request.style == BarStyle::Line) {
                const auto from = sheet.Cells(s.cells.lineFromRow, s.cells.lineFromColumn);
                const auto to = sheet.Cells(s.cells.lineToRow, s.cells.lineToColumn);
                s.line = std::array<double, 4>{from.Left.get(), from.Top.get(), to.Left.get(),
                                               to.Top.get()};
            }
        drawActualBar(sheet, record);
        if (store) {
            record.id = appendBarRecords(sheet.Parent(), {record});
        }
    };
    return drawBar(sheet, stored, byColumns, keep, before, after);
}

}  // namespace bars
