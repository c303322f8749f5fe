// The division count proposed from the works period: the smallest whole number not
// below (completion - start) / 66, at least 1 and at most 7.
#pragma once

#include "chart/block_layout.h"
#include "core/day_serial.h"

namespace chart {

int proposeDivisionCount(const core::CivilDate& start, const core::CivilDate& completion);

}  // namespace chart
