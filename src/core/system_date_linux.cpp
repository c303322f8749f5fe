// localtime_r: the time zone as the C library reads it (TZ, /etc/localtime).
#include "core/system_date.h"

#include <ctime>

namespace core {

CivilDate systemDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace core
