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

// The date, or why the text is none (the reason for the error message).
struct Parsed {
    CivilDate date;
    const char* why = nullptr;
};

Parsed parse(std::string_view text) {
    const auto first = text.find('/');
    const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos || text.find('/', second + 1) != std::string_view::npos)
        return {{}, "expected year/month/day"};
    CivilDate d;
    if (!readNumber(text.substr(0, first), 4, d.year) ||
        !readNumber(text.substr(first + 1, second - first - 1), 2, d.month) ||
        !readNumber(text.substr(second + 1), 2, d.day))
        return {{}, "expected digits: yyyy/m/d"};
    if (first <= 2) d.year += d.year < 30 ? 2000 : 1900;
    if (d.year < 1 || !isValidDate(d)) return {{}, "no such day"};
    return {d};
}
}  // namespace

// Without an exception: every text written to a cell is asked whether it is a date.
std::optional<CivilDate> tryParseDateText(std::string_view text) {
    const Parsed p = parse(text);
    if (p.why) return std::nullopt;
    return p.date;
}

CivilDate parseDateText(std::string_view text) {
    const Parsed p = parse(text);
    if (p.why) throw DateTextError("「" + excerpt(text) + "」は日付ではありません (" + p.why + ")");
    return p.date;
}

std::string notADate(std::string_view field, std::string_view text) {
    // Blanks only (spaces, tabs, ideographic spaces) count as empty.
    std::string_view rest = text;
    while (!rest.empty()) {
        if (rest.front() == ' ' || rest.front() == '\t')
            rest.remove_prefix(1);
        else if (rest.starts_with("\u3000"))
            rest.remove_prefix(3);
        else
            break;
    }
    if (rest.empty())
        return std::string(field) + "が空です: 日付を入れてください (the field is empty)";
    return std::string(field) + "「" + excerpt(text) + "」は日付ではありません (not a date)";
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
