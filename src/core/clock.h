// "Today" from one place: the local calendar date, or a date pinned by tests.
#pragma once

#include <optional>

#include "core/day_serial.h"

namespace core {

CivilDate today();

// Pins today() to `date`; nullopt returns it to the system clock.
void setTodayForTesting(std::optional<CivilDate> date);

}  // namespace core
