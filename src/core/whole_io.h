// Whole buffers through a file descriptor: every byte written, or read to the end, with
// calls a signal interrupted taken up again.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace core {

// Writes all of `bytes` to `fd`; false with errno set when a write fails.
bool writeAll(int fd, std::string_view bytes);

// Appends what `fd` holds, from where it stands to its end, to `out`; false with errno set
// when a read fails, or with EFBIG once `out` holds more than `maxBytes` (read no further).
bool readAll(int fd, std::string& out,
             std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace core
