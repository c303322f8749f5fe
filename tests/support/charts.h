// The chart the bar tests draw on: `divisions` blocks from 2021/4/1 (a Thursday), each block
// 66 days on from the one above (block 2 from 2021/6/6), Sundays coloured.
#pragma once

#include <string>

#include "chart/chart_generator.h"

inline chart::ChartRefs chartFrom2021April(int divisions) {
    chart::ChartInputs in;
    in.start = in.firstDay = "2021/4/1";
    in.divisions = std::to_string(divisions);
    chart::ChartRefs refs;
    chart::generateChart(in, refs, {});
    return refs;
}
