// Opens a workbook through the automation interface, as the main window's
// "エクセルファイルを開く" does, and reports, prints or saves it again.
#include "workbook_commands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "automation/builtin/builtin_engine.h"
#include "automation/excel.h"
#include "automation/registry.h"
#include "bars/progress_line.h"
#include "chart/chart_layout.h"
#include "cli_common.h"
#include "core/atomic_file.h"
#include "core/date_text.h"
#include "core/day_serial.h"
#include "core/excerpt.h"
#include "core/whole_number.h"
#include "printer.h"
#include "sheetprint/page_limit.h"

namespace cli {

namespace {
// An empty string stands for an argument that was not given.
struct Parsed {
    std::string input;
    std::string output;
    std::string sheet;
    std::string maxPages;
};

// FILE [--output OUT] [--sheet NAME] [--max-pages N], the options allowed by `withOutput`
// and `printing` (the sheet and the page limit).
std::optional<Parsed> parse(const std::vector<std::string>& args, bool withOutput, bool printing,
                            int& status) {
    Parsed p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto [name, value, inlineValue] = splitArgument(args[i]);
        // An option that the command does not allow gets no target and is reported below as
        // unknown, as --sheet is for info.
        std::string* target = withOutput && name == "--output"    ? &p.output
                              : printing && name == "--sheet"     ? &p.sheet
                              : printing && name == "--max-pages" ? &p.maxPages
                                                                  : nullptr;
        // The first argument that does not start with "--" is the workbook, taken whole and not as
        // split. A second one falls through to the unknown argument error.
        if (!target && name.rfind("--", 0) != 0 && p.input.empty()) {
            p.input = args[i];
            continue;
        }
        if (!target) {
            status = usage("不明な引数 (unknown argument): " + core::excerpt(args[i]));
            return std::nullopt;
        }
        // With no value in the argument itself, the next argument is the value, even one that
        // starts with "--", and ++i keeps it from being read again as an argument.
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                status = usage(name + " に値がありません (missing value)");
                return std::nullopt;
            }
            value = args[++i];
        }
        *target = value;
    }
    if (p.input.empty()) {
        status = usage("ブックのファイル名がありません (no workbook given)");
        return std::nullopt;
    }
    // This also catches --output given with an empty value.
    if (withOutput && p.output.empty()) {
        status = usage("--output が必要です (--output is required)");
        return std::nullopt;
    }
    // Compared as files and not as text, so that the result is not saved over the workbook it was
    // read from.
    if (withOutput && core::sameFile(p.input, p.output)) {
        status = usage("--output が開くブックと同じファイルです (--output names the input)");
        return std::nullopt;
    }
    return p;
}

// --max-pages may raise the limit this far: a PDF of more pages is no print.
constexpr int kMostPagesAsked = 1'000'000;

// Follows the working days in info's line when the period is not wholly on the chart.
constexpr const char* kBeyondTheChart = " (表にある日のうち / of the days on the chart)";

// A sheet of another kind as info names it.
std::string kindText(const std::string& kind) {
    if (kind == "chartsheet") return "グラフ シート (chart sheet)";
    if (kind == "dialogsheet") return "ダイアログ シート (dialog sheet)";
    // Any other kind is text out of the workbook, so it is made printable like the tab names.
    return "シート (" + core::printable(kind) + ")";
}

automation::Workbook openBook(const std::string& path) {
    auto excel = automation::CreateObject("Excel.Application");
    return excel.Workbooks().Open(path);
}
}  // namespace

