// tarvelo-cli: makes process charts from a script, with the same generator as the main
// window's "エクセル変換", and saves each as an .xlsx file.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "automation/builtin/builtin_engine.h"
#include "chart/chart_generator.h"
#include "core/atomic_file.h"
#include "core/clock.h"
#include "core/date_text.h"
#include "core/excerpt.h"
#include "engine/cell_ref.h"
#include "engine/xlsx/writer.h"
#include "sheetprint/print_pdf.h"
#include "sheetprint/sheet_painter.h"

namespace {

constexpr const char* kHelp = R"(使い方 / Usage:
  tarvelo-cli chart --output FILE.xlsx [options]

工程表を作り、.xlsx ファイルに保存します。文字はメイン画面の入力欄と同じに扱います。
Builds a process chart and saves it as an .xlsx file. Texts are taken exactly as the
main window's input fields would hold them.

  --output FILE.xlsx   保存先 (必須) / where to save (required)
  --work TEXT          工事名 / work name (default "〇〇〇〇新築電気設備工事")
  --company TEXT       会社名 / company name (default "〇〇〇〇株式会社")
  --start TEXT         着工年月日 / start of works (default: today, y/M/d)
  --end TEXT           完成年月日 / completion (default: empty)
  --first-day TEXT     開始日: 表の最初の日 / first day shown (default: today, y/M/d)
  --divisions TEXT     縦割数 1..7 / division count 1..7 (default "1")
  --no-sunday          日曜日を着色しない / do not colour Sundays
  --pdf FILE.pdf       A3 の PDF も書く / also print the chart to a PDF file
  --help               この説明 / this text

終了コード / exit status: 0 保存した / saved; 1 作成に失敗 (理由を標準エラーへ) / the chart
failed (reason on standard error); 2 使い方の誤り / usage error. 失敗したときは既存の
ファイルを一切変更しません / a failed run changes no existing file.
)";

int usage(const std::string& problem) {
    std::fprintf(stderr, "tarvelo-cli: %s\n\n%s", problem.c_str(), kHelp);
    return 2;
}

int failed(const char* reason) {
    std::fprintf(stderr, "%s\n%s\n", chart::kFailureMessage, reason);
    return 1;
}

// Qt's own chatter (a missing runtime folder, font look-ups) is not this program's output.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

bool isHelp(const std::string& a) { return a == "--help" || a == "-h"; }

int help() {
    std::fputs(kHelp, stdout);
    return 0;
}

int main(int argc, char* argv[]) {
    automation::registerBuiltinEngine();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && isHelp(args[0])) return help();
    if (args.empty() || args[0] != "chart")
        return usage("コマンドは chart です (the command is chart)");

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
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // Help only where an option may stand: after an option that takes a value, "-h"
        // is that value (a script's user text), never a request for help.
        if (isHelp(name) && !inlineValue) return help();
        if (name == "--no-sunday" && !inlineValue) {
            in.sundayColouring = false;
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

    // Printing needs Qt's fonts and painter, never a screen.
    std::unique_ptr<QGuiApplication> gui;
    if (!pdf.empty()) {
        qInstallMessageHandler(quietQt);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int guiArgc = 1;
        gui = std::make_unique<QGuiApplication>(guiArgc, argv);
        sheetprint::installFontSubstitutes();
    }

    chart::ChartRefs refs;
    try {
        chart::generateChart(in, refs, {});
        // Both files are made in memory and put in place together, or neither is.
        const std::string book =
            engine::xlsx::packageBytes(*automation::builtinModel(refs.WorkBook));
        QByteArray printed;
        std::vector<core::FileOutput> outputs{{output, book}};
        if (!pdf.empty()) {
            printed = sheetprint::printPdf(*automation::builtinModel(refs.WorkSheet));
            outputs.push_back(
                {pdf, {printed.constData(), static_cast<std::size_t>(printed.size())}});
        }
        core::writeFilesAtomically(outputs);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return 0;
}
