// The budget reads the system's count of the process's resident memory: what the model, the
// parsed parts and the allocator's slack really take, without the reader having to
// estimate each.
#include "engine/xlsx/memory_budget.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/xlsx/process_memory.h"

namespace engine::xlsx {

std::size_t MemoryBudget::defaultBytes() {
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    if (const char* set = std::getenv("TARVELO_MEMORY_BUDGET_MB")) {
        const std::string_view text(set);
        std::size_t mib = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mib);
        // The number must fill the whole text: "512" gives 512 MiB, while "512MB", "0" or an empty
        // value falls through to the default taken from the machine. The upper bound keeps the
        // product at 2^50 bytes or less, so it cannot overflow a 64-bit size_t.
        if (ec == std::errc() && end == text.data() + text.size() && mib >= 1 &&
            mib <= (std::size_t(1) << 30))
            return mib * kMiB;
    }
    const std::size_t installed = machineBytes();
    // A size reported as 0 counts as 4096 MiB and so gives 2048; a machine of 3072 MiB gets 1536.
    const std::size_t machine = installed ? installed : 4096 * kMiB;
    return std::min<std::size_t>(2048 * kMiB, machine / 2);
}

std::size_t customXmlCost(std::string_view xml) {
    std::size_t elements = 0;
    // In `<a><b/></a>` the closing tag is skipped: two elements, charged 2048 bytes.
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1))
        if (at + 1 < xml.size() && xml[at + 1] != '/' && xml[at + 1] != '?' && xml[at + 1] != '!')
            ++elements;
    return elements * kObjectBytesPerCustomElement;
}

MemoryBudget::MemoryBudget(std::size_t bytes) : start_(residentBytes()), bytes_(bytes) {}

void MemoryBudget::check(std::size_t more) const {
    const std::size_t now = residentBytes();
    // Resident memory can shrink below the starting figure; the unsigned difference would then
    // wrap to a huge number and refuse a small read.
    const std::size_t grown = now > start_ ? now - start_ : 0;
    if (grown + more > bytes_)
        throw TooBig("読むのに " + std::to_string(bytes_ >> 20) +
                     " MB を超えるメモリが要ります (needs more than " +
                     std::to_string(bytes_ >> 20) + " MB of memory to read)");
}

}  // namespace engine::xlsx
