// The rules as tables: fixed days and Monday holidays with the years they held, the equinox
// days by the astronomical formula, the one-off days; then the two rules that follow from
// the others (a Sunday holiday's substitute, a day between two holidays). A year's holidays
// are worked out once, the first time a day of it is asked about.
#include "core/holidays.h"

#include <array>
#include <cmath>
#include <mutex>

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

// The holidays of one year, found by the rules when the year is first asked about.
struct Holiday {
    CivilDate date;
    std::string_view name;
};
constexpr std::size_t kMaxPerYear = 32;  // 16 to 24 in the years of the rules
struct HolidayList {
    std::array<Holiday, 3 * kMaxPerYear> days{};
    std::size_t count = 0;

    // The index of the day, or `count` when no rule names it.
    std::size_t indexOf(const CivilDate& d) const {
        std::size_t i = 0;
        while (i < count && days[i].date != d) ++i;
        return i;
    }
    bool contains(const CivilDate& d) const { return indexOf(d) < count; }
    // A day two rules name takes the later rule's name.
    void set(const CivilDate& d, std::string_view name) {
        const std::size_t i = indexOf(d);
        if (i == count) days.at(count++).date = d;  // at(): the tables never hold more
        days[i].name = name;
    }
};

// The holidays of their own (not substitutes, not days between two holidays); where two
// rules name one day the later one here wins: a one-off day over a fixed day.
void addNamedHolidays(int year, HolidayList& list) {
    for (const auto& m : kMondays) {
        if (year < m.from || year > m.to) continue;
        const int firstWeekday = weekday(toDaySerial({year, m.month, 1}));
        const int firstMonday = 1 + (8 - firstWeekday) % 7;
        list.set({year, m.month, firstMonday + 7 * (m.week - 1)}, m.name);
    }
    list.set({year, 3, equinoxDay(year, true)}, "春分の日");
    list.set({year, 9, equinoxDay(year, false)}, "秋分の日");
    for (const auto& f : kFixedDays)
        if (year >= f.from && year <= f.to) list.set({year, f.month, f.day}, f.name);
    for (const auto& o : kOneDays)
        if (o.date.year == year) list.set(o.date, o.name);
}

int weekdayOf(const CivilDate& d) { return weekday(toDaySerial(d)); }

// A year's holidays: its own, and the substitutes and days between two holidays that
// follow from them and from the neighbouring years' (a rule looks a day back or ahead).
struct YearHolidays {
    std::array<Holiday, kMaxPerYear> days{};
    std::size_t count = 0;
};

YearHolidays holidaysOf(int year) {
    HolidayList named;
    for (int y = year - 1; y <= year + 1; ++y) addNamedHolidays(y, named);
    const auto isNamed = [&](const CivilDate& d) { return named.contains(d); };

    YearHolidays out;
    const auto add = [&](const CivilDate& d, std::string_view name) {
        out.days.at(out.count++) = {d, name};  // at(): the tables never hold more
    };
    for (std::size_t i = 0; i < named.count; ++i)
        if (named.days[i].date.year == year) add(named.days[i].date, named.days[i].name);
    // Both rules need a holiday of its own on the day before: only the days after one are
    // looked at.
    for (std::size_t i = 0; i < named.count; ++i) {
        const CivilDate d = nextDay(named.days[i].date);
        if (d.year != year || isNamed(d)) continue;
        bool substitute = false;
        if (d >= kSubstitutesFrom && d.year < kWiderSubstitutesFrom) {
            // The Monday after a Sunday holiday.
            substitute = weekdayOf(previousDay(d)) == 0;
        } else if (d.year >= kWiderSubstitutesFrom) {
            // The first day after a Sunday holiday that is not a holiday itself: walk back
            // over the holidays before this day until a Sunday among them is found.
            for (CivilDate back = previousDay(d); isNamed(back) && !substitute;
                 back = previousDay(back))
                substitute = weekdayOf(back) == 0;
        }
        if (substitute) {
            add(d, "振替休日");
        } else if (d.year >= kDaysBetweenFrom && isNamed(nextDay(d)) &&
                   (d.year >= kWiderSubstitutesFrom || weekdayOf(d) != 0)) {
            // A working day between two holidays; before 2007 a Sunday stayed so.
            add(d, "国民の休日");
        }
    }
    return out;
}
}  // namespace

std::string_view holidayName(const CivilDate& d) {
    if (d.year < kFirstHolidayYear || d.year > kLastHolidayYear || !isValidDate(d)) return {};
    // Each year is worked out once, when first asked about, by whichever thread asks.
    constexpr std::size_t kYears = kLastHolidayYear - kFirstHolidayYear + 1;
    static std::array<std::once_flag, kYears> once;
    static std::array<YearHolidays, kYears> years;
    const auto i = static_cast<std::size_t>(d.year - kFirstHolidayYear);
    std::call_once(once[i], [&] { years[i] = holidaysOf(d.year); });
    const YearHolidays& y = years[i];
    for (std::size_t k = 0; k < y.count; ++k)
        if (y.days[k].date == d) return y.days[k].name;
    return {};
}

}  // namespace core
