// The options of a bar are the plan's columns: one table of names and what each sets.
#include "bar_commands.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "automation/registry.h"
#include "bars/bar_writer.h"
#include "bars/column_steps.h"
#include "chart/chart_layout.h"
#include "cli_common.h"
#include "core/atomic_file.h"
#include "core/date_text.h"
#include "core/excerpt.h"
#include "core/whole_number.h"
#include "plan_csv.h"

namespace cli {

namespace {
// A bar as options or a plan's line give it, before it is checked against the sheet.
struct BarSpec {
    bars::BarRequest request;
    bool dates = false, columns = false, endRowGiven = false, rowGiven = false;
};

// A whole number of [min, max]; throws std::invalid_argument saying why (a number of any
// length out of that range is a range error, not a failure to read it).
int wholeNumber(const std::string& value, int min, int max) {
    if (!core::isWholeNumberText(value)) throw std::invalid_argument("整数ではありません");
    const auto n = core::parseWholeNumber(value);  // nullopt: beyond int, so out of range
    if (!n || *n < min || *n > max)
        throw std::invalid_argument(std::to_string(min) + " から " + std::to_string(max) +
                                    " までです");
    return *n;
}

// What a usage error says of an option's value.
std::string badValue(const std::string& name, const std::string& value, const char* why) {
    return name + " の値「" + core::excerpt(value) + "」: " + why;
}

template <class E>
E choice(const std::string& value, std::initializer_list<std::pair<const char*, E>> options) {
    std::string names;
    for (const auto& [name, e] : options) {
        if (value == name) return e;
        names += names.empty() ? name : std::string(", ") + name;
    }
    throw std::invalid_argument(names + " のどれかです");
}

using Setter = std::function<void(BarSpec&, const std::string&)>;

// Option names without their dashes: the plan's column names.
const std::map<std::string, Setter>& setters() {
    using bars::BarStyle;
    using bars::LabelHeight;
    using bars::LabelSide;
    static const std::map<std::string, Setter> table{
        {"from", [](BarSpec& s, const std::string& v) { s.request.startDate = v, s.dates = true; }},
        {"to", [](BarSpec& s, const std::string& v) { s.request.endDate = v, s.dates = true; }},
        {"from-column",
         [](BarSpec& s, const std::string& v) { s.request.startColumnName = v, s.columns = true; }},
        {"to-column",
         [](BarSpec& s, const std::string& v) { s.request.endColumnName = v, s.columns = true; }},
        {"row",
         [](BarSpec& s, const std::string& v) {
             s.request.startRow = wholeNumber(v, 1, 1048575);
             s.rowGiven = true;
         }},
        {"end-row",
         [](BarSpec& s, const std::string& v) {
             s.request.endRow = wholeNumber(v, 1, 1048575);
             s.endRowGiven = true;
         }},
        {"style",
         [](BarSpec& s, const std::string& v) {
             s.request.style =
                 choice(v, {std::pair{"line", BarStyle::Line}, {"fill", BarStyle::Fill}});
         }},
        {"colour",
         [](BarSpec& s, const std::string& v) {
             if (v.size() != 6 ||
                 v.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                 throw std::invalid_argument("RRGGBB の 16 進 6 桁です");
             const auto rgb = static_cast<std::uint32_t>(std::stoul(v, nullptr, 16));
             // The bar panel holds colours red in the low byte.
             s.request.lineRgb = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
         }},
        {"fill-index",
         [](BarSpec& s, const std::string& v) { s.request.fillIndex = wholeNumber(v, 1, 56); }},
        {"thickness",
         [](BarSpec& s, const std::string& v) { s.request.thickness = wholeNumber(v, 1, 5); }},
        {"start-head",
         [](BarSpec& s, const std::string& v) { s.request.startHead = wholeNumber(v, 1, 6); }},
        {"end-head",
         [](BarSpec& s, const std::string& v) { s.request.endHead = wholeNumber(v, 1, 6); }},
        {"label", [](BarSpec& s, const std::string& v) { s.request.label = v; }},
        {"side",
         [](BarSpec& s, const std::string& v) {
             s.request.side = choice(v, {std::pair{"left", LabelSide::Left},
                                         {"centre", LabelSide::Centre},
                                         {"right", LabelSide::Right}});
         }},
        {"height",
         [](BarSpec& s, const std::string& v) {
             s.request.height = choice(v, {std::pair{"top", LabelHeight::Top},
                                           {"centre", LabelHeight::Centre},
                                           {"bottom", LabelHeight::Bottom}});
         }},
    };
    return table;
}

BarSpec defaultSpec() {
    BarSpec s;
    s.request.startColumnName = s.request.endColumnName = "";
    s.request.lineRgb = 0x0000FF;  // FF0000, red
    return s;
}

// What is missing or contradicts; empty when the spec can be drawn.
std::string missing(const BarSpec& s) {
    if (s.dates && s.columns)
        return "日付 (from, to) と列名 (from-column, to-column) は一緒に使えません";
    if (!s.dates && !s.columns) return "from と to、または from-column と to-column が必要です";
    if (s.dates && (s.request.startDate.empty() || s.request.endDate.empty()))
        return "from と to の両方が必要です";
    if (s.columns && (s.request.startColumnName.empty() || s.request.endColumnName.empty()))
        return "from-column と to-column の両方が必要です";
    if (!s.rowGiven) return "row が必要です";
    return {};
}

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
};

Canvas openCanvas(const Target& t) {
    Canvas c;
    auto excel = automation::CreateObject("Excel.Application");
    c.book = excel.Workbooks().Open(t.input);
    c.sheet = t.sheet.empty() ? c.book.Worksheets(1) : c.book.Worksheets(t.sheet);
    const auto layout = chart::detectChartLayout(c.sheet);
    if (layout) c.chartDivisions = layout->divisions;
    if (t.divisions)
        c.divisions = t.divisions;
    else if (layout)
        c.divisions = layout->divisions;
    return c;
}

// Draws one bar; throws std::runtime_error with the reason. A failure drops the whole
// workbook (nothing is saved), so nothing is kept to take the bar back.
void draw(const Canvas& c, BarSpec spec) {
    if (!spec.endRowGiven) spec.request.endRow = spec.request.startRow;
    auto& r = spec.request;
    r.chartDivisions = c.chartDivisions;
    if (spec.columns) {
        for (auto* name : {&r.startColumnName, &r.endColumnName}) {
            const auto n = bars::typedColumn(*name);
            if (!n) throw std::runtime_error("列名「" + *name + "」は列の名前ではありません");
            (name == &r.startColumnName ? r.startColumn : r.endColumn) = *n;
        }
    } else {
        if (!c.divisions)
            throw std::runtime_error(
                "シートに工程表の日付がありません: --divisions で縦割数を指定してください "
                "(the sheet has no chart layout; give --divisions)");
        r.divisions = *c.divisions;
    }
    bars::drawBar(c.sheet, r, spec.columns, automation::Keep::Nothing);
}

void save(const Canvas& c, const std::string& output) { c.book.SaveAs(output); }

// INPUT and the options common to both commands; the rest go to `other`. Returns a usage
// error's exit status, or 0.
int parseCommon(const std::vector<std::string>& args, Target& t,
                const std::function<bool(const std::string&, const std::string&)>& other) {
    std::string divisions;
    const std::map<std::string, std::string*> common{
        {"--output", &t.output}, {"--sheet", &t.sheet}, {"--divisions", &divisions}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto [name, value, inlineValue] = splitArgument(args[i]);
        if (name.rfind("--", 0) != 0) {
            if (!t.input.empty())
                return usage("不明な引数 (unknown argument): " + core::excerpt(args[i]));
            t.input = args[i];
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) return usage(name + " に値がありません (missing value)");
            value = args[++i];
        }
        if (auto it = common.find(name); it != common.end()) {
            *it->second = value;
        } else if (!other(name, value)) {
            return usage("不明なオプション (unknown option): " + core::excerpt(name));
        }
    }
    if (t.input.empty()) return usage("ブックのファイル名がありません (no workbook given)");
    if (t.output.empty()) return usage("--output が必要です (--output is required)");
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
    BarSpec spec = defaultSpec();
    std::string badOption;
    const int status = parseCommon(args, t, [&](const std::string& name, const std::string& value) {
        auto it = setters().find(name.substr(2));
        if (it == setters().end()) return false;
        try {
            it->second(spec, value);
        } catch (const std::invalid_argument& e) {
            if (badOption.empty()) badOption = badValue(name, value, e.what());
        }
        return true;
    });
    if (status) return status;
    if (!badOption.empty()) return usage(badOption);
    if (const std::string m = missing(spec); !m.empty()) return usage(m);
    try {
        core::checkReplaceable(t.output);
        const Canvas c = openCanvas(t);
        draw(c, spec);
        save(c, t.output);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return 0;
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
        const auto records = parseCsv(planText(*bytes));
        if (records.size() < 2)
            return failed("計画「" + t.plan +
                          "」に描くバーがありません: 何も書きませんでした "
                          "(the plan holds no bar; nothing written)");
        const auto& header = records.front().fields;
        for (std::size_t k = 0; k < header.size(); ++k) {
            const std::string column = "計画の 1 行目 " + std::to_string(k + 1) + " 列目「" +
                                       core::excerpt(header[k]) + "」";
            if (!setters().count(header[k]))
                return failed(column + "は列の名前として使えません (unknown column)");
            if (std::find(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(k),
                          header[k]) != header.begin() + static_cast<std::ptrdiff_t>(k))
                return failed(column + "は二度目です (repeated column)");
        }
        const Canvas c = openCanvas(t);
        for (std::size_t n = 1; n < records.size(); ++n) {
            const CsvRecord& rec = records[n];
            const std::string where = "計画の " + std::to_string(rec.line) + " 行目: ";
            BarSpec spec = defaultSpec();
            for (std::size_t k = 0; k < rec.fields.size(); ++k) {
                if (k >= header.size()) {
                    if (rec.fields[k].empty()) continue;
                    return failed(where + std::to_string(k + 1) +
                                  " 列目は見出しにない列です (extra field)");
                }
                if (rec.fields[k].empty()) continue;  // the default
                try {
                    setters().at(header[k])(spec, rec.fields[k]);
                } catch (const std::invalid_argument& e) {
                    return failed(where + std::to_string(k + 1) + " 列目 (" + header[k] + ") の「" +
                                  core::excerpt(rec.fields[k]) + "」: " + e.what());
                }
            }
            if (const std::string m = missing(spec); !m.empty()) return failed(where + m);
            try {
                draw(c, spec);
            } catch (const std::exception& e) {
                return failed(where + e.what());
            }
        }
        save(c, t.output);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return 0;
}

}  // namespace cli
