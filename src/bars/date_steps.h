// The bar panel's date steps in date mode: the "－"/"＋" buttons beside the start and end
// dates and the "NEXT" step. Dates are year/month/day text; a step writes yyyy/MM/dd.
#pragma once

#include <QString>

namespace bars {

struct BarDates {
    QString start;
    QString end;
    friend bool operator==(const BarDates&, const BarDates&) = default;
};

// Each throws core::DateTextError when a field that it reads is not a date.
BarDates startBack(const BarDates& d);     // Button14: start - 1 day
BarDates startForward(const BarDates& d);  // Button15: start < end: start + 1; equal: both + 1
BarDates endBack(const BarDates& d);       // Button16: start < end: end - 1
BarDates endForward(const BarDates& d);    // Button17: end + 1
BarDates next(const BarDates& d);          // NEXT: both := end + 1

}  // namespace bars
