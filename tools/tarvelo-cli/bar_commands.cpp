// The options of a bar are the plan's columns (bars/bar_fields.h).
#include "bar_commands.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "automation/registry.h"
#include "bars/bar_fields.h"
#include "bars/bar_records.h"
#include "bars/bar_writer.h"
#include "bars/column_steps.h"
#include "chart/chart_layout.h"
#include "cli_common.h"
#include "console.h"
#include "core/atomic_file.h"
#include "core/date_text.h"
#include "core/excerpt.h"
#include "core/whole_number.h"
#include "plan_csv.h"

namespace cli {

namespace {
using BarSpec = bars::PlannedBar;
// The plan's one free-text column: a spreadsheet that opens the plan reads it as typed.
constexpr const char* kLabelField = "label";
// More fields than a line of a plan holds: a spreadsheet saves a few empty ones after the
// last column, never thousands.
constexpr std::size_t kMostPlanFields = 1024;

// A whole number of [min, max] (the division count); throws std::invalid_argument saying why.
int wholeNumber(const std::string& value, int min, int max) {
    // The form is checked first, so that "abc" and a number out of range get different messages. A
    // well-formed number that cannot be parsed to a value is reported as out of range.
    if (!core::isWholeNumberText(value)) throw std::invalid_argument("整数ではありません");
    const auto n = core::parseWholeNumber(value);
    if (!n || *n < min || *n > max)
        throw std::invalid_argument(std::to_string(min) + " から " + std::to_string(max) +
                                    " までです");
    return *n;
}

// What a usage error says of an option's value.
std::string badValue(const std::string& name, const std::string& value, const char* why) {
    return name + " の値「" + core::excerpt(value) + "」: " + why;
}

// An empty text means that the option was not given: without `sheet` the first worksheet is used.
// Without `divisions` the count is taken from the chart on the sheet.
struct Target {
    std::string input, output, sheet, plan;
    std::optional<int> divisions;
};

// The workbook, the sheet and the division count the bars go on.
struct Canvas {
    automation::Workbook book;
    automation::Worksheet sheet;
    std::optional<int> divisions;
    int chartDivisions = 0;  // the chart the sheet holds (0: none), whose calendar rows stay
    std::optional<chart::ChartLayout> layout;  // that chart's days
};

Canvas openCanvas(const Target& t) {
    Canvas c;
    auto excel = automation::CreateObject("Excel.Application");
    c.book = excel.Workbooks().Open(t.input);
    c.sheet = t.sheet.empty() ? c.book.Worksheets(1) : c.book.Worksheets(t.sheet);
    const auto layout = chart::detectChartLayout(c.sheet);
    c.layout = layout;
    if (layout) c.chartDivisions = layout->divisions;
    // The option wins over the chart for placing bars, while `chartDivisions` still tells what the
    // sheet really holds: a chart of 3 with --divisions 5 gives 5 and 3. With neither, the count
    // stays empty and `draw` refuses bars given by dates.
    if (t.divisions)
        c.divisions = t.divisions;
    else if (layout)
        c.divisions = layout->divisions;
    return c;
}

// The end of a bar `days` working days long from `start`, as the chart colours its days.
std::string endAfterDays(const Canvas& c, const std::string& start, int days) {
    // A --divisions option is not enough here: the days are counted on the chart itself, so one
    // must have been detected on the sheet.
    if (!c.layout)
        throw std::runtime_error("days を使うには工程表のシートが要ります (days needs a chart)");
    const auto end = chart::workingDaysEnd(c.sheet, *c.layout, core::parseDateText(start), days);
    if (!end)
        throw std::runtime_error("開始日 " + start + " から稼働日 " + std::to_string(days) +
                                 " 日が工程表に収まりません (the chart ends first)");
    return core::formatDateShort(*end);
}

// Draws one bar and returns its record; throws std::runtime_error with the reason. A
// failure drops the whole workbook (nothing is saved), so nothing is kept to take the bar
// back.
bars::BarRecord draw(const Canvas& c, BarSpec spec) {
    // `spec` is a copy, so completing it leaves the caller's untouched. Without an end row the bar
    // covers one row: start row 5 gives end row 5.
    if (!spec.endRowGiven) spec.request.endRow = spec.request.startRow;
    auto& r = spec.request;
    r.chartDivisions = c.chartDivisions;
    // A bar is placed either by column names, which are turned into numbers here and need no
    // division count, or by dates, which do need one.
    if (spec.columns) {
        for (auto* name : {&r.startColumnName, &r.endColumnName}) {
            const auto n = bars::typedColumn(*name);
            // The pointer shows which of the two names is being handled, and so which number to
            // set.
            if (!n) throw std::runtime_error("列名「" + *name + "」は列の名前ではありません");
            (name == &r.startColumnName ? r.startColumn : r.endColumn) = *n;
        }
    } else {
        if (!c.divisions)
            throw std::runtime_error(
                "シートに工程表の日付がありません: --divisions で縦割数を指定してください "
                "(the sheet has no chart layout; give --divisions)");
        r.divisions = *c.divisions;
        // A day count other than 0 sets the end date, replacing whatever the request held there.
        if (spec.days) r.endDate = endAfterDays(c, r.startDate, spec.days);
    }
    bars::BarRecord record;
    bars::drawRecordedBar(c.sheet, r, spec.columns, automation::Keep::Nothing, record, false);
    return record;
}

void save(const Canvas& c, const std::string& output) { c.book.SaveAs(output); }

// INPUT and the options common to both commands; the rest go to `other`. Returns a usage
// error's exit status, or 0.
int parseCommon(const std::vector<std::string>& args, Target& t,
                const std::function<bool(const std::string&, const std::string&)>& other) {
    // Kept as text until all arguments are read, so a wrong count is reported only after unknown
    // options and missing files.
    std::string divisions;
    const std::map<std::string, std::string*> common{
        {"--output", &t.output}, {"--sheet", &t.sheet}, {"--divisions", &divisions}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto [name, value, inlineValue] = splitArgument(args[i]);
        // True for anything that does not begin with "--", which makes it the input workbook; a
        // second one is an error. The whole argument is stored, not the split-off name, so a file
        // name is never cut.
        if (name.rfind("--", 0) != 0) {
            if (!t.input.empty())
                return usage("不明な引数 (unknown argument): " + core::excerpt(args[i]));
            t.input = args[i];
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) return usage(name + " に値がありません (missing value)");
            // The next argument is taken as the value whatever it looks like, even if it begins
            // with "--".
            value = args[++i];
        }
        // The common options are looked up first, so `other` never sees them. Given twice, the
        // last value counts.
        if (auto it = common.find(name); it != common.end()) {
            *it->second = value;
        } else if (!other(name, value)) {
            return usage("不明なオプション (unknown option): " + core::excerpt(name));
        }
    }
    if (t.input.empty()) return usage("ブックのファイル名がありません (no workbook given)");
    if (t.output.empty()) return usage("--output が必要です (--output is required)");
    // An empty value counts as not given.
    if (!divisions.empty()) {
        try {
            t.divisions = wholeNumber(divisions, 1, 7);
        } catch (const std::invalid_argument& e) {
            return usage(badValue("--divisions", divisions, e.what()));
        }
    }
    return 0;
}
}  // namespace

