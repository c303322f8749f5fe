// The command table of tarvelo-cli: each command's name, handler, synopsis and help
// section; dispatch, --help and the unknown-command line all read it.
#include "commands.h"

#include <array>

#include "bar_commands.h"
#include "chart_command.h"
#include "progress_command.h"
#include "rechart_command.h"
#include "workbook_commands.h"

namespace cli {

namespace {
// Holds the commands as constant data and answers questions about them by walking that data from
// top to bottom. main passes its first argument to findCommand and calls the `run` of the entry
// found with the arguments after it; without an entry it prints a usage error built from
// commandNames. helpText joins the synopsis and help strings of the same entries, so the order
// here is the order a user reads. The array's size is written out: an entry more than it does not
// compile, and an entry fewer leaves a last Command of null pointers, which the loops below would
// read as strings.
const std::array<Command, 9> kCommands{{
    {"chart", chartCommand,
     R"(  tarvelo-cli chart --output FILE.xlsx [options]
)",
     R"(工程表を作り、.xlsx ファイルに保存します。文字はメイン画面の入力欄と同じに扱います。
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
  --holidays           祝日も日曜日と同じに着色する / colour national holidays as Sundays
  --saturdays          土曜日を薄い青で着色する / colour Saturdays (pale blue)
  --closed FILE        現場の休業日 (1 行に日か範囲と名前: 12/29-1/3 年末年始、2027/5/10 近隣行事;
                       年なしは毎年) を祝日と同じに着色する / the site's closed days, coloured as
                       holidays (a day or range and a name a line; without a year: every year)
  --closed-yearly      年末年始 12/29-1/3 とお盆 8/13-8/16 を毎年の休業日にする / close the
                       new year (12/29-1/3) and お盆 (8/13-8/16) every year
  --pdf FILE.pdf       A3 の PDF も書く / also print the chart to a PDF file
  --help               この説明 / this text
  --version            版と作った日 (tarvelo-cli --version) / version and build day

)"},
    {"info", infoCommand,
     R"(  tarvelo-cli info FILE.xlsx
)",
     R"(info    ブックのシートを順に表示し、工程表のシートには縦割数と最初と最後の日を添えます。
        グラフ シートなどほかの種類のシートも、その位置に種類を添えて出します。
        Lists the workbook's sheets in order; a process chart with its division count and
        its first and last day; sheets of other kinds (chart sheets) in their place, named
        with their kind.
)"},
    {"pdf", pdfCommand,
     R"(  tarvelo-cli pdf FILE.xlsx --output OUT.pdf [--sheet NAME] [--max-pages N]
)",
     R"(pdf     既存のブックのシート (既定は最初のシート) をそのページ設定で PDF に印刷します。
        Prints a sheet of an existing workbook (the first by default) with its page set-up.
        1000 ページを超える印刷は断ります (--max-pages で変えられます)。
        A print of more than 1000 pages is refused (--max-pages changes the limit).
)"},
    {"resave", resaveCommand,
     R"(  tarvelo-cli resave FILE.xlsx --output OUT.xlsx
)",
     R"(resave  ブックを開いてそのまま保存し直します (読み書きの確認用)。
        Opens the workbook and saves it again unchanged (a round trip, for checks).
)"},
    {"bar", barCommand,
     R"(  tarvelo-cli bar FILE.xlsx --output OUT.xlsx (--from DATE (--to DATE | --days N) | --from-column NAME
      --to-column NAME) --row N [bar options] [--sheet NAME] [--divisions N]
)",
     R"(bar     工程バーを 1 本描いて保存します。バー画面の「書込」と同じ描き方です。
        Draws one bar as the bar panel's 「書込」 does, and saves the workbook.
          --days N                   --to の代わりに稼働日の日数 (開始日が 1 日目、工程表の
                                     着色した休みを除く) / instead of --to: N working days
                                     from the start (day 1), the chart's coloured days off skipped
          --row N / --end-row N      開始行・終了行 (終了行の既定は開始行) / rows
          --style line|fill          線か塗りつぶし (既定 line) / line or fill
          --colour RRGGBB            線の色 (既定 FF0000) / line colour
          --fill-index 1..56         塗りの色番号 (既定 20) / fill palette index
          --thickness 1..5           太さ (既定 1 = 1.6 pt) / thickness
          --start-head 1..6 / --end-head 1..6   矢じり (既定 6) / arrowheads
          --label TEXT               文字 / label
          --side left|centre|right   文字の位置 (既定 centre) / label side
          --height top|centre|bottom 文字の高さ (既定 top) / label height
        日付で描くには工程表のシートが要ります (縦割数はシートから読むか --divisions)。
        Date-mode bars need a chart sheet (its division count is read, or --divisions).
)"},
    {"bars", barsCommand,
     R"(  tarvelo-cli bars FILE.xlsx --plan PLAN.csv --output OUT.xlsx [--sheet NAME] [--divisions N]
)",
     R"(bars    計画 (CSV) の 1 行ごとに 1 本描きます。1 行目は列名 (上のオプション名からダッシュを
        除いたもの: from,to,row,label,...)。空欄は既定値。UTF-8 または CP932。
        One bar per line of the plan; its header names the columns after the options above
        without dashes; an empty field takes the default; UTF-8 or CP932. A days column
        (稼働日の日数) may stand in for to.
)"},
    {"plan", planCommand,
     R"(  tarvelo-cli plan FILE.xlsx [--sheet NAME] [--output PLAN.csv] [--cp932]
)",
     R"(plan    シートに描いたバーを、描いた順に bars の計画 (CSV) として書き出します (既定は標準
        出力、UTF-8。--cp932 で CP932)。描いた後に変えられたバーは含めず、標準エラーに名前を出します。
        Writes the bars drawn on the sheet as a plan for bars, in drawing order (standard
        output and UTF-8 by default); bars changed since are left out and named on standard error.
)"},
    {"rechart", rechartCommand,
     R"(  tarvelo-cli rechart FILE.xlsx --output OUT.xlsx [--first-day DATE] [--divisions N]
      [--holidays] [--saturdays] [--closed-yearly] [--no-sunday] [--shift DAYS [--rows 7,9-12]]
      [--strict] [--sheet NAME]
)",
     R"(rechart 工程表を新しい開始日 (と縦割数) で作り直します。工事名・会社名・工期、列 B の項目、
        描いたバーをそのまま移し、バーはその日付に描き直します (--shift で日数ずらす。--rows で
        開始行を選ぶ)。新しい表に収まらないバーは標準エラーに出します (--strict なら保存しません)。
        Makes the chart again from a new first day (and division count) with its names,
        dates, the items of column B and every bar drawn again at its dates (--shift moves
        the bars, --rows only those starting on the rows given); what does not fit is listed
        on standard error (--strict: then nothing is written).
)"},
    {"progress", progressCommand,
     R"(  tarvelo-cli progress FILE.xlsx --output OUT.xlsx (--bar ID | --row N) [--percent P]
      [--actual-from DATE] [--actual-to DATE] [--actual-colour RRGGBB]
      [--actual-place middle|below] [--sheet NAME]
  tarvelo-cli progress FILE.xlsx --as-of DATE --output OUT.xlsx [--sheet NAME]
)",
     R"(progress 記録のあるバーの進捗 (0..100 %) と実際の開始日・終了日をバーの記録に書きます
        (空の値で消します)。バーは番号 (plan の順) か開始行で選びます。シートの線やセルは変えません。
        両方の日付があるバーには実績の線を引きます (色は既定で青、--actual-place below で計画の線の
        下の行の中ほどに)。
        Sets a recorded bar's progress (0..100 %) and its actual start and end in its record
        (an empty value clears one); the bar by its id (plan order) or its start row. The
        sheet's cells stay as they are; plan gives the progress back, rechart keeps it. With
        both dates the bar gets its actual bar (blue unless --actual-colour; halfway down its
        rows, or with --actual-place below halfway down the row under the plan's line).
        --as-of: 基準日の列に線を、その段の項目行にイナズマ線 (各バーの進み具合の点で折れる線) を
        引き (前に引いた線は引き直します)、遅れているバーを標準出力に出します。
        --as-of draws the as-of date's line and the progress line (bending to each bar's
        progress point) in its block, redrawing an earlier one, and lists the bars behind.
)"},
}};

