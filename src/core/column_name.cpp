// Column letters <-> column numbers.
#include "core/column_name.h"

#include <algorithm>
#include <limits>

namespace core {

// Converts between column numbers and letters, with no letter for zero: columnName takes one off
// before each division, so 28 gives B, then A, reversed to AB. Numbers below 1 give an empty name.
std::string columnName(std::int64_t n) {
    std::string out;
    while (n > 0) {
        --n;
        out.push_back(static_cast<char>('A' + n % 26));
        n /= 26;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::optional<std::int64_t> columnNumber(std::string_view letters) {
    if (letters.empty()) return std::nullopt;
    std::int64_t n = 0;
    for (char c : letters) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A' + 1;
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 1;
        else
            return std::nullopt;
        // Tested before multiplying, because signed overflow is undefined.
        if (n > (std::numeric_limits<std::int64_t>::max() - v) / 26) return std::nullopt;
        n = n * 26 + v;
    }
    return n;
}

}  // namespace core
