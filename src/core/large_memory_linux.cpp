// madvise on the untouched memory of a large allocation: the allocator maps it on its own;
// MADV_HUGEPAGE holds for the whole 2 MB blocks of it, MADV_POPULATE_WRITE puts pages in.
#include "core/large_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace core {

namespace {
constexpr std::size_t kPage = 4096;
constexpr std::uintptr_t kPutInPlace = 512u << 10;
constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kWorthIt = 4 * kHugePage;

// The first huge page boundary at or above `address`.
std::uintptr_t hugePageAbove(std::uintptr_t address) {
    return (address + kHugePage - 1) & ~(kHugePage - 1);
}

void adviseHugePages(std::uintptr_t begin, std::uintptr_t end) {
    const std::uintptr_t first = hugePageAbove(begin);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    // Only advice: where the system says no, the memory is as good, faulted page by page.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
}  // namespace

void growHeapInHugePages(std::size_t step) {
    ::mallopt(M_TOP_PAD, static_cast<int>(step));
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // A block larger than what is left at the top makes the heap grow by a step now, so
    // that the advice comes before anything is written there.
    // (Written to, so that the compiler keeps the pair.)
    auto* probe = static_cast<volatile char*>(std::malloc(1 << 20));
    if (probe) probe[0] = 0;
    std::free(const_cast<char*>(probe));
    adviseHugePages(before, reinterpret_cast<std::uintptr_t>(::sbrk(0)));
    // Below the first huge page boundary the step stays in 4 KB pages, and a small
    // command's model (a chart's: about 450 KB) lands there. Its first pages are put in
    // place in one call rather than faulted in one by one: a fault costs 8-14 us on these
    // machines, a page put in place about half that, so only what a chart uses is. Only
    // advice, like the above: a kernel before 5.14 leaves them to fault.
    const std::uintptr_t start = before & ~(kPage - 1);
    const std::uintptr_t head = hugePageAbove(before);
    if (head > start)
        madvise(reinterpret_cast<void*>(start), std::min(head - start, kPutInPlace),
                MADV_POPULATE_WRITE);
}

void keepFreedMemory() {
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

std::string largeString(std::size_t size) {
    std::string s;
    if (size >= kWorthIt) {
        s.reserve(size);  // mapped, not yet touched
        const auto begin = reinterpret_cast<std::uintptr_t>(s.data());
        adviseHugePages(begin, begin + size);
    }
    s.resize(size);
    return s;
}

}  // namespace core
