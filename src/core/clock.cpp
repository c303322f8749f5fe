// The local date from the system clock.
#include "core/clock.h"

#include <ctime>

namespace core {

namespace {
std::optional<CivilDate>& pinned() {
    static std::optional<CivilDate> date;
    return date;
}
}  // namespace

CivilDate today() {
    if (pinned()) return *pinned();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void setTodayForTesting(std::optional<CivilDate> date) { pinned() = date; }

}  // namespace core
