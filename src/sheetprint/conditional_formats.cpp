// Rule evaluation over the model's values; what a rule needs of its whole range (ranks,
// counts, the smallest and largest) is worked out once per change of the sheet's cells.
#include "sheetprint/conditional_formats.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "sheetprint/sheet_painter.h"

namespace sheetprint {

namespace {
using engine::ConditionalRule;

// What the rules of one format need of its ranges.
struct RangeFacts {
    // Ascending, since percentile, stopValue and the top and bottom rules index it by rank.
    std::vector<double> numbers;            // sorted
    // Keyed by the shown text, so two numbers that differ but display alike count as duplicates.
    std::map<std::string, int> textCounts;  // each value's shown text, counted
};

constexpr long long kMaxCellsLooked = 1'000'000;  // a format over a whole sheet: its cells so far

RangeFacts factsOf(const engine::Worksheet& s, const engine::ConditionalFormat& f) {
    RangeFacts facts;
    long long looked = 0;
    for (const auto& r : f.ranges) {
        // A range may cover whole columns; clipping it to the rows and columns in use keeps the
        // walk short.
        const int bottom = std::min(r.bottom, s.lastRow());
        // The limit is tested between rows, so a row once begun is counted to its end. Cells that
        // hold nothing count towards it too.
        for (int row = r.top; row <= bottom && looked < kMaxCellsLooked; ++row) {
            const int right = std::min(r.right, s.lastColumnInRow(row));
            for (int col = r.left; col <= right; ++col, ++looked) {
                const engine::Cell* c = s.find(row, col);
                if (!c || c->kind == engine::ValueKind::Empty) continue;
                if (c->kind == engine::ValueKind::Number) facts.numbers.push_back(c->number);
                ++facts.textCounts[s.displayText(row, col)];
            }
        }
    }
    std::sort(facts.numbers.begin(), facts.numbers.end());
    return facts;
}

// The facts of each format, kept until the sheet's cells change.
const RangeFacts& cachedFacts(const engine::Worksheet& s, const engine::ConditionalFormat& f) {
    struct Entry {
        std::uint64_t revision;
        RangeFacts facts;
    };
    // One cache per thread, so no lock is needed. The key is the addresses of the sheet and the
    // format.
    thread_local std::map<std::pair<const engine::Worksheet*, const void*>, Entry> cache;
    // Clearing comes before the lookup, so the entry returned below survives this call. A later
    // call may clear it, so the reference must not be kept across calls.
    if (cache.size() > 256) cache.clear();
    auto& e = cache[{&s, &f}];
    // A new entry starts with revision 0. Storing the sheet's revision plus one keeps that apart
    // from a sheet still at revision 0, whose facts would otherwise be taken as already worked
    // out.
    if (e.revision != s.cellRevision() + 1) e = {s.cellRevision() + 1, factsOf(s, f)};
    return e.facts;
}

// Interpolates between the two nearest ranks: for 10, 20, 40 and p = 75 the position is 1.5,
// halfway from 20 to 40, which gives 30.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const double at = std::clamp(p, 0.0, 100.0) / 100 * static_cast<double>(sorted.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    // At p = 100 lo is already the last index, so hi is held there too.
    const auto hi = std::min(sorted.size() - 1, lo + 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

// A stop's value among the range's numbers.
double stopValue(const ConditionalRule::Stop& stop, const std::vector<double>& sorted) {
    // For the numbers 0, 10, 100 a "percent" stop of 50 is 50, halfway between the extremes, while
    // a "percentile" stop of 50 is 10, the middle number. Without numbers both extremes are 0.
    const double lo = sorted.empty() ? 0 : sorted.front(), hi = sorted.empty() ? 0 : sorted.back();
    if (stop.type == "min") return lo;
    if (stop.type == "max") return hi;
    if (stop.type == "percent") return lo + (hi - lo) * stop.value / 100;
    if (stop.type == "percentile") return percentile(sorted, stop.value);
    return stop.value;  // num (a formula is read as its number)
}

// Mixes channel by channel; t must lie in 0..1, where 0 gives a and 1 gives b. A channel going
// from 100 to 200 at t = 0.25 becomes 125.
QColor between(std::uint32_t a, std::uint32_t b, double t) {
    const QColor x = rgbColour(a), y = rgbColour(b);
    const auto mix = [t](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * t)); };
    return QColor(mix(x.red(), y.red()), mix(x.green(), y.green()), mix(x.blue(), y.blue()));
}

// A cell-value rule's operand: a number, or a quoted text; nullopt for a formula.
struct Operand {
    // Tells which of the two fields below holds the operand.
    bool number;
    double value;
    std::string text;
};
std::optional<Operand> operandOf(const std::string& formula) {
    if (formula.size() >= 2 && formula.front() == '"' && formula.back() == '"')
        return Operand{false, 0, formula.substr(1, formula.size() - 2)};
    char* end = nullptr;
    const double v = std::strtod(formula.c_str(), &end);
    // The number must take up the whole string: "12" is accepted, "12+A1" stops at the plus sign
    // and is refused.
    if (formula.empty() || end != formula.c_str() + formula.size()) return std::nullopt;
    return Operand{true, v, {}};
}

bool cellIs(const ConditionalRule& r, const engine::Worksheet& s, int row, int col) {
    std::vector<Operand> operands;
    for (const auto& v : r.values) {
        const auto o = operandOf(v);
        if (!o) return false;  // a formula the engine does not work out here
        operands.push_back(*o);
    }
    if (operands.empty()) return false;
    const engine::Cell* c = s.find(row, col);
    // A missing cell is treated like an empty one, so "lessThan 5" is met by a blank. Other kinds
    // are compared by their shown text.
    const bool isNumber = !c || c->kind == engine::ValueKind::Number ||
                          c->kind == engine::ValueKind::Empty;  // an empty cell is 0
    const double v = c && c->kind == engine::ValueKind::Number ? c->number : 0;
    const std::string text = s.displayText(row, col);
    // -1, 0, 1 as the cell is below, at or above the operand.
    const auto compare = [&](const Operand& o) {
        if (o.number && isNumber) return v < o.value ? -1 : v > o.value ? 1 : 0;
        if (o.number || isNumber) return isNumber ? -1 : 1;  // numbers sort before texts
        return text < o.text ? -1 : text > o.text ? 1 : 0;
    };
    const int a = compare(operands[0]);
    // With a single operand b stays 0, which the one-operand operators below do not look at.
    const int b = operands.size() > 1 ? compare(operands[1]) : 0;
    if (r.op == "between") return a >= 0 && b <= 0;
    if (r.op == "notBetween") return a < 0 || b > 0;
    if (r.op == "equal") return a == 0;
    if (r.op == "notEqual") return a != 0;
    if (r.op == "greaterThan") return a > 0;
    if (r.op == "lessThan") return a < 0;
    if (r.op == "greaterThanOrEqual") return a >= 0;
    if (r.op == "lessThanOrEqual") return a <= 0;
    return false;
}

// Fills in what is still unset, so it relies on the caller applying rules in priority order.
void apply(ConditionalLook& look, const engine::DifferentialLook& d) {
    // A rule of higher priority has set these already.
    if (!look.fill && d.fillRgb) look.fill = rgbColour(*d.fillRgb);
    if (!look.font && d.fontRgb) look.font = rgbColour(*d.fontRgb);
    if (!look.bold) look.bold = d.bold;
    if (!look.italic) look.italic = d.italic;
    if (!look.underline) look.underline = d.underline;
    if (!look.strike) look.strike = d.strike;
}
}  // namespace

