// Building a new process chart through the automation interface: the workbook and its
// sheets, page set-up, column widths, title block, the calendar blocks with their rules,
// the outer frame and the Sunday (and, when asked, holiday) colouring, one call per cell or
// range.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "automation/excel.h"
#include "core/days_off.h"

namespace chart {

// The input panel's texts, exactly as typed.
struct ChartInputs {
    std::string workName;    // 工事名
    std::string company;     // 会社名
    std::string start;       // 着工年月日
    std::string completion;  // 完成年月日
    std::string firstDay;    // 開始日
    std::string divisions;   // 縦割数
    bool sundayColouring = true;
    bool holidayColouring = false;   // 祝日も着色: national holidays filled and red as Sundays
    bool saturdayColouring = false;  // 土曜も着色: Saturdays filled in pale blue
    std::vector<core::ClosedDays> closedDays;  // the site's own: filled and red as holidays
    // The days off these options make (Sundays always), for 工期 and bars by duration.
    core::DaysOff daysOff() const { return {saturdayColouring, holidayColouring, closedDays}; }
};

// The references a run fills; the caller keeps them (the main window's fields).
struct ChartRefs {
    automation::Application Excel;
    automation::Workbook WorkBook;
    automation::Worksheet WorkSheet;
    int bn = 0;  // the division count
};

// Progress display: `begin(maximum)` once the division count is known, then positions.
struct ChartProgress {
    std::function<void(int maximum)> begin = [](int) {};
    std::function<void(int position)> position = [](int) {};
};

inline constexpr const char* kFailureMessage =
    "エラーがありましたので中止しました、情報を確認してからやり直してください。";
inline constexpr const char* kChartSheetName = "全体工程表";
// 工期 in calendar and working days, a size smaller than the title row: after AB2's text
// ends (dates of ten characters included) and before the company's name in BE2.
inline constexpr const char* kPeriodDaysCell = "AX2";
inline constexpr double kPeriodDaysFontSize = 10;

// Why a run stopped, for a person.
class ChartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refuses a division count outside 1..7 before anything starts. A text that is not a
// whole number passes here and fails inside the run, after the workbook is made (the
// window shows the workbook made so far). Throws ChartError.
void checkDivisionCount(const std::string& divisions);

// Refuses, before anything starts, a chart whose first or last day lies outside the days a
// sheet holds as dates (core::kFirstSheetDate..kLastSheetDate); the message names the
// chart's first and last day. Throws ChartError.
void checkChartDays(const ChartInputs& in);

// Builds the chart in a new invisible workbook of three sheets: the page set-up, the
// column widths, the title rows, each block's days, weekdays and item rules, the frame,
// then the Sundays' (and holidays') colours, with `progress` told along the way. Throws
// (automation::Error, ChartError, ...) on any failure; what was built stays in the
// workbook that `refs` points at.
void generateChart(const ChartInputs& in, ChartRefs& refs, const ChartProgress& progress);

}  // namespace chart
