// read and write in loops (POSIX, and the same calls of Windows' C library).
#include "core/whole_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace core {

namespace {
// At most this much a call: Windows' C library counts in an unsigned int.
constexpr unsigned kMaxChunk = 1u << 30;
}  // namespace

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n =
            ::write(fd, bytes.data(),
                    static_cast<unsigned>(std::min<std::size_t>(bytes.size(), kMaxChunk)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // nothing taken: it would never end
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool readAll(int fd, std::string& out, std::size_t maxBytes) {
    char buffer[1 << 16];
    for (;;) {
        const auto n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > maxBytes) {
            errno = EFBIG;
            return false;
        }
    }
}

}  // namespace core