// Collects the rules whose ranges hold the cell, sorts them, then lets them fill in one look in
// turn. Later rules add to what earlier ones left unset, until a met rule with stopIfTrue ends the
// walk.
ConditionalLook conditionalLook(const engine::Worksheet& s, int row, int col) {
    ConditionalLook look;
    if (s.conditionalFormats().empty()) return look;
    // The rules over this cell, highest priority (lowest number) first.
    std::vector<std::pair<const engine::ConditionalFormat*, const ConditionalRule*>> rules;
    for (const auto& f : s.conditionalFormats())
        if (std::any_of(f.ranges.begin(), f.ranges.end(),
                        [&](const auto& r) { return r.contains(row, col); }))
            for (const auto& r : f.rules) rules.emplace_back(&f, &r);
    // Stable, so rules of equal priority keep the order in which the sheet lists them.
    std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) {
        return a.second->priority < b.second->priority;
    });
    const engine::Cell* cell = s.find(row, col);
    const bool number = cell && cell->kind == engine::ValueKind::Number;
    for (const auto& [format, rule] : rules) {
        using K = ConditionalRule::Kind;
        // Stays false for colour scales and data bars: they write into the look themselves, so
        // neither a differential look nor stopIfTrue takes effect for them.
        bool met = false;
        switch (rule->kind) {
            case K::CellIs: met = cellIs(*rule, s, row, col); break;
            case K::Top: {
                const auto& sorted = cachedFacts(s, *format).numbers;
                if (!number || sorted.empty()) break;
                // Ten percent of 25 numbers is 2.5, floored to 2; ten percent of 5 floors to 0 and
                // is raised to 1.
                const auto n = static_cast<std::size_t>(std::max(
                    1.0, rule->percent
                             ? std::floor(static_cast<double>(sorted.size()) * rule->rank / 100)
                             : static_cast<double>(rule->rank)));
                // Keeps k within 1..size, so both indexes below are valid.
                const std::size_t k = std::min(n, sorted.size());
                // Compares with the k-th value rather than counting cells, so ties are included:
                // in 1, 5, 5, 9 the top 2 has the threshold 5 and marks three cells.
                met = rule->bottom ? cell->number <= sorted[k - 1]
                                   : cell->number >= sorted[sorted.size() - k];
                break;
            }
            case K::Duplicate:
            case K::Unique: {
                if (!cell || cell->kind == engine::ValueKind::Empty) break;
                const auto& counts = cachedFacts(s, *format).textCounts;
                const auto it = counts.find(s.displayText(row, col));
                // A cell past the counting limit may have no entry; its count of 0 then meets
                // neither rule.
                const int count = it == counts.end() ? 0 : it->second;
                met = rule->kind == K::Duplicate ? count > 1 : count == 1;
                break;
            }
            case K::ColourScale: {
                // A fill set by a rule of higher priority stands. Two stops are the least that the
                // k + 1 below can index.
                if (!number || look.fill || rule->stops.size() < 2) break;
                const auto& sorted = cachedFacts(s, *format).numbers;
                std::vector<double> at;
                for (const auto& stop : rule->stops) at.push_back(stopValue(stop, sorted));
                const double v = cell->number;
                // Finds the segment that holds the value: with stops at 0, 50, 100 and a value of
                // 75, k becomes 1 and t is 0.5. The loop ends at the last segment, so k + 1 stays
                // in range.
                std::size_t k = 0;
                while (k + 2 < at.size() && v > at[k + 1]) ++k;
                const double span = at[k + 1] - at[k];
                // Values outside the stops take the end colours; a segment without width takes its
                // lower stop's colour.
                const double t = span > 0 ? std::clamp((v - at[k]) / span, 0.0, 1.0) : 0.0;
                look.fill = between(rule->stops[k].rgb, rule->stops[k + 1].rgb, t);
                break;
            }
            case K::DataBar: {
                if (!number || look.bar || rule->stops.size() < 2) break;
                const auto& sorted = cachedFacts(s, *format).numbers;
                const double lo = stopValue(rule->stops[0], sorted),
                             hi = stopValue(rule->stops[1], sorted);
                // When the ends coincide, as when the numbers are equal under min and max stops,
                // the bar gets its full length. With ends 0 and 200, a value of 50 gives t = 0.25
                // and a bar of 0.3 of the width.
                const double t =
                    hi > lo ? std::clamp((cell->number - lo) / (hi - lo), 0.0, 1.0) : 1.0;
                // As the spreadsheet draws them by default: from a tenth to nine tenths.
                look.bar = std::pair(0.1 + 0.8 * t, rgbColour(rule->stops[0].rgb));
                break;
            }
            case K::Other: break;
        }
        if (met)
            if (const auto* d = s.styles().differential(rule->differential)) apply(look, *d);
        // Tested apart from the look, so a met rule that has no differential look still stops the
        // ones after it.
        if (met && rule->stopIfTrue) break;
    }
    return look;
}

// The fill goes first so that the bar lies on top of it.
void paintConditionalFill(QPainter& p, const QRect& rect, const ConditionalLook& look) {
    if (look.fill) p.fillRect(rect, *look.fill);
    if (look.bar) {
        // Inset by 1 pixel at the sides and 2 above and below; a cell 102 wide with a share of 0.5
        // gets a bar of 50. The minimum height of 1 keeps the bar visible in very low rows.
        const QRectF bar(rect.left() + 1, rect.top() + 2, (rect.width() - 2) * look.bar->first,
                         std::max(1, rect.height() - 4));
        QLinearGradient shade(bar.topLeft(), bar.topRight());
        shade.setColorAt(0, look.bar->second);
        shade.setColorAt(1, look.bar->second.lighter(170));
        p.fillRect(bar, shade);
    }
}

}  // namespace sheetprint
