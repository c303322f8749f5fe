// The process's working set (K32GetProcessMemoryInfo) and the installed memory
// (GlobalMemoryStatusEx).
#include "engine/xlsx/process_memory.h"

// windows.h first: psapi.h needs its types.
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

namespace engine::xlsx {

std::size_t residentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.WorkingSetSize;
}

std::size_t machineBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) return 0;
    return static_cast<std::size_t>(status.ullTotalPhys);
}

}  // namespace engine::xlsx
