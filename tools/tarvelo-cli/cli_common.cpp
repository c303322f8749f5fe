// The help text and the printing set-up of tarvelo-cli.
#include "cli_common.h"

#include <cstdio>
#include <memory>

#include <QGuiApplication>

#include "sheetprint/sheet_painter.h"

namespace cli {

const char* const kHelp = R"(使い方 / Usage:
  tarvelo-cli chart --output FILE.xlsx [options]
  tarvelo-cli info FILE.xlsx
  tarvelo-cli pdf FILE.xlsx --output OUT.pdf [--sheet NAME]
  tarvelo-cli resave FILE.xlsx --output OUT.xlsx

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

info    ブックのシートを順に表示し、工程表のシートには縦割数と最初と最後の日を添えます。
        Lists the workbook's sheets in order; a chart sheet with its division count and
        its first and last day.
pdf     既存のブックのシート (既定は最初のシート) をそのページ設定で PDF に印刷します。
        Prints a sheet of an existing workbook (the first by default) with its page set-up.
resave  ブックを開いてそのまま保存し直します (読み書きの確認用)。
        Opens the workbook and saves it again unchanged (a round trip, for checks).

終了コード / exit status: 0 保存した / saved; 1 作成に失敗 (理由を標準エラーへ) / the chart
failed (reason on standard error); 2 使い方の誤り / usage error. info, pdf, resave: 1 はブックを読めないか書けない /
1 the workbook could not be read or written. 失敗したときは既存の
ファイルを一切変更しません / a failed run changes no existing file.
)";

int usage(const std::string& problem) {
    std::fprintf(stderr, "tarvelo-cli: %s\n\n%s", problem.c_str(), kHelp);
    return 2;
}

namespace {
// Qt's own chatter (a missing runtime folder, font look-ups) is not this program's output.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}
}  // namespace

std::unique_ptr<QGuiApplication> startPrinting(char* argv0) {
    qInstallMessageHandler(quietQt);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to both for the application's life.
    static int argc = 1;
    static char* argv[] = {argv0, nullptr};
    auto gui = std::make_unique<QGuiApplication>(argc, argv);
    sheetprint::installFontSubstitutes();
    return gui;
}

}  // namespace cli
