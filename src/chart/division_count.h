// The division count proposed from the works period: the smallest whole number not
// below (completion - start) / 66, at least 1 and at most 7.
#pragma once

#include "core/day_serial.h"

namespace chart {

inline constexpr int kDaysPerBlock = 66;
inline constexpr int kMaxBlocks = 7;

int proposeDivisionCount(const core::CivilDate& start, const core::CivilDate& completion);

}  // namespace chart
