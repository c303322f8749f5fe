// Memory for large buffers (a part of tens of megabytes): backed by huge pages where the
// system allows them on request, so that filling one takes a few page faults, not thousands.
#pragma once

#include <cstddef>
#include <string>

namespace core {

// A string of `size` bytes (zeros), its memory asked to be backed by huge pages when it is
// large. Without transparent huge pages (or below a few megabytes) a plain string.
std::string largeString(std::size_t size);

}  // namespace core
