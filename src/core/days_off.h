// The site's days off and its working days: Sundays, and as the chart's options say
// national holidays and Saturdays, and closed days of its own (a day or a range, once or
// every year, with a name such as 年末年始). The chart colours them; 工期 and bars by
// duration count the others.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/day_serial.h"

namespace core {

// One entry of the site's list: `from`..`to` (inclusive); a yearly one ignores the years
// and may run over the new year (12/29-1/3).
struct ClosedDays {
    CivilDate from, to;
    bool yearly = false;
    std::string name;
    friend bool operator==(const ClosedDays&, const ClosedDays&) = default;
};

class ClosedDaysError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The list's text, a day or range a line with an optional name after a space:
// "12/29-1/3 年末年始" (every year), "2027/5/10 近隣行事" (once), "2027/5/10-2027/5/12".
// Blank lines and lines from '#' are skipped. Throws ClosedDaysError naming the line.
std::vector<ClosedDays> parseClosedDays(std::string_view text);
// The entries as the list's lines, read back equal by parseClosedDays.
std::string closedDaysText(const std::vector<ClosedDays>& list);
// One entry as its line ("12/29-1/3 年末年始").
std::string closedDaysLine(const ClosedDays& c);
// The closures of most sites: 年末年始 12/29-1/3 and お盆 8/13-8/16, every year.
std::vector<ClosedDays> customaryClosures();

struct DaysOff {
    bool saturdays = false;  // 土曜も着色
    bool holidays = false;   // 祝日も着色
    std::vector<ClosedDays> closed;

    // Why `d` is a day off: "日曜日", "土曜日", a holiday's name, a closed entry's name (or
    // "休業日" when it has none); "" for a working day. Sundays are always off.
    std::string reason(const CivilDate& d) const;
    bool isOff(const CivilDate& d) const { return !reason(d).empty(); }
    // The name of the site's own closed entry holding `d`, "" when none does.
    std::string closedName(const CivilDate& d) const;
};

// The working days from `from` to `to`, both counted; 0 when `to` is before `from`.
long long workingDays(const DaysOff& off, const CivilDate& from, const CivilDate& to);
// The day `days` working days long from `start`, which is day 1 (a start on a day off
// counts from the next working day). Throws ClosedDaysError when `days` is under 1 or no
// such day comes within ten years.
CivilDate endAfterWorkingDays(const DaysOff& off, const CivilDate& start, int days);

}  // namespace core
