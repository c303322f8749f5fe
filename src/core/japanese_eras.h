// The Japanese eras from Meiji on, with the first day of each as the Japanese calendar of
// the platforms gives it (ICU's ja_JP@calendar=japanese, the calendar window's): one table
// for the number formats' g, gg, ggg and e.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/day_serial.h"

namespace core {

struct JapaneseEra {
    std::string_view name;    // 令和
    std::string_view abbrev;  // 令
    char letter;              // R
    CivilDate first;          // its first day
};

inline constexpr std::array<JapaneseEra, 5> kJapaneseEras = {{
    {"明治", "明", 'M', {1868, 9, 8}},
    {"大正", "大", 'T', {1912, 7, 30}},
    {"昭和", "昭", 'S', {1926, 12, 25}},
    {"平成", "平", 'H', {1989, 1, 8}},
    {"令和", "令", 'R', {2019, 5, 1}},
}};

struct EraDate {
    const JapaneseEra* era;
    int year;  // 1 for the era's first year
};

// The era of `d` and its year in it; nullopt before Meiji.
inline std::optional<EraDate> japaneseEraOf(const CivilDate& d) {
    const auto key = [](const CivilDate& c) { return (c.year * 13 + c.month) * 32 + c.day; };
    for (auto it = kJapaneseEras.rbegin(); it != kJapaneseEras.rend(); ++it)
        if (key(d) >= key(it->first)) return EraDate{&*it, d.year - it->first.year + 1};
    return std::nullopt;
}

}  // namespace core
