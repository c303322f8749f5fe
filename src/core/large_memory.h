// Memory for large buffers (a part of tens of megabytes): backed by huge pages where the
// system allows them on request, so that filling one takes a few page faults, not thousands.
// Linux gives such advice; on Windows these are plain allocations.
#pragma once

#include <cstddef>
#include <string>

namespace core {

// A string of `size` bytes (zeros), its memory asked to be backed by huge pages when it is
// large. Without transparent huge pages (or below a few megabytes) a plain string.
std::string largeString(std::size_t size);

// Makes the heap grow in steps of `step` bytes and asks for the step to be backed by huge
// pages, for a process that is about to build a large model in many small blocks (each
// 4 KB page of them would otherwise fault in on its own); the step's first 512 KB below
// its first huge page are put in place at once. Only advice, at the cost of an address
// range; for a short run that ends without giving memory back.
void growHeapInHugePages(std::size_t step);

// For a run that builds one workbook and ends: memory freed on the way is kept for reuse
// rather than given back to the system and faulted in again.
void keepFreedMemory();

}  // namespace core
