// Day serial arithmetic through days-from-civil (Howard Hinnant's algorithm),
// exact for any year and free of time zones.
#include "core/day_serial.h"

#include <cmath>

namespace core {

namespace {
// Days from 1970/01/01 to 1899/12/30.
constexpr std::int64_t kEpochShift = -25569;

// Counts years from March, so that a leap day ends its year, in eras of 400 years or 146097 days.
// For 1970/1/1 y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives
// 0.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero; the 399 makes it round down for negative years, which keeps
    // yoe in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days counted so far, so that the last day of a leap year does not spill
    // into the next.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}
}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

bool isValidDate(const CivilDate& d) {
    // The month is tested first because daysInMonth indexes its table with it.
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

DaySerial toDaySerial(const CivilDate& d) {
    return daysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) -
           kEpochShift;
}

CivilDate fromDaySerial(DaySerial serial) { return civilFromDays(serial + kEpochShift); }

CivilDate nextDay(const CivilDate& d) { return fromDaySerial(toDaySerial(d) + 1); }
CivilDate previousDay(const CivilDate& d) { return fromDaySerial(toDaySerial(d) - 1); }

std::optional<DaySerial> sheetDay(double value) {
    static const double last = static_cast<double>(toDaySerial(kLastSheetDate));
    // The bound is last + 1 because a time of day on 9999/12/31 still belongs to that day.
    if (!(value >= 0 && value < last + 1)) return std::nullopt;  // NaN fails too
    return static_cast<DaySerial>(std::floor(value));
}

namespace {
constexpr DaySerial kPhantomDay = 60;  // 1900/02/29
}

CivilDate sheetDate(DaySerial day) {
    if (day > kPhantomDay) return fromDaySerial(day);
    if (day == kPhantomDay) return {1900, 2, 29};
    if (day == 0) return {1900, 1, 0};
    // Day 59 reads calendar serial 60, 1900/02/28.
    return fromDaySerial(day + 1);
}

DaySerial sheetSerial(const CivilDate& d) {
    const DaySerial s = toDaySerial(d);
    // 1900/02/28 has serial 60 and gives 59; a typed 1900/02/29 computes as 61 and gives 60, the
    // day sheetDate shows that way.
    return d >= CivilDate{1900, 1, 1} && d < kFirstSheetDate ? s - 1 : s;
}

int weekday(DaySerial serial) {
    // 1899/12/30 was a Saturday.
    const auto w = (serial + 6) % 7;
    // The remainder keeps the sign of a negative serial: -7 gives -1, then 6, a Saturday like day
    // 0.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

}  // namespace core
