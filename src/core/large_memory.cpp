// madvise(MADV_HUGEPAGE) on the untouched memory of a large allocation: the allocator maps
// it on its own, and the advice holds for the pages whole 2 MB blocks of it fault in.
#include "core/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace core {

namespace {
constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kWorthIt = 4 * kHugePage;
}  // namespace

std::string largeString(std::size_t size) {
    std::string s;
    if (size >= kWorthIt) {
        s.reserve(size);  // mapped, not yet touched
        const auto begin = reinterpret_cast<std::uintptr_t>(s.data());
        const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
        // Only advice: where the system says no, the string is as good, filled page by page.
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
    s.resize(size);
    return s;
}

}  // namespace core
