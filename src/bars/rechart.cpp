// The bars are drawn from their records' requests, as `bars --plan` would draw them: a bar
// changed since it was drawn is loose shapes and cells, and is listed instead.
#include "bars/rechart.h"

#include "bars/bar_edits.h"
#include "bars/bar_records.h"
#include "chart/block_layout.h"
#include "chart/chart_layout.h"
#include "core/date_text.h"
#include "core/day_serial.h"
#include "core/whole_number.h"
#include "core/xl_constants.h"

namespace bars {

namespace {
// The rows whose column B is looked at: the chart and what lies under it as far as the
// chart's formats reach (A1:BP100); B3:B5 is the chart's own 工事項目.
constexpr int kItemRowsLookedAt = 100;
constexpr int kItemHeaderTop = 3, kItemHeaderBottom = 5;

// The cast drops any fraction of a day, so only the calendar day is written.
std::string dateText(double serial) {
    return core::formatDateShort(core::fromDaySerial(static_cast<core::DaySerial>(serial)));
}

std::string named(const BarRecord& r) {
    return "バー " + std::to_string(r.id) + "「" + r.request.label + "」";
}
}  // namespace

// Cuts the text at commas and reads each part as one row or as a first-last range; one bad part
// refuses the whole list. "7,9-12" gives 7, 9, 10, 11 and 12, and a row named twice is kept once
// by the set.
std::optional<std::set<int>> parseRowList(const std::string& text) {
    std::set<int> rows;
    std::size_t at = 0;
    // With <= an empty text, or the nothing after a trailing comma, still yields a part to be
    // checked instead of being passed over.
    while (at <= text.size()) {
        // Without a further comma, find gives npos and min turns it into the text's length; the
        // last part then sets the position past the end and the loop stops.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        const std::size_t dash = part.find('-');
        const std::string a = part.substr(0, dash);
        const std::string b = dash == std::string::npos ? a : part.substr(dash + 1);
        const auto first = core::parseWholeNumber(a), last = core::parseWholeNumber(b);
        // A range that runs backwards, such as "12-9", is refused. The upper bound also keeps the
        // loop below to rows that a sheet has.
        if (!core::isWholeNumberText(a) || !core::isWholeNumberText(b) || !first || !last ||
            *first < 1 || *last < *first || *last > xl::kSheetRows)
            return std::nullopt;
        for (int r = *first; r <= *last; ++r) rows.insert(r);
        at = comma + 1;
    }
    return rows;
}

RechartResult rechart(const automation::Worksheet& old, const RechartOptions& options) {
    const auto layout = chart::detectChartLayout(old);
    if (!layout)
        throw BarError("シート「" + old.Name.get() +
                       "」は工程表ではありません (the sheet holds no chart)");
    chart::ChartInputs in;
    const chart::ChartTitle title = chart::readChartTitle(old);
    in.workName = title.workName;
    in.start = title.start;
    in.completion = title.completion;
    in.company = title.company;
    in.firstDay = options.firstDay.empty() ? dateText(layout->firstDay) : options.firstDay;
    const int divisions = options.divisions ? options.divisions : layout->divisions;
    in.divisions = std::to_string(divisions);
    in.sundayColouring = options.sundayColouring;
    in.holidayColouring = options.holidayColouring;
    in.saturdayColouring = options.saturdayColouring;
    in.closedDays = options.closedDays;
    chart::checkDivisionCount(in.divisions);
    chart::checkChartDays(in);

    RechartResult out;
    chart::generateChart(in, out.chart, {});
    const automation::Worksheet& sheet = out.chart.WorkSheet;

    const ChartDays before(old, layout->divisions);
    const ChartDays after(sheet, divisions);

    // Items (column B) move as the bars do: to the same place among their block's rows in
    // the new chart. One the new chart cannot hold (its block or row gone, or a cell of the
    // title or a block's calendar rows, which the new chart writes itself) is listed.
    for (int row = 1; row <= kItemRowsLookedAt; ++row) {
        if (row >= kItemHeaderTop && row <= kItemHeaderBottom) continue;  // 工事項目, its own
        const std::string item = old.Cells(row, 2).Formula.get();
        if (item.empty()) continue;
        const automation::Variant value = old.Cells(row, 2).Value.get();
        const std::string where = "項目「" + value.toText() + "」(B" + std::to_string(row) + "): ";
        const int block = before.blockOfRow(row);
        if (block < 0 || !chartRowFault(layout->divisions, row).empty()) {
            out.left.push_back(where + "工程表の項目の行にないため移しません (not on an item row)");
            continue;
        }
        if (block >= after.blocks()) {
            out.left.push_back(where + "新しい表に " + std::to_string(block + 1) +
                               " 段目がありません (no such block)");
            continue;
        }
        const int to = row + after.monthRow(block) - before.monthRow(block);
        if (const std::string fault = chartRowFault(divisions, to);
            !fault.empty() || after.blockOfRow(to) != block) {
            out.left.push_back(
                where + (fault.empty() ? std::to_string(to) + " 行目は次の段です (past its block)"
                                       : fault));
            continue;
        }
        if (value.isText() && value.toText() == item)
            // Text stays text, a leading = and all (it was no formula).
            sheet.Cells(to, 2).Value = automation::Variant::literalText(item);
        else
            sheet.Cells(to, 2).Formula = item;
    }
    const std::vector<BarRecord> records = readBarRecords(old.Parent());
    // Each record written as its bar is drawn.
    RecordAppender drawn(out.chart.WorkBook, records.size());
    const std::string name = old.Name.get();
    const SheetLines lines(old);  // once: each bar's check finds its lines in them
    for (const BarRecord& bar : records) {
        if (bar.sheet != name) continue;
        if (!stillDrawn(old, bar, lines)) {
            out.left.push_back(
                named(bar) + ": 描いた後に変えられているため描き直しません (changed since drawn)");
            continue;
        }
        try {
            BarRequest request = bar.request;
            if (!bar.byColumns) {
                const bool shifted = !options.shiftsRow || options.shiftsRow(bar.request.startRow);
                const int days = shifted ? options.shiftDays : 0;
                const double end = dateSerial(bar.request.endDate, "終了日") + days;
                request = redatedRequest(bar.request, before, after,
                                         dateSerial(bar.request.startDate, "開始日") + days, end);
                request.divisions = divisions;
                if (after.lastDay() != 0 && end > after.lastDay())
                    out.left.push_back(named(bar) + ": 終わりの " + dateText(end) +
                                       " が表の外です。表の最後の日まで描きました (cut at the "
                                       "chart's last day)");
            }
            request.chartDivisions = divisions;
            // The new chart is a workbook of its own, and a bar's checks all run before it
            // draws: a bar refused has drawn nothing, so none needs an undo record (each took
            // a copy of every line drawn before it, which made a chart of many bars slow).
            BarRecord record;
            drawRecordedBar(sheet, request, bar.byColumns, automation::Keep::Nothing, record,
                            false);
            drawn.add(std::move(record));
            ++out.drawn;
        } catch (const std::exception& e) {
            // This bar is left off the new chart, with why; the others are drawn.
            out.left.push_back(named(bar) + ": " + e.what());
        }
    }
    drawn.store();
    return out;
}

}  // namespace bars
