// Parsing and formatting of slash-separated date text.
#include "core/date_text.h"

#include "core/excerpt.h"

#include <charconv>
#include <cstdio>

namespace core {

namespace {
bool readNumber(std::string_view part, int maxDigits, int& out) {
    if (part.empty() || static_cast<int>(part.size()) > maxDigits) return false;
    for (char c : part)
        if (c < '0' || c > '9') return false;
    std::from_chars(part.data(), part.data() + part.size(), out);
    return true;
}

[[noreturn]] void fail(std::string_view text, const char* why) {
    throw DateTextError("「" + excerpt(text) + "」は日付ではありません (" + why + ")");
}
}  // namespace

std::optional<CivilDate> tryParseDateText(std::string_view text) {
    try {
        return parseDateText(text);
    } catch (const DateTextError&) {
        return std::nullopt;  // "not a date" is the answer asked for
    }
}

CivilDate parseDateText(std::string_view text) {
    const auto first = text.find('/');
    const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos || text.find('/', second + 1) != std::string_view::npos)
        fail(text, "expected year/month/day");
    CivilDate d;
    if (!readNumber(text.substr(0, first), 4, d.year) ||
        !readNumber(text.substr(first + 1, second - first - 1), 2, d.month) ||
        !readNumber(text.substr(second + 1), 2, d.day))
        fail(text, "expected digits: yyyy/m/d");
    if (first <= 2) d.year += d.year < 30 ? 2000 : 1900;
    if (d.year < 1 || !isValidDate(d)) fail(text, "no such day");
    return d;
}

std::string formatDateLong(const CivilDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day);
    return buf;
}

std::string formatDateShort(const CivilDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d/%d", d.year, d.month, d.day);
    return buf;
}

}  // namespace core
