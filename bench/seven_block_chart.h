// The chart the benchmarks work on: seven blocks from 2021/4/1 with the main window's
// default names. The built-in engine must be registered first.
#pragma once

#include "chart/chart_generator.h"

namespace bench {

inline chart::ChartInputs sevenBlockInputs() {
    chart::ChartInputs in;
    in.workName = "〇〇〇〇新築電気設備工事";
    in.company = "〇〇〇〇株式会社";
    in.start = in.firstDay = "2021/4/1";
    in.divisions = "7";
    return in;
}

inline chart::ChartRefs sevenBlockChart() {
    chart::ChartRefs refs;
    chart::generateChart(sevenBlockInputs(), refs, {});
    return refs;
}

}  // namespace bench
