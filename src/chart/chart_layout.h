// Recognising a process chart on a sheet: which division count's blocks carry dates in
// their day rows (column C, each block 66 days after the one above), and the days shown.
#pragma once

#include <optional>
#include <string>

#include "automation/excel.h"
#include "core/day_serial.h"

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

// The title row's texts as the generator writes them (C2, AB2, BE2); a text edited by hand
// so that its brackets are gone is taken whole.
struct ChartTitle {
    std::string workName, start, completion, company;
};
ChartTitle readChartTitle(const automation::Worksheet& sheet);

// 工期 as a chart's title row gives it: 着工 and 完成 (AB2, as the generator writes it),
// the days from one to the other (both counted), and the working days among them as the
// chart shows them: the days on the chart whose weekday is not filled (a Sunday, holiday,
// Saturday or closed day is). Days of 工期 beyond the chart are not counted as working.
struct ChartPeriod {
    core::CivilDate start, completion;
    long long days = 0;
    long long workingDays = 0;
    bool wholeOnChart = true;  // every day of 工期 lies on the chart
};
// nullopt when the title row holds no two dates in that order.
std::optional<ChartPeriod> readChartPeriod(const automation::Worksheet& sheet,
                                           const ChartLayout& layout);

// Whether the chart shows `day` (a day serial on it) as a day off: its weekday cell filled.
bool isDayOffOnChart(const automation::Worksheet& sheet, const ChartLayout& layout,
                     core::DaySerial day);
// The day that ends a bar `days` working days long from `start` (day 1; a start on a day
// off counts from the next working day), working days as the chart shows them; nullopt
// when the chart ends first or `start` is not on it.
std::optional<core::CivilDate> workingDaysEnd(const automation::Worksheet& sheet,
                                              const ChartLayout& layout,
                                              const core::CivilDate& start, int days);

}  // namespace chart
