// What the system says of memory: the process's resident bytes and the machine's.
#pragma once

#include <cstddef>

namespace engine::xlsx {

// The process's resident memory now; 0 when the system does not say.
std::size_t residentBytes();
// The machine's physical memory; 0 when the system does not say.
std::size_t machineBytes();

}  // namespace engine::xlsx
