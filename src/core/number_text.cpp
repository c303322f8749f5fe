// std::to_chars gives the shortest round-trip form.
#include "core/number_text.h"

#include <charconv>
#include <cmath>

namespace core {

// Writes whole numbers below 1e15 in size as plain digits, through an integer that holds them
// exactly, and leaves other values to to_chars.
std::string shortestNumberText(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, r.ptr);
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string generalNumberText(double v) {
    // Tested first, as to_chars would write "inf" or "nan".
    return std::isfinite(v) ? shortestNumberText(v) : "#NUM!";
}

}  // namespace core
