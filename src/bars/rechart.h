// Redrawing a chart at new dates: a new chart with the old one's work and company names and
// its dates, the item texts of column B in their rows, and every recorded bar drawn again by
// the writer at its dates (moved by a number of days when asked). What cannot be placed on
// the new chart is listed, not guessed at.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chart/chart_generator.h"

namespace bars {

struct RechartOptions {
    std::string firstDay;  // 開始日 of the new chart; empty: the old chart's first day
    int divisions = 0;     // 1..7; 0: the old chart's
    bool sundayColouring = true;
    bool holidayColouring = false;
    bool saturdayColouring = false;
    std::vector<core::ClosedDays> closedDays;  // the site's own, coloured as holidays
    int shiftDays = 0;                         // every bar by dates moved by this many days...
    std::function<bool(int row)> shiftsRow;  // ...or, when given, those it accepts the start row of
};

struct RechartResult {
    chart::ChartRefs chart;         // the new chart's workbook, not yet saved
    int drawn = 0;                  // bars drawn again
    std::vector<std::string> left;  // what was not placed (or placed in part), with the reason
};

// "7,9-12" as the rows it names (rows of the sheet, ranges ascending); nullopt for anything
// else.
std::optional<std::set<int>> parseRowList(const std::string& text);

// The new chart from the chart on `old`. Throws BarError when `old` holds no chart, and
// what the chart generator throws for options it refuses.
RechartResult rechart(const automation::Worksheet& old, const RechartOptions& options);

}  // namespace bars