int barCommand(const std::vector<std::string>& args) {
    Target t;
    BarSpec spec = bars::defaultPlannedBar();
    std::string badOption;
    const int status = parseCommon(args, t, [&](const std::string& name, const std::string& value) {
        if (!bars::isFieldName(name.substr(2))) return false;
        try {
            bars::setField(spec, name.substr(2), value);
        } catch (const std::invalid_argument& e) {
            if (badOption.empty()) badOption = badValue(name, value, e.what());
        }
        return true;
    });
    if (status) return status;
    if (!badOption.empty()) return usage(badOption);
    if (const std::string m = bars::missingFields(spec); !m.empty()) return usage(m);
    try {
        core::checkReplaceable(t.output);
        const Canvas c = openCanvas(t);
        bars::appendBarRecords(c.book, {draw(c, spec)});
        save(c, t.output);
        return endRun(0);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

int barsCommand(const std::vector<std::string>& args) {
    Target t;
    const int status = parseCommon(args, t, [&](const std::string& name, const std::string& value) {
        if (name != "--plan") return false;
        t.plan = value;
        return true;
    });
    if (status) return status;
    if (t.plan.empty()) return usage("--plan が必要です (--plan is required)");
    try {
        core::checkReplaceable(t.output);
        const auto bytes = core::readSmallFile(t.plan, 64u << 20);
        if (!bytes) return failed("計画「" + t.plan + "」が見つかりません (no such plan file)");
        // Read line by line: the first bad line ends the run, before the rest is held.
        std::optional<Canvas> c;
        // Each bar's record written as it is drawn: thirty thousand are not held twice.
        std::optional<bars::RecordAppender> records;
        std::vector<std::string> header;
        std::string refused;
        const auto refuse = [&refused](std::string why) {
            refused = std::move(why);
            return false;
        };
        parseCsv(planText(*bytes), kMostPlanFields, [&](const CsvRecord& rec) {
            if (header.empty()) {
                header = rec.fields;
                for (std::size_t k = 0; k < header.size(); ++k) {
                    const std::string column = "計画の 1 行目 " + std::to_string(k + 1) +
                                               " 列目「" + core::excerpt(header[k]) + "」";
                    if (!bars::isFieldName(header[k]))
                        return refuse(column + "は列の名前として使えません (unknown column)");
                    if (std::find(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(k),
                                  header[k]) != header.begin() + static_cast<std::ptrdiff_t>(k))
                        return refuse(column + "は二度目です (repeated column)");
                }
                return true;
            }
            if (!c) {
                c.emplace(openCanvas(t));
                // A line a bar: room for them all at once.
                records.emplace(c->book, static_cast<std::size_t>(
                                             std::count(bytes->begin(), bytes->end(), '\n')));
            }
            const std::string where = "計画の " + std::to_string(rec.line) + " 行目: ";
            BarSpec spec = bars::defaultPlannedBar();
            for (std::size_t k = 0; k < rec.fields.size(); ++k) {
                if (k >= header.size()) {
                    if (rec.fields[k].empty()) continue;
                    return refuse(where + std::to_string(k + 1) +
                                  " 列目は見出しにない列です (extra field)");
                }
                if (rec.fields[k].empty()) continue;  // the default
                try {
                    bars::setField(
                        spec, header[k],
                        header[k] == kLabelField ? planFieldText(rec.fields[k]) : rec.fields[k]);
                } catch (const std::invalid_argument& e) {
                    return refuse(where + std::to_string(k + 1) + " 列目 (" + header[k] + ") の「" +
                                  core::excerpt(rec.fields[k]) + "」: " + e.what());
                }
            }
            if (const std::string m = bars::missingFields(spec); !m.empty())
                return refuse(where + m);
            try {
                records->add(draw(*c, spec));
            } catch (const std::exception& e) {
                return refuse(where + e.what());
            }
            return true;
        });
        if (!refused.empty()) return failed(refused);
        if (!c)
            return failed("計画「" + t.plan +
                          "」に描くバーがありません: 何も書きませんでした "
                          "(the plan holds no bar; nothing written)");
        records->store();
        records.reset();
        save(*c, t.output);
        return endRun(0);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

int planCommand(const std::vector<std::string>& args) {
    std::string input, sheetName, output;
    bool cp932 = false;
    if (const int status = parseArguments(
            args, input, {{"--sheet", &sheetName}, {"--output", &output}}, {{"--cp932", &cp932}}))
        return status;
    try {
        if (!output.empty()) core::checkReplaceable(output);
        auto excel = automation::CreateObject("Excel.Application");
        const auto book = excel.Workbooks().Open(input);
        const auto sheet = sheetName.empty() ? book.Worksheets(1) : book.Worksheets(sheetName);
        const std::string name = sheet.Name.get();
        std::string text = csvLine(bars::fieldNames());
        const bars::SheetLines lines(sheet);  // once: each bar's check finds its lines in them
        for (const bars::BarRecord& r : bars::readBarRecords(book)) {
            if (r.sheet != name) continue;
            if (!bars::stillDrawn(sheet, r, lines)) {
                // Changed since it was drawn: the sheet holds it as loose shapes and cells.
                printLine(stderr, "バー " + std::to_string(r.id) + "「" + r.request.label +
                                      "」は描いた後に変えられているので計画に含めません (bar " +
                                      std::to_string(r.id) + " was changed after it was drawn)");
                continue;
            }
            std::vector<std::string> fields;
            for (auto& [field, value] : bars::fieldsOf(r.request, r.byColumns))
                fields.push_back(field == kLabelField ? planFieldWritten(value) : std::move(value));
            text += csvLine(fields);
        }
        // On a terminal the plan is shown, not kept: a label's control characters (a title
        // escape, a screen clear) are shown as U+FFFD, as in every other line printed. Into
        // a file or a pipe the CSV is exact.
        if (output.empty() && outputIsTerminal()) {
            std::string shown;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = text.find("\r\n", at);
                shown += core::printable(text.substr(at, end - at)) + "\r\n";
                at = end == std::string::npos ? text.size() : end + 2;
            }
            text = shown;
        }
        if (cp932) text = toCp932(text);
        if (output.empty()) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            if (std::fflush(stdout) != 0)
                return failed("計画を書けませんでした (could not write the plan)");
        } else {
            core::writeFileAtomically(output, text);
        }
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return 0;
}

}  // namespace cli
