// tarvelo-cli rechart: the options, the rows --rows names, and the new chart saved.
#include "rechart_command.h"

#include "automation/automation.h"
#include "bars/rechart.h"
#include "cli_common.h"
#include "core/atomic_file.h"
#include "core/days_off.h"
#include "core/whole_number.h"

namespace cli {

int rechartCommand(const std::vector<std::string>& args) {
    // These are texts that need a check or a conversion first. --first-day, --holidays and
    // --saturdays are written straight into `options` by parseArguments.
    std::string input, sheetName, output, divisions, shift, rows;
    bars::RechartOptions options;
    bool strict = false, noSunday = false, closedYearly = false;
    if (const int status = parseArguments(args, input,
                                          {{"--sheet", &sheetName},
                                           {"--output", &output},
                                           {"--first-day", &options.firstDay},
                                           {"--divisions", &divisions},
                                           {"--shift", &shift},
                                           {"--rows", &rows}},
                                          {{"--strict", &strict},
                                           {"--holidays", &options.holidayColouring},
                                           {"--saturdays", &options.saturdayColouring},
                                           {"--closed-yearly", &closedYearly},
                                           {"--no-sunday", &noSunday}}))
        return status;
    // The option is a negative one, so without --no-sunday the Sundays are coloured, whatever
    // RechartOptions starts with.
    options.sundayColouring = !noSunday;
    if (closedYearly) options.closedDays = core::customaryClosures();
    if (output.empty()) return usage("--output が必要です (--output is required)");
    // Without the option, options.divisions keeps the value it was constructed with; the same
    // holds for the shift and the rows below.
    if (!divisions.empty()) {
        const auto n = core::parseWholeNumber(divisions);
        // `n` is read only after it is known to hold a number. 1 and 7 pass, 0 and 8 are refused.
        if (!core::isWholeNumberText(divisions) || !n || *n < 1 || *n > 7)
            return usage("--divisions は 1 から 7 までです (--divisions is 1..7)");
        options.divisions = *n;
    }
    if (!shift.empty()) {
        // The sign is taken off before the digits are checked and put back below, so the limit
        // holds in both directions: "-3" gives -3, "+3" and "3" give 3, and 100001 is refused with
        // either sign.
        const std::string digits = shift[0] == '-' || shift[0] == '+' ? shift.substr(1) : shift;
        const auto n = core::parseWholeNumber(digits);
        if (!core::isWholeNumberText(digits) || !n || *n > 100'000)
            return usage("--shift は日数 (整数) です (--shift takes a whole number of days)");
        options.shiftDays = shift[0] == '-' ? -*n : *n;
    }
    if (!rows.empty()) {
        const auto list = bars::parseRowList(rows);
        if (!list)
            return usage("--rows は 7,9-12 のような行の並びです (--rows takes rows like 7,9-12)");
        // The list is copied into the function, because rechart calls it after this block and its
        // `list` are gone.
        options.shiftsRow = [list = *list](int row) { return list.count(row) != 0; };
    }
    try {
        core::checkReplaceable(output);
        auto excel = automation::CreateObject("Excel.Application");
        const auto book = excel.Workbooks().Open(input);
        const auto old = sheetName.empty() ? book.Worksheets(1) : book.Worksheets(sheetName);
        const bars::RechartResult result = bars::rechart(old, options);
        // Listed before --strict is looked at, so the user sees what did not fit even when the
        // chart is not saved.
        for (const std::string& left : result.left) printLine(stderr, left);
        if (strict && !result.left.empty())
            return failed(
                "新しい工程表に収まらないものがあるため保存しませんでした (--strict: "
                "something did not fit; nothing written)");
        // Reached only when everything fitted or --strict is off; the strict refusal above returns
        // before any output is written.
        result.chart.WorkBook.SaveAs(output);
        return endRun(0);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

}  // namespace cli
