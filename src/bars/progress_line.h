// The progress line of a chart (イナズマ線): on the as-of date, a line down the block that
// holds it which bends, on each item row with a bar, to the point the bar's work has
// reached (right when ahead, left when behind), with the as-of date's line beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/excel.h"
#include "core/day_serial.h"

namespace bars {

// The moment a bar's work has reached, in days: a day serial plus the part of that day
// done. Start plus `percent` of its working days (a day off, as `dayOff` says, is skipped):
// 0 % is the start of its first working day, 100 % the end of its last. A bar without a
// working day stays at its start.
double progressPoint(core::DaySerial start, core::DaySerial end, int percent,
                     const std::function<bool(core::DaySerial)>& dayOff);

// Working days of [start, end] done by the end of `asOf` as planned, less those the
// progress says are done: more than 0 behind, less than 0 ahead.
double workingDaysBehind(core::DaySerial start, core::DaySerial end, int percent,
                         core::DaySerial asOf, const std::function<bool(core::DaySerial)>& dayOff);

// A moment across a chart's blocks of 66 days from `firstDay`: the block (from 0; before
// the first or past the last as it falls) and how many day columns into it (0..66).
struct BlockPlace {
    int block = 0;
    double columns = 0;
};
BlockPlace placeOnChart(double moment, double firstDay);

struct ProgressLineStyle {
    std::uint32_t rgb = 0x0000FF;            // the progress line: red (low byte first)
    std::uint32_t asOfRgb = 0xC07000;        // the as-of date's line: blue
    double weight = 1.5, asOfWeight = 0.75;  // points
    friend bool operator==(const ProgressLineStyle&, const ProgressLineStyle&) = default;
};
// The weights a progress line may have, in points.
inline constexpr double kLeastLineWeight = 0.25, kMostLineWeight = 6;

struct LateBar {
    int id = 0;
    std::string label;
    double daysBehind = 0;  // working days
};

struct ProgressLineResult {
    int block = 0;              // the block drawn in, from 1
    int bends = 0;              // item rows where the line bends to a bar
    std::vector<LateBar> late;  // recorded bars behind at the as-of date, in drawing order
};

// The recorded bars of `sheet` drawn by dates that are behind at the end of `asOf`, in
// drawing order (days off as the chart on the sheet shows them; none without a chart).
std::vector<LateBar> lateBars(const automation::Worksheet& sheet, core::DaySerial asOf);

// The as-of date of the progress line drawn on `sheet`; nullopt when none is.
std::optional<core::DaySerial> recordedAsOf(const automation::Worksheet& sheet);

// Draws the as-of line and the progress line for `asOf` in the block of the chart on
// `sheet` that holds it, and records them (a custom XML part of their own) as one object:
// a progress line drawn before on the sheet is taken off first, so that drawing for a new
// date redraws it. Throws BarError when the sheet holds no chart or does not show `asOf`.
ProgressLineResult drawProgressLine(const automation::Worksheet& sheet, core::DaySerial asOf,
                                    const ProgressLineStyle& style = {});

}  // namespace bars
