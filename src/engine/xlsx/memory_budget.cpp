// The budget reads the kernel's count of resident pages: what the model, the parsed parts
// and the allocator's slack really take, without the reader having to estimate each.
#include "engine/xlsx/memory_budget.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine::xlsx {

// Limits how far the process may grow, measured from its resident size when a MemoryBudget is
// constructed. residentBytes supplies both the starting figure and the current one, or 0 when the
// count cannot be read. check adds the caller's expected extra to the growth and throws TooBig
// past the limit, for which defaultBytes offers a value.
std::size_t residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long total = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &total, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t MemoryBudget::defaultBytes() {
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    if (const char* set = std::getenv("TARVELO_MEMORY_BUDGET_MB")) {
        const std::string_view text(set);
        std::size_t mib = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mib);
        // The whole text must be a number in range: "512" gives 512 MiB, while "512M" or "0" falls
        // through to the machine's size.
        if (ec == std::errc() && end == text.data() + text.size() && mib >= 1 &&
            mib <= (std::size_t(1) << 30))
            return mib * kMiB;
    }
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    const std::size_t machine = pages > 0 && pageSize > 0 ? static_cast<std::size_t>(pages) *
                                                                static_cast<std::size_t>(pageSize)
                                                          : 4096 * kMiB;
    // Half the physical memory, capped at 2 GiB: a 3 GiB machine gets 1.5 GiB, a 16 GiB one gets
    // 2.
    return std::min<std::size_t>(2048 * kMiB, machine / 2);
}

// Memory already resident at this point is not charged to the budget.
MemoryBudget::MemoryBudget(std::size_t bytes) : start_(residentBytes()), bytes_(bytes) {}

void MemoryBudget::check(std::size_t more) const {
    const std::size_t now = residentBytes();
    // Resident size can drop below the start, and the unsigned subtraction would then wrap to a
    // huge growth.
    const std::size_t grown = now > start_ ? now - start_ : 0;
    if (grown + more > bytes_)
        throw TooBig("読むのに " + std::to_string(bytes_ >> 20) +
                     " MB を超えるメモリが要ります (needs more than " +
                     std::to_string(bytes_ >> 20) + " MB of memory to read)");
}

}  // namespace engine::xlsx
