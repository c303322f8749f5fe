// The local calendar date as the system's clock and time zone give it.
#pragma once

#include "core/day_serial.h"

namespace core {

CivilDate systemDate();

}  // namespace core
