// Reads column C of each block's day row through the automation interface.
#include "chart/chart_layout.h"

#include "chart/block_layout.h"
#include "core/date_text.h"
#include "core/xl_constants.h"

namespace chart {

namespace {
// Recognises a chart by the dates in its blocks' day rows, then reads the title texts and tells
// working days from days off by cell fill. detectChartLayout comes first: the division count and
// day range it returns let the day functions map a day to a cell. Both readChartPeriod and
// workingDaysEnd walk day by day, testing onChart before they ask isDayOffOnChart. Nothing is kept
// between calls, so each one reads the sheet again.
std::optional<double> dayAt(const automation::Worksheet& sheet, int row) {
    const automation::Variant v = sheet.Cells(row, kFirstDayColumn).Value;
    if (!v.isDate()) return std::nullopt;
    return v.toNumber();
}
}  // namespace

std::optional<ChartLayout> detectChartLayout(const automation::Worksheet& sheet) {
    for (int n = kMaxBlocks; n >= 1; --n) {
        const auto blocks = blocksFor(n);
        const auto first = dayAt(sheet, blocks[0].monthRow + 1);
        if (!first) continue;
        bool fits = true;
        for (std::size_t k = 1; k < blocks.size() && fits; ++k) {
            const auto day = dayAt(sheet, blocks[k].monthRow + 1);
            // The match is exact: with a first day of 45000, the second block needs 45066 and the
            // third 45132. A missing date or a mismatch ends the loop.
            fits = day && *day == *first + static_cast<double>(k) * kDaysPerBlock;
        }
        // The last day is inclusive, hence the minus one: two blocks from 45000 end at 45131.
        if (fits)
            return ChartLayout{n, *first, *first + static_cast<double>(n) * kDaysPerBlock - 1};
    }
    return std::nullopt;
}

namespace {
bool onChart(const ChartLayout& layout, core::DaySerial day) {
    return day >= static_cast<core::DaySerial>(layout.firstDay) &&
           day <= static_cast<core::DaySerial>(layout.lastDay);
}

// The text between `before` and `after` when `text` is made of them, else the whole text;
// `rest` gets what follows `after`.
std::string between(const std::string& text, const std::string& before, const std::string& after,
                    std::string* rest = nullptr) {
    const auto from = text.find(before);
    if (from == std::string::npos) return text;
    const auto start = from + before.size();
    const auto end = text.find(after, start);
    if (end == std::string::npos) return text;
    if (rest) *rest = text.substr(end + after.size());
    return text.substr(start, end - start);
}
}  // namespace

ChartTitle readChartTitle(const automation::Worksheet& sheet) {
    ChartTitle t;
    t.workName = between(sheet.Range("C2").Value.get().toText(), "現場名 【 ", " 】 作業所");
    std::string rest;
    // Without the brackets rest stays empty, so completion is empty too and readChartPeriod
    // returns nullopt.
    t.start = between(sheet.Range("AB2").Value.get().toText(), "着工【 ", " 】", &rest);
    t.completion = between(rest, "完成【 ", " 】");
    t.company = sheet.Range("BE2").Value.get().toText();
    return t;
}

std::optional<ChartPeriod> readChartPeriod(const automation::Worksheet& sheet,
                                           const ChartLayout& layout) {
    const ChartTitle title = readChartTitle(sheet);
    const auto start = core::tryParseDateText(title.start);
    const auto completion = core::tryParseDateText(title.completion);
    if (!start || !completion || *completion < *start) return std::nullopt;
    ChartPeriod p{*start, *completion};
    const core::DaySerial from = core::toDaySerial(*start), to = core::toDaySerial(*completion);
    p.days = to - from + 1;
    for (core::DaySerial day = from; day <= to; ++day) {
        // This test must come first: a day before the chart would give isDayOffOnChart a negative
        // offset.
        if (!onChart(layout, day))
            p.wholeOnChart = false;
        else if (!isDayOffOnChart(sheet, layout, day))
            ++p.workingDays;
    }
    return p;
}

bool isDayOffOnChart(const automation::Worksheet& sheet, const ChartLayout& layout,
                     core::DaySerial day) {
    // The quotient picks the block and the remainder the column: day 45070 on a chart from 45000
    // has offset 70, so it lies in the second block, four columns right of C.
    const core::DaySerial at = day - static_cast<core::DaySerial>(layout.firstDay);
    const Block& b = blocksFor(layout.divisions)[static_cast<std::size_t>(at / kDaysPerBlock)];
    const int column = kFirstDayColumn + static_cast<int>(at % kDaysPerBlock);
    const double fill = sheet.Cells(b.monthRow + 2, column).Interior().ColorIndex;
    return fill != xl::kNone && fill != 0;
}

std::optional<core::CivilDate> workingDaysEnd(const automation::Worksheet& sheet,
                                              const ChartLayout& layout,
                                              const core::CivilDate& start, int days) {
    int counted = 0;
    // The count rises only on working days: with just Saturday and Sunday filled, three days from
    // a Friday end on Tuesday. A count of zero or less never matches and gives nullopt.
    for (core::DaySerial day = core::toDaySerial(start); onChart(layout, day); ++day)
        if (!isDayOffOnChart(sheet, layout, day) && ++counted == days)
            return core::fromDaySerial(day);
    return std::nullopt;
}

}  // namespace chart
