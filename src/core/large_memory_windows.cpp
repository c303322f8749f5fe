// Windows: no advice to give. The heap grows as it does, a large string is a plain one.
#include "core/large_memory.h"

namespace core {

void growHeapInHugePages(std::size_t) {}

void keepFreedMemory() {}

std::string largeString(std::size_t size) { return std::string(size, '\0'); }

}  // namespace core