// Each tab's line is printed as soon as it is ready. When a later tab throws, the lines before it
// are already out and the command still ends as failed.
int infoCommand(const std::vector<std::string>& args) {
    int status = 0;
    const auto p = parse(args, false, false, status);
    if (!p) return status;
    try {
        const auto book = openBook(p->input);
        // Every tab in its place: the worksheets, and the sheets of other kinds (a chart
        // sheet) that the interface does not reach, named with their kind.
        int i = 0, worksheet = 0;
        for (const automation::SheetTab& tab : automation::sheetTabs(book)) {
            // The name is the workbook's: shown safely, so that it cannot forge a line.
            std::string line = std::to_string(++i) + "\t" + core::printable(tab.name);
            // An empty kind marks a worksheet; any other tab ends here with its name and kind.
            if (!tab.kind.empty()) {
                std::printf("%s\t%s\n", line.c_str(), kindText(tab.kind).c_str());
                continue;
            }
            // Worksheets() counts worksheets alone, so it has its own counter. With a worksheet, a
            // chart sheet and a worksheet, the lines are numbered 1, 2 and 3, and the third tab is
            // Worksheets(2).
            const auto sheet = book.Worksheets(++worksheet);
            // A worksheet without a chart layout keeps just its number and name.
            if (const auto layout = chart::detectChartLayout(sheet)) {
                line += "\t工程表 (chart): 縦割数 " + std::to_string(layout->divisions) + ", " +
                        core::formatDateShort(
                            core::fromDaySerial(static_cast<core::DaySerial>(layout->firstDay))) +
                        " - " +
                        core::formatDateShort(
                            core::fromDaySerial(static_cast<core::DaySerial>(layout->lastDay)));
                if (const auto period = chart::readChartPeriod(sheet, *layout))
                    line += ", 工期 " + core::formatDateShort(period->start) + " - " +
                            core::formatDateShort(period->completion) + ": " +
                            std::to_string(period->days) + " 日, 稼働 " +
                            std::to_string(period->workingDays) + " 日" +
                            (period->wholeOnChart ? "" : kBeyondTheChart);
                // The bars behind at the as-of date of the progress line drawn last.
                if (const auto asOf = bars::recordedAsOf(sheet)) {
                    // Worked out anew from the sheet as it is now, for the recorded date.
                    const auto late = bars::lateBars(sheet, *asOf);
                    line += ", 進捗線 " + core::formatDateShort(core::fromDaySerial(*asOf)) +
                            ": 遅れ " + std::to_string(late.size()) + " 本";
                    // The first bar opens the bracket and the last one closes it: two bars give "
                    // (A 1.5 日, B 2.0 日)". With none late, the line ends at "遅れ 0 本" and has no
                    // bracket.
                    for (std::size_t k = 0; k < late.size(); ++k) {
                        char days[32];
                        std::snprintf(days, sizeof days, "%.1f", late[k].daysBehind);
                        line += (k ? ", " : " (") + core::printable(late[k].label) + " " + days +
                                " 日" + (k + 1 == late.size() ? ")" : "");
                    }
                }
            }
            std::printf("%s\n", line.c_str());
        }
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return 0;
}

int resaveCommand(const std::vector<std::string>& args) {
    int status = 0;
    const auto p = parse(args, true, false, status);
    if (!p) return status;
    try {
        // Comes before the workbook is opened, so that an output that cannot be replaced costs no
        // reading.
        core::checkReplaceable(p->output);
        const auto book = openBook(p->input);
        book.SaveAs(p->output);
        return endRun(0);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

int pdfCommand(const std::vector<std::string>& args) {
    int status = 0;
    const auto p = parse(args, true, true, status);
    if (!p) return status;
    std::size_t maxPages = sheetprint::kMaxPrintedPages;
    if (!p->maxPages.empty()) {
        const auto n = core::parseWholeNumber(p->maxPages);
        // The lower bound also makes the cast to std::size_t below sound, since a negative number
        // would turn into a huge limit.
        if (!core::isWholeNumberText(p->maxPages) || !n || *n < 1 || *n > kMostPagesAsked)
            return usage("--max-pages は 1 から " + std::to_string(kMostPagesAsked) +
                         " までです (--max-pages is 1.." + std::to_string(kMostPagesAsked) + ")");
        maxPages = static_cast<std::size_t>(*n);
    }
    try {
        core::checkReplaceable(p->output);
        const auto book = openBook(p->input);
        const auto sheet = p->sheet.empty() ? book.Worksheets(1) : book.Worksheets(p->sheet);
        // Made once the sheet is found but before the workbook is turned into bytes, so a missing
        // helper is reported before that work.
        const Printer printer;
        std::string pdf;
        // This inner try adds the workbook's name to errors from making the bytes and printing
        // them. Errors from opening the book, finding the helper or writing the PDF go to the
        // outer catch as they are.
        try {
            // The helper gets the bytes of the workbook as opened here; p->input goes along just
            // as the name for the header and footer.
            pdf =
                printer.pdf(automation::workbookBytes(book), sheet.Name.get(), p->input, maxPages);
        } catch (const std::exception& e) {
            // Only the last part of the path is shown, made printable because a file name can hold
            // control characters.
            throw std::runtime_error(
                "「" + core::printable(std::filesystem::path(p->input).filename().string()) +
                "」を印刷できません: " + e.what());
        }
        // The output is touched only now, with the whole PDF in memory, so a failed print leaves
        // an existing file as it was.
        core::writeFileAtomically(p->output, pdf);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return 0;
}

}  // namespace cli
