// tarvelo-cli progress: the options, the bar they name, and the record saved.
#include "progress_command.h"

#include <cstdio>
#include <map>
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
    // The date is read before any workbook is opened, so a bad one is a usage error and not a
    // failed run.
    const auto date = core::tryParseDateText(asOf);
    if (!date)
        return usage("--as-of の「" + core::excerpt(asOf) + "」は日付ではありません (not a date)");
    try {
        // Asked before the workbook is opened, so that an output that cannot be replaced ends the
        // command before the drawing is done.
        core::checkReplaceable(output);
        auto excel = automation::CreateObject("Excel.Application");
        const auto book = excel.Workbooks().Open(input);
        const auto sheet = sheetName.empty() ? book.Worksheets(1) : book.Worksheets(sheetName);
        const bars::ProgressLineResult drawn =
            bars::drawProgressLine(sheet, core::toDaySerial(*date));
        // Saved before the late bars are listed: when saving throws, the catch below reports it
        // and no list has gone out.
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

// Two uses share these options. With --as-of the command hands over to drawLine and takes no bar
// or field; otherwise it needs one bar, by id or row, and at least one field. The argument checks
// come before the workbook is opened.
int progressCommand(const std::vector<std::string>& args) {
    std::string input, output, sheetName, bar, row, asOf;
    // The options that set a progress field, each the field it sets.
    struct FieldOption {
        const char* option;
        const char* field;
        std::string value;
    };
    // The option map below holds pointers into this array, so the array has to stay in place until
    // parseArguments has filled it. "--percent" sets the field called "progress"; the others share
    // their option's name.
    FieldOption fieldOptions[] = {{"--percent", "progress", {}},
                                  {"--actual-from", "actual-from", {}},
                                  {"--actual-to", "actual-to", {}},
                                  {"--actual-colour", "actual-colour", {}},
                                  {"--actual-place", "actual-place", {}}};
    std::map<std::string, std::string*> options{{"--output", &output},
                                                {"--sheet", &sheetName},
                                                {"--bar", &bar},
                                                {"--row", &row},
                                                {"--as-of", &asOf}};
    // Taken by reference: the address of a copy's value would dangle after each turn of the loop.
    for (FieldOption& o : fieldOptions) options.emplace(o.option, &o.value);
    if (const int status = parseArguments(args, input, options, {})) return status;
    std::vector<std::pair<std::string, std::string>> fields;
    // An empty value counts as an option not given. The fields keep the order of the table, not
    // that of the command line.
    for (const FieldOption& o : fieldOptions)
        if (!o.value.empty()) fields.emplace_back(o.field, o.value);
    if (output.empty()) return usage("--output が必要です (--output is required)");
    if (!asOf.empty()) {
        if (!bar.empty() || !row.empty() || !fields.empty())
            return usage(
                "--as-of は進捗線を引くだけです: バーの進捗とは別に指定してください "
                "(--as-of draws the progress line alone)");
        return drawLine(input, sheetName, asOf, output);
    }
    // The two are equal when neither option was given and also when both were, so one test refuses
    // both cases.
    if (bar.empty() == row.empty())
        return usage("--bar か --row のどちらかでバーを選んでください (give --bar or --row)");
    const std::string& picked = bar.empty() ? row : bar;
    // Text that is not a whole number becomes an empty optional, so the test below catches it
    // together with 0 and numbers that did not parse.
    const auto number =
        core::isWholeNumberText(picked) ? core::parseWholeNumber(picked) : std::optional<int>();
    if (!number || *number < 1)
        return usage((bar.empty() ? "--row" : "--bar") +
                     std::string(" は 1 以上の整数です (a number from 1)"));
    if (fields.empty())
        return usage(
            "--percent、--actual-from、--actual-to、--actual-colour、--actual-place のどれかが"
            "必要です (nothing to set)");
    try {
        core::checkReplaceable(output);
        auto excel = automation::CreateObject("Excel.Application");
        const auto book = excel.Workbooks().Open(input);
        const auto sheet = sheetName.empty() ? book.Worksheets(1) : book.Worksheets(sheetName);
        // A row has to be looked up in the opened sheet to get its bar's id, while --bar gives the
        // id directly. Either way setProgress works on an id.
        const int id = bar.empty() ? bars::barOnRow(sheet, *number) : *number;
        // The fields go in together before the save. If this throws, SaveAs is not reached and no
        // output is written.
        bars::setProgress(sheet, id, fields);
        book.SaveAs(output);
        return endRun(0);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

}  // namespace cli
