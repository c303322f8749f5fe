// tarvelo-cli chart: the options as the main window's input fields, the generator of
// "エクセル変換", and both files put in place together.
#include "chart_command.h"

#include <cstdio>
#include <map>
#include <memory>

#include "automation/builtin/builtin_engine.h"
#include "chart/chart_generator.h"
#include "cli_common.h"
#include "core/atomic_file.h"
#include "core/clock.h"
#include "core/date_text.h"
#include "core/days_off.h"
#include "core/excerpt.h"
#include "core/xl_constants.h"
#include "plan_csv.h"
#include "printer.h"

namespace cli {

namespace {
std::string tooLong(const std::string& option) {
    std::string problem = option;
    problem += " の文字が長すぎます: セルに入るのは 32767 文字までです (";
    problem += option;
    problem += " is longer than a cell holds, 32767 characters)";
    return problem;
}

// A list of closed days is a few lines a year.
constexpr std::size_t kMaxClosedDaysBytes = 1 << 20;

int chartFailed(const std::string& reason) {
    printLine(stderr, chart::kFailureMessage);
    return failed(reason);
}
}  // namespace

int chartCommand(const std::vector<std::string>& args) {
    const std::string today = core::formatDateShort(core::today());
    chart::ChartInputs in;
    in.workName = "〇〇〇〇新築電気設備工事";
    in.company = "〇〇〇〇株式会社";
    in.start = today;
    in.firstDay = today;
    in.divisions = "1";
    std::string output;
    std::string pdf;
    std::string closed;  // the file of the site's closed days

    const std::map<std::string, std::string*> texts{
        {"--output", &output},          {"--work", &in.workName},  {"--company", &in.company},
        {"--start", &in.start},         {"--end", &in.completion}, {"--first-day", &in.firstDay},
        {"--divisions", &in.divisions}, {"--pdf", &pdf},           {"--closed", &closed}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto [name, value, inlineValue] = splitArgument(args[i]);
        // Help only where an option may stand: after an option that takes a value, "-h"
        // is that value (a script's user text), never a request for help.
        if (isHelp(name) && !inlineValue) return help();
        if (name == "--no-sunday" && !inlineValue) {
            in.sundayColouring = false;
            continue;
        }
        if (name == "--holidays" && !inlineValue) {
            in.holidayColouring = true;
            continue;
        }
        if (name == "--saturdays" && !inlineValue) {
            in.saturdayColouring = true;
            continue;
        }
        if (name == "--closed-yearly" && !inlineValue) {
            for (auto& c : core::customaryClosures()) in.closedDays.push_back(c);
            continue;
        }
        auto it = texts.find(name);
        if (it == texts.end())
            return usage("不明なオプション (unknown option): " + core::excerpt(args[i]));
        if (!inlineValue) {
            if (i + 1 >= args.size()) return usage(name + " に値がありません (missing value)");
            value = args[++i];
        }
        if (core::utf8Length(value) > xl::kCellChars) return usage(tooLong(name));
        *it->second = value;
    }
    if (output.empty()) return usage("--output が必要です (--output is required)");
    if (!closed.empty()) {
        try {
            const auto text = core::readSmallFile(closed, kMaxClosedDaysBytes);
            if (!text) return chartFailed("休業日のファイル「" + closed + "」がありません");
            const std::string list =
                fileText(*text, "休業日のファイル「" + closed + "」", "the closed-day file");
            for (auto& c : core::parseClosedDays(list)) in.closedDays.push_back(c);
        } catch (const std::exception& e) {
            return chartFailed(e.what());
        }
    }
    if (!pdf.empty() && core::sameFile(output, pdf))
        return usage(
            "--output と --pdf が同じファイルです (--output and --pdf name the same file)");

    // Every target is checked before anything is made.
    try {
        core::checkReplaceable(output);
        if (!pdf.empty()) core::checkReplaceable(pdf);
    } catch (const core::FileError& e) {
        return chartFailed(e.what());
    }

    chart::ChartRefs refs;
    try {
        const auto printer = pdf.empty() ? nullptr : std::make_unique<Printer>();
        chart::generateChart(in, refs, {});
        // Both files are made in memory and put in place together, or neither is.
        const std::string book = automation::workbookBytes(refs.WorkBook);
        const std::string printed =
            printer ? printer->pdf(book, refs.WorkSheet.Name.get(), output) : std::string();
        std::vector<core::FileOutput> outputs{{output, book}};
        if (printer) outputs.push_back({pdf, printed});
        core::writeFilesAtomically(outputs);
    } catch (const std::exception& e) {
        return chartFailed(e.what());
    }
    return endRun(0);
}

}  // namespace cli
