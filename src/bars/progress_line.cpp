// The progress point is worked out in days, then placed in day columns; the lines are
// drawn through the automation interface and found again by their ends, as bars are.
#include "bars/progress_line.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <set>

#include "bars/bar_records.h"
#include "bars/bar_writer.h"
#include "chart/block_layout.h"
#include "chart/chart_layout.h"
#include "core/date_text.h"
#include "core/xl_constants.h"

namespace bars {

namespace {
constexpr const char* kProgressNamespace = "urn:tarvelo:progress:1";

std::vector<core::DaySerial> workingDays(core::DaySerial start, core::DaySerial end,
                                         const std::function<bool(core::DaySerial)>& dayOff) {
    std::vector<core::DaySerial> out;
    for (core::DaySerial d = start; d <= end; ++d)
        if (!dayOff(d)) out.push_back(d);
    return out;
}
}  // namespace

double progressPoint(core::DaySerial start, core::DaySerial end, int percent,
                     const std::function<bool(core::DaySerial)>& dayOff) {
    const std::vector<core::DaySerial> days = workingDays(start, end, dayOff);
    if (days.empty()) return static_cast<double>(start);
    const double done = std::clamp(percent, 0, 100) / 100.0 * static_cast<double>(days.size());
    if (done <= 0) return static_cast<double>(days.front());
    const auto k = static_cast<std::size_t>(std::ceil(done));  // the day it reaches, from 1
    return static_cast<double>(days[k - 1]) + (done - static_cast<double>(k - 1));
}

double workingDaysBehind(core::DaySerial start, core::DaySerial end, int percent,
                         core::DaySerial asOf, const std::function<bool(core::DaySerial)>& dayOff) {
    const double all = static_cast<double>(workingDays(start, end, dayOff).size());
    const double planned =
        asOf < start ? 0
                     : static_cast<double>(workingDays(start, std::min(asOf, end), dayOff).size());
    return planned - std::clamp(percent, 0, 100) / 100.0 * all;
}

BlockPlace placeOnChart(double moment, double firstDay) {
    const double at = moment - firstDay;
    auto block = static_cast<int>(std::floor(at / chart::kDaysPerBlock));
    double columns = at - block * chart::kDaysPerBlock;
    // A moment on the edge of two blocks ends the earlier one's last day.
    if (columns == 0 && at > 0) --block, columns = chart::kDaysPerBlock;
    return {block, columns};
}

namespace {
struct Line {
    double x1, y1, x2, y2;
};

// The progress lines recorded for the workbook's sheets: the custom XML part of their
// own, and each line's sheet and ends.
struct Recorded {
    int part = 0;  // its place among the workbook's parts; 0 for none
    pugi::xml_document doc;
};

Recorded recordedLines(const automation::Workbook& book) {
    Recorded r;
    const auto parts = book.CustomXMLParts();
    if (const int at = customPartOf(parts, kProgressNamespace)) {
        const std::string xml = parts.Item(at).XML.get();
        if (r.doc.load_buffer(xml.data(), xml.size())) r.part = at;
    }
    if (!r.part) r.doc.append_child("progress").append_attribute("xmlns") = kProgressNamespace;
    return r;
}

// The name every line of a progress line carries: it finds them again after another
// program's save has moved their anchors (a bend's point lies inside a cell, not on a
// corner as a bar's ends do).
constexpr const char* kLineName = "進捗線";

// The lines a progress line drew on the sheet before, taken off, and their records with
// them.
void takeOffEarlier(const automation::Worksheet& sheet, Recorded& recorded) {
    const std::string name = sheet.Name.get();
    auto root = recorded.doc.document_element();
    for (auto e = root.child("line"); e;) {
        const auto next = e.next_sibling("line");
        if (name == e.attribute("sheet").value()) root.remove_child(e);
        e = next;
    }
    const auto shapes = sheet.Shapes();
    for (int at = static_cast<int>(shapes.Count.get()); at >= 1; --at)
        if (shapes.Item(at).Name.get() == kLineName) shapes.Item(at).Delete();
}

// The bar a row's bend goes to: the one under way on the as-of date, else the nearest
// begun and unfinished, else the nearest not begun that has progress (ahead).
const BarRecord* barOfRow(const std::vector<const BarRecord*>& bars, double asOf,
                          const std::function<double(const std::string&)>& serial) {
    const BarRecord* best = nullptr;
    double bestDistance = 0;
    for (const BarRecord* b : bars) {
        const double start = serial(b->request.startDate), end = serial(b->request.endDate);
        double distance;
        if (start <= asOf && asOf <= end)
            distance = 0;
        else if (end < asOf && b->request.progress < 100)
            distance = asOf - end;
        else if (start > asOf && b->request.progress > 0)
            distance = start - asOf;
        else
            continue;
        if (!best || distance < bestDistance) best = b, bestDistance = distance;
    }
    return best;
}
}  // namespace

namespace {
// The days the chart on `sheet` shows as off (a day it does not show is not).
std::function<bool(core::DaySerial)> daysOffOf(const automation::Worksheet& sheet,
                                               const chart::ChartLayout& layout) {
    const auto first = static_cast<core::DaySerial>(layout.firstDay);
    const auto last = static_cast<core::DaySerial>(layout.lastDay);
    return [sheet, layout, first, last](core::DaySerial d) {
        return d >= first && d <= last && chart::isDayOffOnChart(sheet, layout, d);
    };
}

// The recorded bars of `sheet` drawn by dates that it still shows, in drawing order.
std::vector<BarRecord> shownByDates(const automation::Worksheet& sheet) {
    const std::string name = sheet.Name.get();
    const SheetLines lines(sheet);
    std::vector<BarRecord> out;
    for (BarRecord& r : readBarRecords(sheet.Parent()))
        if (r.sheet == name && !r.byColumns && stillDrawn(sheet, r, lines))
            out.push_back(std::move(r));
    return out;
}

std::vector<LateBar> lateAmong(const std::vector<BarRecord>& bars, core::DaySerial asOf,
                               const std::function<bool(core::DaySerial)>& dayOff) {
    std::vector<LateBar> out;
    for (const BarRecord& r : bars) {
        const auto start = core::tryParseDateText(r.request.startDate);
        const auto end = core::tryParseDateText(r.request.endDate);
        if (!start || !end) continue;
        const double behind = workingDaysBehind(core::toDaySerial(*start), core::toDaySerial(*end),
                                                r.request.progress, asOf, dayOff);
        if (behind > 1e-9) out.push_back({r.id, r.request.label, behind});
    }
    return out;
}
}  // namespace

std::vector<LateBar> lateBars(const automation::Worksheet& sheet, core::DaySerial asOf) {
    const auto layout = chart::detectChartLayout(sheet);
    if (!layout) return {};
    return lateAmong(shownByDates(sheet), asOf, daysOffOf(sheet, *layout));
}

std::optional<core::DaySerial> recordedAsOf(const automation::Worksheet& sheet) {
    const Recorded recorded = recordedLines(sheet.Parent());
    const std::string name = sheet.Name.get();
    for (auto e : recorded.doc.document_element().children("line"))
        if (name == e.attribute("sheet").value())
            if (const auto d = core::tryParseDateText(e.attribute("as-of").value()))
                return core::toDaySerial(*d);
    return std::nullopt;
}

ProgressLineResult drawProgressLine(const automation::Worksheet& sheet, core::DaySerial asOf,
                                    const ProgressLineStyle& style) {
    const auto layout = chart::detectChartLayout(sheet);
    if (!layout) throw BarError("このシートには工程表がありません (the sheet holds no chart)");
    const auto first = static_cast<core::DaySerial>(layout->firstDay);
    if (asOf < first || asOf > static_cast<core::DaySerial>(layout->lastDay))
        throw BarError("基準日 " + core::formatDateShort(core::fromDaySerial(asOf)) +
                       " は工程表にありません (the as-of date is not on the chart)");
    const auto blocks = chart::blocksFor(layout->divisions);
    const int block = static_cast<int>((asOf - first) / chart::kDaysPerBlock);
    const chart::Block& b = blocks[static_cast<std::size_t>(block)];
    const auto dayOff = daysOffOf(sheet, *layout);
    const auto serial = [](const std::string& text) {
        return static_cast<double>(core::toDaySerial(core::parseDateText(text)));
    };
    // Day columns in points: a place in the block -> x.
    const auto cellOf = [&](int row, int column) { return sheet.Cells(row, column); };
    const double left = cellOf(b.monthRow, chart::kFirstDayColumn).Left.get();
    // A column's right edge is the next one's left, a row's bottom the next one's top.
    const double right = cellOf(b.monthRow, chart::kLastDayColumn + 1).Left.get();
    const auto xOf = [&](const BlockPlace& at) {
        if (at.block < block) return left;
        if (at.block > block || at.columns >= chart::kDaysPerBlock) return right;
        const int column = chart::kFirstDayColumn + static_cast<int>(std::floor(at.columns));
        const double x = cellOf(b.monthRow, column).Left.get();
        return x + (at.columns - std::floor(at.columns)) *
                       (cellOf(b.monthRow, column + 1).Left.get() - x);
    };
    const double xAsOf =
        xOf({block, static_cast<double>((asOf - first) % chart::kDaysPerBlock + 1)});
    const int firstRow = b.monthRow + 3, lastRow = b.lastRow;
    const double top = cellOf(firstRow, 1).Top.get();
    const auto bottomOf = [&](int row) { return cellOf(row + 1, 1).Top.get(); };

    ProgressLineResult result;
    result.block = block + 1;
    // The bars the sheet shows as recorded, drawn by dates, by the item rows of this block
    // their segments lie on.
    const std::vector<BarRecord> bars = shownByDates(sheet);
    std::vector<std::vector<const BarRecord*>> onRow(
        static_cast<std::size_t>(lastRow - firstRow + 1));
    for (const BarRecord& r : bars) {
        for (const SegmentRecord& s : r.segments) {
            const int row = s.line ? s.cells.lineFromRow - 1 : s.cells.fill.top;
            if (row >= firstRow && row <= lastRow) {
                auto& here = onRow[static_cast<std::size_t>(row - firstRow)];
                if (std::find(here.begin(), here.end(), &r) == here.end()) here.push_back(&r);
            }
        }
    }
    result.late = lateAmong(bars, asOf, dayOff);

    // The line's corners, top to bottom: down the as-of date, out to each row's bar point.
    std::vector<std::pair<double, double>> corners{{xAsOf, top}};
    std::set<std::size_t> marked;  // corners at a block's edge for a point beyond it
    for (int row = firstRow; row <= lastRow; ++row) {
        const BarRecord* bar = barOfRow(onRow[static_cast<std::size_t>(row - firstRow)],
                                        static_cast<double>(asOf), serial);
        if (!bar) continue;
        const double point =
            progressPoint(static_cast<core::DaySerial>(serial(bar->request.startDate)),
                          static_cast<core::DaySerial>(serial(bar->request.endDate)),
                          bar->request.progress, dayOff);
        const BlockPlace place = placeOnChart(point, layout->firstDay);
        const double x = xOf(place);
        if (std::abs(x - xAsOf) < 0.01) continue;  // on schedule: straight on
        const double rowTop = cellOf(row, 1).Top.get(), rowBottom = bottomOf(row);
        corners.emplace_back(xAsOf, rowTop);
        // A point in another block: the bend stops at this block's edge, marked by a head.
        if (place.block != block) marked.insert(corners.size());
        corners.emplace_back(x, (rowTop + rowBottom) / 2);
        corners.emplace_back(xAsOf, rowBottom);
        ++result.bends;
    }
    corners.emplace_back(xAsOf, bottomOf(lastRow));

    Recorded recorded = recordedLines(sheet.Parent());
    takeOffEarlier(sheet, recorded);
    const std::string name = sheet.Name.get();
    const std::string asOfText = core::formatDateShort(core::fromDaySerial(asOf));
    const auto draw = [&](const Line& l, std::uint32_t rgb, double weight, bool head) {
        auto shape = sheet.Shapes().AddLine(l.x1, l.y1, l.x2, l.y2);
        shape.Name = kLineName;
        auto line = shape.Line();
        line.ForeColor().RGB = static_cast<double>(rgb);
        line.Weight = weight;
        if (head) line.EndArrowheadStyle = xl::kArrowheadTriangle;
        auto e = recorded.doc.document_element().append_child("line");
        e.append_attribute("sheet") = name.c_str();
        e.append_attribute("as-of") = asOfText.c_str();
        e.append_attribute("x1") = l.x1;
        e.append_attribute("y1") = l.y1;
        e.append_attribute("x2") = l.x2;
        e.append_attribute("y2") = l.y2;
    };
    draw({xAsOf, top, xAsOf, bottomOf(lastRow)}, style.asOfRgb, style.asOfWeight, false);
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const auto [x1, y1] = corners[i];
        const auto [x2, y2] = corners[i + 1];
        if (x1 != x2 || y1 != y2)
            draw({x1, y1, x2, y2}, style.rgb, style.weight, marked.count(i + 1) != 0);
    }
    struct Text final : pugi::xml_writer {
        std::string out;
        void write(const void* data, std::size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } text;
    recorded.doc.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    const auto parts = sheet.Parent().CustomXMLParts();
    if (recorded.part) parts.Item(recorded.part).Delete();
    parts.Add(text.out);
    return result;
}

}  // namespace bars
