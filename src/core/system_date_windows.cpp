// GetLocalTime: the date in the system's own time zone setting.
#include "core/system_date.h"

#include <windows.h>

namespace core {

CivilDate systemDate() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

}  // namespace core