// Stands once at the end of the help text because the exit statuses are common to the commands.
// The command names in it are typed by hand, not taken from kCommands, so a command added to the
// table does not appear here by itself.
const char* const kFooter =
    R"(終了コード / exit status: 0 保存した / saved; 1 作成に失敗 (理由を標準エラーへ) / the chart
failed (reason on standard error); 2 使い方の誤り / usage error. info, pdf, resave, bar, bars, plan, rechart, progress: 1 はブックを読めない、書けない、
またはバーを描けない (理由を標準エラーへ) / 1 the workbook could not be read or written or a bar
not drawn (reason on standard error). 失敗したときは既存の
ファイルを一切変更しません / a failed run changes no existing file.
)";
}  // namespace

// The span looks straight into the constant table and copies nothing. It stays valid for the whole
// run, and its entries cannot be changed through it.
std::span<const Command> commands() { return kCommands; }

// The pointer returned points into the table, so the caller does not own it and may keep it as
// long as it likes. main calls this for the first argument once --help and a lone --version have
// been dealt with; "--version" followed by another argument therefore arrives here too, matches no
// entry and ends as a usage error.
const Command* findCommand(std::string_view name) {
    // The comparison covers the whole name and its length, with case counting: "bar" does not
    // match "bars", although it is the start of it, and "Chart" matches nothing. No entry can hide
    // another by standing before it, so the order of the table matters to the help text and not to
    // this search. Nine entries at most are compared, once a run.
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    // An empty name ends here as well, since no entry has one; the caller has to test for null
    // before it uses `run`.
    return nullptr;
}

// Gives the list main shows when the command is absent or unknown; main calls it twice for one
// message, once for the Japanese half and once for the English.
std::string commandNames() {
    std::string names;
    // The separator goes before each name but the first, so none trails: "chart", then "chart,
    // info", and so on to "progress". The std::string around the name is needed because two
    // character pointers cannot be added.
    for (const Command& c : kCommands) names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

// Builds the text anew at each call, for help on standard output and for usage on standard error,
// so both show the same words.
std::string helpText() {
    std::string text = "使い方 / Usage:\n";
    // The table is walked twice so that the synopses stand together under the usage line before
    // the first description. Each synopsis brings its own line end; one without it would run into
    // the synopsis of the next command.
    for (const Command& c : kCommands) text += c.synopsis;
    text += "\n";
    // The sections follow each other with nothing put between them, so a blank line between two
    // has to be part of the string, as at the end of chart's section.
    for (const Command& c : kCommands) text += c.help;
    // The last section ends its own line, so this line end makes the blank line before the footer.
    return text + "\n" + kFooter;
}

}  // namespace cli
