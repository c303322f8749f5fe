// Days off by rule (weekdays, holidays) and by the site's list, matched month and day for
// yearly entries.
#include "core/days_off.h"

#include <algorithm>
#include <array>

#include <charconv>
#include <optional>

#include "core/date_text.h"
#include "core/excerpt.h"
#include "core/holidays.h"

namespace core {

namespace {
// These match weekday(), which numbers the days 0 for Sunday to 6 for Saturday.
constexpr int kSunday = 0, kSaturday = 6;

// "12/29" (month and day, every year) or a full date; nullopt otherwise.
struct DayText {
    // For a yearly day the year is only the placeholder 2000; month and day alone carry meaning.
    CivilDate date;
    bool yearly = false;
};
// The full date is tried first. "12/29" fails there for want of a second slash and goes on to the
// yearly form, while "2021/2/30" has two slashes and is refused by the check below.
std::optional<DayText> dayText(std::string_view text) {
    if (const auto full = tryParseDateText(text)) return DayText{*full, false};
    const auto slash = text.find('/');
    if (slash == std::string_view::npos || text.find('/', slash + 1) != std::string_view::npos)
        return std::nullopt;
    int month = 0, day = 0;
    const auto number = [](std::string_view part, int& out) {
        if (part.empty() || part.size() > 2) return false;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // from_chars stops at the first character that is no digit, so "1x" would pass as 1
        // without the test that the whole part was read.
        return ec == std::errc() && end == part.data() + part.size();
    };
    if (!number(text.substr(0, slash), month) || !number(text.substr(slash + 1), day))
        return std::nullopt;
    // A leap year, so that 2/29 is a day of the yearly list.
    const CivilDate date{2000, month, day};
    if (!isValidDate(date)) return std::nullopt;
    return DayText{date, true};
}

// Stripping '\r' lets text with CRLF line ends parse like text with LF. The result is a view into
// the caller's text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Orders days within a year: 12/29 becomes 1229 and 1/3 becomes 103.
int monthDay(const CivilDate& d) { return d.month * 100 + d.day; }

bool holds(const ClosedDays& c, const CivilDate& d) {
    if (!c.yearly) return c.from <= d && d <= c.to;
    const int at = monthDay(d), from = monthDay(c.from), to = monthDay(c.to);
    // For 12/29-1/3 the bounds are 1229 and 103, so the range wraps: 12/30 (1230) and 1/2 (102)
    // are held, 8/13 (813) is not.
    return from <= to ? from <= at && at <= to : at >= from || at <= to;  // over the new year
}
}  // namespace

std::vector<ClosedDays> parseClosedDays(std::string_view text) {
    std::vector<ClosedDays> list;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and '#' lines are skipped, so the number in an error is the line's
        // place in the whole text.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        // The first blank ends the day part and the rest is the name, so a range has to be written
        // without blanks around its dash.
        const auto space = line.find_first_of(" \t");
        const std::string_view days = line.substr(0, space);
        const std::string_view name =
            space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space));
        const auto dash = days.find('-');
        const auto from = dayText(days.substr(0, dash));
        const auto to = dash == std::string_view::npos ? from : dayText(days.substr(dash + 1));
        const auto fail = [&](const std::string& why) {
            return ClosedDaysError("休業日の " + std::to_string(number) + " 行目「" +
                                   excerpt(line) + "」: " + why);
        };
        if (!from || !to)
            throw fail("日付か 12/29-1/3 のような範囲ではありません (not a day or a range)");
        if (from->yearly != to->yearly)
            throw fail(
                "範囲の両端は、どちらも年付きか、どちらも年なしです (both ends with a "
                "year or both without)");
        // Only dated ranges are held to this order; a yearly range that ends before it starts runs
        // over the new year.
        if (!from->yearly && to->date < from->date)
            throw fail("範囲の終わりが始まりより前です (the range ends before it starts)");
        if (!from->yearly && toDaySerial(to->date) - toDaySerial(from->date) > 3660)
            throw fail("範囲が 10 年を超えています (a range of more than ten years)");
        list.push_back({from->date, to->date, from->yearly, std::string(name)});
    }
    return list;
}

std::string closedDaysLine(const ClosedDays& c) {
    const auto day = [&](const CivilDate& d) {
        return c.yearly ? std::to_string(d.month) + "/" + std::to_string(d.day)
                        : formatDateShort(d);
    };
    std::string line = day(c.from);
    if (!(c.from == c.to)) line += "-" + day(c.to);
    if (!c.name.empty()) line += " " + c.name;
    return line;
}

// The line end after the last entry adds nothing when read back, as parseClosedDays stops once no
// text is left.
std::string closedDaysText(const std::vector<ClosedDays>& list) {
    std::string text;
    for (const ClosedDays& c : list) text += closedDaysLine(c) + "\n";
    return text;
}

