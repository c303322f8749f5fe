// A small number-format renderer: enough for the chart's date codes and TEXT().
#include "engine/number_format.h"

#include "core/ascii.h"
#include "core/number_text.h"

#include <charconv>
#include <cmath>

#include "core/day_serial.h"

namespace engine {

namespace {
constexpr std::string_view kKanjiDays[] = {"日", "月", "火", "水", "木", "金", "土"};
constexpr std::string_view kEnglishDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};

using core::asciiLower;

bool isGeneralCode(std::string_view code) {
    if (code == "G/標準") return true;
    return core::equalsIgnoringAsciiCase(code, "General");
}

std::size_t runLength(std::string_view code, std::size_t i) {
    std::size_t n = 1;
    while (i + n < code.size() && asciiLower(code[i + n]) == asciiLower(code[i])) ++n;
    return n;
}
}  // namespace

bool isDateFormatCode(std::string_view code) {
    if (isGeneralCode(code)) return false;
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '\\')
            ++i;
        else if (c == '[') {
            const auto close = code.find(']', i);
            if (close == std::string_view::npos) return false;
            i = close;
        } else if (c == ';') {
            return false;  // only the first section decides
        } else {
            switch (asciiLower(c)) {
                case 'y':
                case 'm':
                case 'd':
                case 'a':
                case 'h':
                case 's':
                case 'e':
                case 'g': return true;
                default: break;
            }
        }
    }
    return false;
}

std::string formatNumber(double value, std::string_view code) {
    if (!isDateFormatCode(code)) return core::generalNumberText(value);
    const auto serial = static_cast<core::DaySerial>(std::floor(value));
    const core::CivilDate d = core::fromDaySerial(serial);
    const int wd = core::weekday(serial);

    std::string out;
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '"') {
            const auto close = code.find('"', i + 1);
            const auto end = close == std::string_view::npos ? code.size() : close;
            out.append(code.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '\\' && i + 1 < code.size()) {
            out.push_back(code[i + 1]);
            i += 2;
            continue;
        }
        if (c == '[') {  // locale and colour tags show nothing
            const auto close = code.find(']', i);
            i = close == std::string_view::npos ? code.size() : close + 1;
            continue;
        }
        if (c == ';') break;
        const std::size_t n = runLength(code, i);
        switch (asciiLower(c)) {
            case 'y': {
                const std::string y = std::to_string(d.year);
                out += n <= 2 ? y.substr(y.size() >= 2 ? y.size() - 2 : 0) : y;
                break;
            }
            case 'm':
                if (n == 1)
                    out += std::to_string(d.month);
                else
                    out += (d.month < 10 ? "0" : "") + std::to_string(d.month);
                break;
            case 'd':
                if (n == 1)
                    out += std::to_string(d.day);
                else if (n == 2)
                    out += (d.day < 10 ? "0" : "") + std::to_string(d.day);
                else if (n == 3)
                    out += kEnglishDays[wd].substr(0, 3);
                else
                    out += kEnglishDays[wd];
                break;
            case 'a':
                if (n >= 3) {
                    out += kKanjiDays[wd];
                    if (n >= 4) out += "曜日";
                } else {
                    out.append(code.substr(i, n));
                }
                break;
            default: out.append(code.substr(i, n)); break;
        }
        i += n;
    }
    return out;
}

}  // namespace engine
