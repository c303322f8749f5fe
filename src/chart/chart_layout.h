// Recognising a process chart on a sheet: which division count's blocks carry dates in
// their day rows (column C, each block 66 days after the one above), and the days shown.
#pragma once

#include <optional>

#include "automation/excel.h"

namespace chart {

struct ChartLayout {
    int divisions = 0;    // 1..7
    double firstDay = 0;  // day serial of C in the first block
    double lastDay = 0;   // day serial of BP in the last block
};

// The layout of the chart on `sheet`, or nullopt when the sheet does not hold one. When
// several division counts fit, the largest is the chart's (a seven-block chart also has
// a date where a one-block chart has its only day row).
std::optional<ChartLayout> detectChartLayout(const automation::Worksheet& sheet);

}  // namespace chart
