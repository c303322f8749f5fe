// POSIX read and write in loops.
#include "core/whole_io.h"

#include <unistd.h>

#include <cerrno>

namespace core {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal that arrived before any byte was taken is no failure, so the same bytes are
        // offered again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // nothing taken: it would never end
            return false;
        }
        // A write may take only part of the buffer, so what was accepted is dropped and the loop
        // offers the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool readAll(int fd, std::string& out, std::size_t maxBytes) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        // The size is checked after the append and counts what `out` held on entry, so on EFBIG
        // `out` keeps the chunk that crossed the limit.
        if (out.size() > maxBytes) {
            errno = EFBIG;
            return false;
        }
    }
}

}  // namespace core
