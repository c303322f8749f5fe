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

std::string_view builtinNumberFormat(int id) {
    // Ids 27..36 and 50..58 are the Japanese era and kanji dates of that locale.
    static constexpr std::pair<int, std::string_view> kBuiltins[] = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "\"¥\"#,##0;\"¥\"\\-#,##0"},
        {6, "\"¥\"#,##0;[Red]\"¥\"\\-#,##0"},
        {7, "\"¥\"#,##0.00;\"¥\"\\-#,##0.00"},
        {8, "\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/??"},  // written so that "??/" is no trigraph
        {14, "yyyy/m/d"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "yyyy/m/d h:mm"},
        {27, "[$-411]ge.m.d"},
        {28, "[$-411]ggge\"年\"m\"月\"d\"日\""},
        {29, "[$-411]ggge\"年\"m\"月\"d\"日\""},
        {30, "m/d/yy"},
        {31, "yyyy\"年\"m\"月\"d\"日\""},
        {32, "h\"時\"mm\"分\""},
        {33, "h\"時\"mm\"分\"ss\"秒\""},
        {34, "yyyy\"年\"m\"月\""},
        {35, "m\"月\"d\"日\""},
        {36, "[$-411]ge.m.d"},
        {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mm:ss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
        {50, "[$-411]ge.m.d"},
        {51, "[$-411]ggge\"年\"m\"月\"d\"日\""},
        {52, "yyyy\"年\"m\"月\""},
        {53, "m\"月\"d\"日\""},
        {54, "[$-411]ggge\"年\"m\"月\"d\"日\""},
        {55, "yyyy\"年\"m\"月\""},
        {56, "m\"月\"d\"日\""},
        {57, "[$-411]ge.m.d"},
        {58, "[$-411]ggge\"年\"m\"月\"d\"日\""},
    };
    for (const auto& [n, code] : kBuiltins)
        if (n == id) return code;
    return {};
}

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
                case 'g': return true;
                case 'e':
                    // E+ and E- are a number's exponent (0.00E+00), not the era year.
                    if (i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-')) break;
                    return true;
                default: break;
            }
        }
    }
    return false;
}

std::string formatNumber(double value, std::string_view code) {
    if (!isDateFormatCode(code)) return core::generalNumberText(value);
    const auto day = core::sheetDay(value);
    if (!day) return "########";  // as the spreadsheet shows a date it cannot show
    const core::DaySerial serial = *day;
    const core::CivilDate d = core::sheetDate(serial);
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
