// The local date from the system clock.
#include "core/clock.h"

#include "core/system_date.h"

namespace core {

namespace {
std::optional<CivilDate>& pinned() {
    static std::optional<CivilDate> date;
    return date;
}
}  // namespace

CivilDate today() {
    if (pinned()) return *pinned();
    return systemDate();
}

void setTodayForTesting(std::optional<CivilDate> date) { pinned() = date; }

}  // namespace core
