// The rules as tables: fixed days and Monday holidays with the years they held, the equinox
// days by the astronomical formula, the one-off days; then the two rules that follow from
// the others (a Sunday holiday's substitute, a day between two holidays).
#include "core/holidays.h"

#include <cmath>

namespace core {

namespace {
struct FixedDay {
    int month, day, from, to;
    std::string_view name;
};

// Holidays on a date of their own, with the years each held.
constexpr FixedDay kFixedDays[] = {
    {1, 1, 1949, 9999, "元日"},           {1, 15, 1949, 1999, "成人の日"},
    {2, 11, 1967, 9999, "建国記念の日"},  {2, 23, 2020, 9999, "天皇誕生日"},
    {4, 29, 1949, 1988, "天皇誕生日"},    {4, 29, 1989, 2006, "みどりの日"},
    {4, 29, 2007, 9999, "昭和の日"},      {5, 3, 1949, 9999, "憲法記念日"},
    {5, 4, 2007, 9999, "みどりの日"},     {5, 5, 1949, 9999, "こどもの日"},
    {7, 20, 1996, 2002, "海の日"},        {8, 11, 2016, 2019, "山の日"},
    {8, 11, 2022, 9999, "山の日"},        {9, 15, 1966, 2002, "敬老の日"},
    {10, 10, 1966, 1999, "体育の日"},     {11, 3, 1948, 9999, "文化の日"},
    {11, 23, 1948, 9999, "勤労感謝の日"}, {12, 23, 1989, 2018, "天皇誕生日"},
};

struct MondayRule {
    int month, week, from, to;  // the week-th Monday of the month
    std::string_view name;
};

// Holidays moved to a Monday by the laws of 1998 and 2001.
constexpr MondayRule kMondays[] = {
    {1, 2, 2000, 9999, "成人の日"},  {7, 3, 2003, 2019, "海の日"},
    {7, 3, 2022, 9999, "海の日"},    {9, 3, 2003, 9999, "敬老の日"},
    {10, 2, 2000, 2019, "体育の日"}, {10, 2, 2022, 9999, "スポーツの日"},
};

struct OneDay {
    CivilDate date;
    std::string_view name;
};

// Days of one year only: the imperial ceremonies, and the holidays moved for the Olympic
// Games of 2020 and 2021.
constexpr OneDay kOneDays[] = {
    {{1959, 4, 10}, "皇太子明仁親王の結婚の儀"},
    {{1989, 2, 24}, "昭和天皇の大喪の礼"},
    {{1990, 11, 12}, "即位礼正殿の儀"},
    {{1993, 6, 9}, "皇太子徳仁親王の結婚の儀"},
    {{2019, 5, 1}, "天皇の即位の日"},
    {{2019, 10, 22}, "即位礼正殿の儀"},
    {{2020, 7, 23}, "海の日"},
    {{2020, 7, 24}, "スポーツの日"},
    {{2020, 8, 10}, "山の日"},
    {{2021, 7, 22}, "海の日"},
    {{2021, 7, 23}, "スポーツの日"},
    {{2021, 8, 8}, "山の日"},
};

constexpr CivilDate kSubstitutesFrom{1973, 4, 12};  // the law of 1973 took effect
constexpr int kWiderSubstitutesFrom = 2007;         // the next day that is not a holiday
constexpr int kDaysBetweenFrom = 1988;              // 国民の休日

// The equinox day in March or September by the usual approximation (valid 1900..2099).
int equinoxDay(int year, bool spring) {
    const double base = year < 1980 ? (spring ? 20.8357 : 23.2588) : (spring ? 20.8431 : 23.2488);
    // The leap-year term divides toward zero, as the formula is stated.
    const int leapShift = year < 1980 ? (year - 1983) / 4 : (year - 1980) / 4;
    return static_cast<int>(std::floor(base + 0.242194 * (year - 1980) - leapShift));
}

int weekdayOf(const CivilDate& d) { return weekday(toDaySerial(d)); }

// A holiday of its own (not a substitute, not a day between two holidays).
std::string_view namedHoliday(const CivilDate& d) {
    for (const auto& o : kOneDays)
        if (o.date == d) return o.name;
    for (const auto& f : kFixedDays)
        if (f.month == d.month && f.day == d.day && d.year >= f.from && d.year <= f.to)
            return f.name;
    if (d.month == 3 && d.day == equinoxDay(d.year, true)) return "春分の日";
    if (d.month == 9 && d.day == equinoxDay(d.year, false)) return "秋分の日";
    if (weekdayOf(d) == 1)
        for (const auto& m : kMondays)
            if (m.month == d.month && (d.day - 1) / 7 + 1 == m.week && d.year >= m.from &&
                d.year <= m.to)
                return m.name;
    return {};
}

bool isSubstitute(const CivilDate& d) {
    if (d < kSubstitutesFrom || !namedHoliday(d).empty()) return false;
    if (d.year < kWiderSubstitutesFrom) {
        // The Monday after a Sunday holiday.
        const CivilDate before = previousDay(d);
        return weekdayOf(before) == 0 && !namedHoliday(before).empty();
    }
    // The first day after a Sunday holiday that is not a holiday itself: walk back over
    // the holidays before this day until a Sunday among them is found.
    for (CivilDate back = previousDay(d); !namedHoliday(back).empty(); back = previousDay(back))
        if (weekdayOf(back) == 0) return true;
    return false;
}
}  // namespace

std::string_view holidayName(const CivilDate& d) {
    if (d.year < kFirstHolidayYear || d.year > kLastHolidayYear || !isValidDate(d)) return {};
    if (const auto name = namedHoliday(d); !name.empty()) return name;
    if (isSubstitute(d)) return "振替休日";
    // A working day between two holidays; before 2007 a Sunday or a substitute stayed so.
    if (d.year >= kDaysBetweenFrom && !namedHoliday(previousDay(d)).empty() &&
        !namedHoliday(nextDay(d)).empty() && (d.year >= kWiderSubstitutesFrom || weekdayOf(d) != 0))
        return "国民の休日";
    return {};
}

}  // namespace core
