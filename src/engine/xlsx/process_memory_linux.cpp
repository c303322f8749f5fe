// The kernel's count of resident pages (/proc/self/statm) and sysconf's physical pages.
#include "engine/xlsx/process_memory.h"

#include <unistd.h>

#include <cstdio>

namespace engine::xlsx {

std::size_t residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long total = 0, resident = 0;
    // The total size comes first in the line and is read only to reach the resident count; both
    // are in pages.
    const int read = std::fscanf(f, "%lu %lu", &total, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    // Pages to bytes: 2560 pages of 4096 bytes give 10485760.
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t machineBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, which the unsigned casts would turn into a huge size, so both
    // signs are tested first.
    return pages > 0 && pageSize > 0
               ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize)
               : 0;
}

}  // namespace engine::xlsx
