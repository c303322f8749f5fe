// d / 66 compared with 1..6, as whole days between the two dates.
#include "chart/division_count.h"

namespace chart {

int proposeDivisionCount(const core::CivilDate& start, const core::CivilDate& completion) {
    const double q = static_cast<double>(core::toDaySerial(completion) - core::toDaySerial(start)) /
                     kDaysPerBlock;
    for (int n = 1; n < kMaxBlocks; ++n)
        if (q <= n) return n;
    return kMaxBlocks;
}

}  // namespace chart
