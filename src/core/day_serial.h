// Calendar dates and the spreadsheet's day serial (day 0 = 1899/12/30).
// Plain value types shared by the engine, the chart and the windows.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace core {

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

// Days since 1899/12/30 (negative before it), proleptic Gregorian calendar.
using DaySerial = std::int64_t;

bool isLeapYear(int year);
int daysInMonth(int year, int month);
bool isValidDate(const CivilDate& d);

DaySerial toDaySerial(const CivilDate& d);
CivilDate fromDaySerial(DaySerial serial);

CivilDate nextDay(const CivilDate& d);
CivilDate previousDay(const CivilDate& d);

// 0 Sunday .. 6 Saturday.
int weekday(DaySerial serial);

// The days a sheet can hold as dates: serials before 1900/03/01 are read differently by
// the spreadsheet (its 1900/02/29), and its dates end with 9999/12/31.
inline constexpr CivilDate kFirstSheetDate{1900, 3, 1};
inline constexpr CivilDate kLastSheetDate{9999, 12, 31};

// The whole day of a cell's date value, or nullopt when the value is no day the
// spreadsheet shows as a date (not finite, before day 0 or after 9999/12/31): such a value
// is a plain number, and converting it would overflow.
std::optional<DaySerial> sheetDay(double value);

// The spreadsheet's own 1900 date system, as every spreadsheet application reads it: it
// counts a 1900/02/29 that never was (day 60), so its days 1..59 (1900/01/01..02/28) lie
// one below the calendar's serials, day 0 shows as 1900/01/00 and day 60 as 1900/02/29.
// From day 61 (1900/03/01) on the two agree.
CivilDate sheetDate(DaySerial day);         // a day of a cell shown as a date (day >= 0)
DaySerial sheetSerial(const CivilDate& d);  // a date typed into a cell

}  // namespace core