// The year 2000 is the one dayText gives yearly days, so these compare equal to the same entries
// parsed from text.
std::vector<ClosedDays> customaryClosures() {
    return {{{2000, 12, 29}, {2000, 1, 3}, true, "年末年始"},
            {{2000, 8, 13}, {2000, 8, 16}, true, "お盆"}};
}

std::string DaysOff::closedName(const CivilDate& d) const {
    for (const ClosedDays& c : closed)
        if (holds(c, d)) return c.name.empty() ? "休業日" : c.name;
    return {};
}

// The site's own entry goes before a holiday, and a holiday before the weekday: with the New Year
// closure listed, Sunday 2021/1/3 gives 年末年始.
std::string DaysOff::reason(const CivilDate& d) const {
    if (std::string own = closedName(d); !own.empty()) return own;
    if (holidays)
        if (const std::string_view name = holidayName(d); !name.empty()) return std::string(name);
    const int w = weekday(toDaySerial(d));
    if (w == kSunday) return "日曜日";
    if (saturdays && w == kSaturday) return "土曜日";
    return {};
}

// Applies the same rules as DaysOff::reason() without calling it, so a rule changed in one has to
// change in the other.
long long workingDays(const DaysOff& off, const CivilDate& from, const CivilDate& to) {
    const DaySerial first = toDaySerial(from), last = toDaySerial(to);
    if (last < first) return 0;
    // The closed entries laid over the period once, as counts that rise where an entry
    // begins and fall after it ends: by day for the dated ones, by month and day for the
    // yearly ones (slot 0 is 1/1, 365 is 12/31 of a leap year). Linear in days and entries.
    const auto days = static_cast<std::size_t>(last - first + 1);
    // The extra element takes the fall of an entry that lasts to the final day.
    std::vector<int> dated(days + 1, 0);
    std::array<int, 367> yearly{};
    const auto slot = [](const CivilDate& d) {
        return static_cast<std::size_t>(toDaySerial({2000, d.month, d.day}) -
                                        toDaySerial({2000, 1, 1}));
    };
    for (const ClosedDays& c : off.closed) {
        if (c.yearly) {
            const std::size_t a = slot(c.from), b = slot(c.to);
            if (a <= b) {
                ++yearly[a], --yearly[b + 1];
            } else {  // over the new year
                // For 12/29-1/3, a is 363 and b is 2: slots 363 to 365 are raised here, slots 0 to
                // 2 by the next line.
                ++yearly[a], --yearly[366];
                ++yearly[0], --yearly[b + 1];
            }
            continue;
        }
        // Clipped to the period so that both indexes below stay inside the array; an entry wholly
        // outside it leaves a > b.
        const DaySerial a = std::max(toDaySerial(c.from), first);
        const DaySerial b = std::min(toDaySerial(c.to), last);
        if (a > b) continue;
        ++dated[static_cast<std::size_t>(a - first)];
        --dated[static_cast<std::size_t>(b - first + 1)];
    }
    // Turns the rises and falls into the number of yearly entries that close each slot; the dated
    // ones are summed in closedNow during the walk instead.
    for (std::size_t i = 1; i < yearly.size(); ++i) yearly[i] += yearly[i - 1];
    long long count = 0;
    int closedNow = 0;
    for (std::size_t i = 0; i < days; ++i) {
        closedNow += dated[i];
        const DaySerial serial = first + static_cast<DaySerial>(i);
        const CivilDate d = fromDaySerial(serial);
        const int w = weekday(serial);
        const bool closed = closedNow > 0 || yearly[slot(d)] > 0;
        if (!closed && w != kSunday && !(off.saturdays && w == kSaturday) &&
            !(off.holidays && isHoliday(d)))
            ++count;
    }
    return count;
}

CivilDate endAfterWorkingDays(const DaysOff& off, const CivilDate& start, int days) {
    if (days < 1) throw ClosedDaysError("日数は 1 以上です (days must be 1 or more)");
    constexpr DaySerial kLongest = 3660;  // ten years
    const DaySerial first = toDaySerial(start);
    int counted = 0;
    for (DaySerial s = first; s <= first + kLongest; ++s) {
        const CivilDate d = fromDaySerial(s);
        // The count rises only on working days. With Saturdays off and no closures, 2 days from
        // Friday 2021/4/9 end on Monday 4/12.
        if (!off.isOff(d) && ++counted == days) return d;
    }
    throw ClosedDaysError("稼働日 " + std::to_string(days) +
                          " 日が 10 年のうちに収まりません (no such day within ten years)");
}

}  // namespace core
