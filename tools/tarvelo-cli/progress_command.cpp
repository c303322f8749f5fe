// tarvelo-cli progress: the options, the bar they name, and the record saved.
#include "progress_command.h"

#include <cstdio>
#include <optional>

#include "automation/automation.h"
#include "bars/bar_progress.h"
#include "bars/bar_writer.h"
#include "bars/progress_line.h"
#include "cli_common.h"
#include "core/atomic_file.h"
#include "core/date_text.h"
#include "core/excerpt.h"
#include "core/whole_number.h"

namespace cli {

namespace {
// The progress line on the as-of date, and the bars behind then on standard output.
int drawLine(const std::string& input, const std::string& sheetName, const std::string& asOf,
             const std::string& output) {
    const auto date = core::tryParseDateText(asOf);
    if (!date)
        return usage("--as-of の「" + core::excerpt(asOf) + "」は日付ではありません (not a date)");
    try {
        core::checkReplaceable(output);
        auto excel = automation::CreateObject("Excel.Application");
        const auto book = excel.Workbooks().Open(input);
        const auto sheet = sheetName.empty() ? book.Worksheets(1) : book.Worksheets(sheetName);
        const bars::ProgressLineResult drawn =
            bars::drawProgressLine(sheet, core::toDaySerial(*date));
        book.SaveAs(output);
        for (const bars::LateBar& late : drawn.late) {
            char days[32];
            std::snprintf(days, sizeof days, "%.1f", late.daysBehind);
            printLine(stdout, "遅れ: バー " + std::to_string(late.id) + "「" + late.label + "」 " +
                                  days + " 稼働日 (working days behind)");
        }
        return endRun(0);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}
}  // namespace

int progressCommand(const std::vector<std::string>& args) {
    std::string input, output, sheetName, bar, row, percent, actualFrom, actualTo, asOf;
    if (const int status = parseArguments(args, input,
                                          {{"--output", &output},
                                           {"--sheet", &sheetName},
                                           {"--bar", &bar},
                                           {"--row", &row},
                                           {"--percent", &percent},
                                           {"--actual-from", &actualFrom},
                                           {"--actual-to", &actualTo},
                                           {"--as-of", &asOf}},
                                          {}))
        return status;
    if (output.empty()) return usage("--output が必要です (--output is required)");
    if (!asOf.empty()) {
        if (!bar.empty() || !row.empty() || !percent.empty() || !actualFrom.empty() ||
            !actualTo.empty())
            return usage(
                "--as-of は進捗線を引くだけです: バーの進捗とは別に指定してください "
                "(--as-of draws the progress line alone)");
        return drawLine(input, sheetName, asOf, output);
    }
    if (bar.empty() == row.empty())
        return usage("--bar か --row のどちらかでバーを選んでください (give --bar or --row)");
    const std::string& picked = bar.empty() ? row : bar;
    const auto number =
        core::isWholeNumberText(picked) ? core::parseWholeNumber(picked) : std::optional<int>();
    if (!number || *number < 1)
        return usage((bar.empty() ? "--row" : "--bar") +
                     std::string(" は 1 以上の整数です (a number from 1)"));
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& [name, value] :
         {std::pair<const char*, const std::string*>{"progress", &percent},
          {"actual-from", &actualFrom},
          {"actual-to", &actualTo}})
        if (!value->empty()) fields.emplace_back(name, *value);
    if (fields.empty())
        return usage(
            "--percent、--actual-from、--actual-to のどれかが必要です "
            "(nothing to set)");
    try {
        core::checkReplaceable(output);
        auto excel = automation::CreateObject("Excel.Application");
        const auto book = excel.Workbooks().Open(input);
        const auto sheet = sheetName.empty() ? book.Worksheets(1) : book.Worksheets(sheetName);
        const int id = bar.empty() ? bars::barOnRow(sheet, *number) : *number;
        bars::setProgress(sheet, id, fields);
        book.SaveAs(output);
        return endRun(0);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

}  // namespace cli
