// tarvelo-cli: makes process charts from a script, with the same generator as the main
// window's "エクセル変換", and saves each as an .xlsx file; reports, prints and saves again
// existing workbooks (workbook_commands.cpp).
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/builtin/builtin_engine.h"
#include "bar_commands.h"
#include "chart/chart_generator.h"
#include "cli_common.h"
#include "core/atomic_file.h"
#include "core/clock.h"
#include "core/date_text.h"
#include "core/excerpt.h"
#include "engine/cell_ref.h"
#include "engine/xlsx/writer.h"
#include "printer.h"
#include "workbook_commands.h"

namespace {

int failed(const char* reason) {
    cli::printLine(stderr, chart::kFailureMessage);
    return cli::failed(reason);
}

}  // namespace

bool isHelp(const std::string& a) { return a == "--help" || a == "-h"; }

int help() {
    std::fputs(cli::kHelp, stdout);
    return 0;
}

using cli::usage;

int run(int argc, char* argv[]);

int main(int argc, char* argv[]) {
    const int status = run(argc, argv);
    // Qt, once started for printing, is not torn down: the files are written, and its
    // teardown would cost more than the rest of a chart's run.
    if (cli::printerStarted()) cli::endProcess(status);
    return status;
}

int run(int argc, char* argv[]) {
    // A run builds one workbook and ends: memory freed on the way is kept for reuse rather
    // than given back and faulted in again (a third of a chart's time went to page faults).
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    automation::registerBuiltinEngine();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && isHelp(args[0])) return help();
    const std::vector<std::string> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
    if (!args.empty() && std::any_of(rest.begin(), rest.end(), isHelp) && args[0] != "chart")
        return help();
    if (!args.empty() && args[0] == "info") return cli::infoCommand(rest);
    if (!args.empty() && args[0] == "pdf") return cli::pdfCommand(rest, argv[0]);
    if (!args.empty() && args[0] == "resave") return cli::resaveCommand(rest);
    if (!args.empty() && args[0] == "bar") return cli::barCommand(rest);
    if (!args.empty() && args[0] == "bars") return cli::barsCommand(rest);
    if (args.empty() || args[0] != "chart")
        return usage(
            "コマンドは chart, info, pdf, resave, bar, bars のどれかです (the command is one of "
            "chart, info, pdf, resave, bar, bars)");

    const std::string today = core::formatDateShort(core::today());
    chart::ChartInputs in;
    in.workName = "〇〇〇〇新築電気設備工事";
    in.company = "〇〇〇〇株式会社";
    in.start = today;
    in.firstDay = today;
    in.divisions = "1";
    std::string output;
    std::string pdf;

    const std::map<std::string, std::string*> texts{
        {"--output", &output},          {"--work", &in.workName},
        {"--company", &in.company},     {"--start", &in.start},
        {"--end", &in.completion},      {"--first-day", &in.firstDay},
        {"--divisions", &in.divisions}, {"--pdf", &pdf}};
    for (std::size_t i = 1; i < args.size(); ++i) {
        auto [name, value, inlineValue] = cli::splitArgument(args[i]);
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
        auto it = texts.find(name);
        if (it == texts.end())
            return usage("不明なオプション (unknown option): " + core::excerpt(args[i]));
        if (!inlineValue) {
            if (i + 1 >= args.size()) return usage(name + " に値がありません (missing value)");
            value = args[++i];
        }
        if (core::utf8Length(value) > engine::kMaxCellChars)
            return usage(name + " の文字が長すぎます: セルに入るのは 32767 文字までです (" + name +
                         " is longer than a cell holds, 32767 characters)");
        *it->second = value;
    }
    if (output.empty()) return usage("--output が必要です (--output is required)");
    if (!pdf.empty() && core::sameFile(output, pdf))
        return usage(
            "--output と --pdf が同じファイルです (--output and --pdf name the same file)");

    // Every target is checked before anything is made.
    try {
        core::checkReplaceable(output);
        if (!pdf.empty()) core::checkReplaceable(pdf);
    } catch (const core::FileError& e) {
        return failed(e.what());
    }

    chart::ChartRefs refs;
    try {
        const auto printer = pdf.empty() ? nullptr : std::make_unique<cli::Printer>(argv[0]);
        chart::generateChart(in, refs, {});
        // Both files are made in memory and put in place together, or neither is.
        const std::string book =
            engine::xlsx::packageBytes(*automation::builtinModel(refs.WorkBook));
        std::string printed;
        std::vector<core::FileOutput> outputs{{output, book}};
        if (printer) {
            printed = printer->pdf(*automation::builtinModel(refs.WorkSheet));
            outputs.push_back({pdf, printed});
        }
        core::writeFilesAtomically(outputs);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return 0;
}
