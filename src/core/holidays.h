// Japanese national holidays (国民の祝日, 振替休日, 国民の休日) from 1955 to 2099, computed
// from the rules of the law rather than kept as a list that goes stale.
#pragma once

#include <string_view>

#include "core/day_serial.h"

namespace core {

inline constexpr int kFirstHolidayYear = 1955;
inline constexpr int kLastHolidayYear = 2099;

// The holiday's name ("文化の日", "振替休日", "国民の休日"), or "" for a working day and for
// any date outside 1955..2099.
std::string_view holidayName(const CivilDate& d);
inline bool isHoliday(const CivilDate& d) { return !holidayName(d).empty(); }

}  // namespace core
