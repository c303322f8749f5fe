// Each field is a name, a setter and a getter in one table row, so that a field read and
// written stay one pair.
#include "bars/bar_fields.h"

#include <string_view>
#include <unordered_map>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "core/date_text.h"
#include "core/whole_number.h"

namespace bars {

namespace {
// A bar of more working days runs past any chart (seven blocks hold 462 days).
constexpr int kMostWorkingDays = 10'000;

// A whole number of [min, max]; throws std::invalid_argument saying why (a number of any
// length out of that range is a range error, not a failure to read it).
int wholeNumber(const std::string& value, int min, int max) {
    // The shape of the text is checked first, so the two refusals differ: "12x" is told it is no
    // whole number, while a run of twenty digits gets the range message below.
    if (!core::isWholeNumberText(value)) throw std::invalid_argument("整数ではありません");
    const auto n = core::parseWholeNumber(value);  // nullopt: beyond int, so out of range
    if (!n || *n < min || *n > max)
        throw std::invalid_argument(std::to_string(min) + " から " + std::to_string(max) +
                                    " までです");
    return *n;
}

// A date as the plan gives it, kept as the short form ("2021/4/5").
std::string dateField(const std::string& value) {
    // Reading the date and writing it out again gives one spelling per day, however it was typed.
    // A text that cannot be read is refused here, so nothing is stored.
    const auto d = core::tryParseDateText(value);
    if (!d) throw std::invalid_argument("日付ではありません");
    return core::formatDateShort(*d);
}

// One written name beside its enum value. The same array serves `choice` for reading and `nameOf`
// for writing, so a name added to it works both ways.
template <class E>
struct Choice {
    const char* name;
    E value;
};

// The value for a written name. The match is exact, so "Left" is refused where "left" is taken. N
// is deduced from the array, so an option can be added without keeping a count.
template <class E, std::size_t N>
E choice(const std::string& value, const Choice<E> (&options)[N]) {
    std::string names;
    for (const auto& o : options) {
        if (value == o.name) return o.value;
        // Collected on the way only for the message: a bad side ends as "left, centre, right
        // のどれかです".
        names += names.empty() ? o.name : std::string(", ") + o.name;
    }
    throw std::invalid_argument(names + " のどれかです");
}

// The way back from `choice`; a value without an entry in the array gives empty text rather than
// an exception.
template <class E, std::size_t N>
std::string nameOf(E value, const Choice<E> (&options)[N]) {
    for (const auto& o : options)
        if (o.value == value) return o.name;
    return {};
}

constexpr Choice<BarStyle> kStyles[] = {{"line", BarStyle::Line}, {"fill", BarStyle::Fill}};
constexpr Choice<LabelSide> kSides[] = {
    {"left", LabelSide::Left}, {"centre", LabelSide::Centre}, {"right", LabelSide::Right}};
constexpr Choice<LabelHeight> kHeights[] = {
    {"top", LabelHeight::Top}, {"centre", LabelHeight::Centre}, {"bottom", LabelHeight::Bottom}};
constexpr Choice<ActualPlace> kActualPlaces[] = {{"middle", ActualPlace::Middle},
                                                 {"below", ActualPlace::Below}};

// `set` takes the PlannedBar because some fields also raise its flags; `get` sees the request
// alone, so those flags and `days` cannot be read back through the table.
struct Field {
    const char* name;
    std::function<void(PlannedBar&, const std::string&)> set;
    std::function<std::string(const BarRequest&, bool byColumns)> get;
};

// Built on first use and never changed after, so the pointers `fieldNamed` keeps into it stay
// valid. The order of the rows is the order `fieldNames` and `fieldsOf` give. A setter may throw
// std::invalid_argument, which passes through `setKnownField` to the caller.
const std::vector<Field>& fields() {
    static const std::vector<Field> table{
        {"from",
         [](PlannedBar& b, const std::string& v) { b.request.startDate = v, b.dates = true; },
         [](const BarRequest& r, bool columns) { return columns ? "" : r.startDate; }},
        {"to", [](PlannedBar& b, const std::string& v) { b.request.endDate = v, b.dates = true; },
         [](const BarRequest& r, bool columns) { return columns ? "" : r.endDate; }},
        {"from-column",
         [](PlannedBar& b, const std::string& v) {
             // The name is kept as written, without a check here. The flag marks the bar as given
             // by columns, which `missingFields` refuses together with a date field.
             b.request.startColumnName = v, b.columns = true;
         },
         [](const BarRequest& r, bool columns) { return columns ? r.startColumnName : ""; }},
        {"to-column",
         [](PlannedBar& b, const std::string& v) { b.request.endColumnName = v, b.columns = true; },
         [](const BarRequest& r, bool columns) { return columns ? r.endColumnName : ""; }},
        {"row",
         [](PlannedBar& b, const std::string& v) {
             // `wholeNumber` throws before either assignment, so a refused row leaves both the old
             // row and `rowGiven` as they were.
             b.request.startRow = wholeNumber(v, 1, 1048575);
             b.rowGiven = true;
         },
         [](const BarRequest& r, bool) { return std::to_string(r.startRow); }},
        {"end-row",
         [](PlannedBar& b, const std::string& v) {
             // Noted apart from the start row: `missingFields` insists on `row` but lets a missing
             // `end-row` pass.
             b.request.endRow = wholeNumber(v, 1, 1048575);
             b.endRowGiven = true;
         },
         [](const BarRequest& r, bool) { return std::to_string(r.endRow); }},
        {"style", [](PlannedBar& b, const std::string& v) { b.request.style = choice(v, kStyles); },
         [](const BarRequest& r, bool) { return nameOf(r.style, kStyles); }},
        {"colour", [](PlannedBar& b, const std::string& v) { b.request.lineRgb = panelColour(v); },
         [](const BarRequest& r, bool) { return colourText(r.lineRgb); }},
        {"fill-index",
         [](PlannedBar& b, const std::string& v) { b.request.fillIndex = wholeNumber(v, 1, 56); },
         [](const BarRequest& r, bool) { return std::to_string(r.fillIndex); }},
        {"thickness",
         [](PlannedBar& b, const std::string& v) { b.request.thickness = wholeNumber(v, 1, 5); },
         [](const BarRequest& r, bool) { return std::to_string(r.thickness); }},
        {"start-head",
         [](PlannedBar& b, const std::string& v) { b.request.startHead = wholeNumber(v, 1, 6); },
         [](const BarRequest& r, bool) { return std::to_string(r.startHead); }},
        {"end-head",
         [](PlannedBar& b, const std::string& v) { b.request.endHead = wholeNumber(v, 1, 6); },
         [](const BarRequest& r, bool) { return std::to_string(r.endHead); }},
        {"label", [](PlannedBar& b, const std::string& v) { b.request.label = v; },
         [](const BarRequest& r, bool) { return r.label; }},
        {"side", [](PlannedBar& b, const std::string& v) { b.request.side = choice(v, kSides); },
         [](const BarRequest& r, bool) { return nameOf(r.side, kSides); }},
        {"height",
         [](PlannedBar& b, const std::string& v) { b.request.height = choice(v, kHeights); },
         [](const BarRequest& r, bool) { return nameOf(r.height, kHeights); }},
        // Progress: empty while there is none, so that a bar without it is recorded as
        // before.
        {"progress",
         [](PlannedBar& b, const std::string& v) { b.request.progress = wholeNumber(v, 0, 100); },
         [](const BarRequest& r, bool) {
             // 0 stands for no progress, so a bar set to "0" reads back as empty text and one set
             // to "40" as "40".
             return r.progress ? std::to_string(r.progress) : std::string();
         }},
        {"actual-from",
         [](PlannedBar& b, const std::string& v) { b.request.actualStart = dateField(v); },
         [](const BarRequest& r, bool) { return r.actualStart; }},
        {"actual-to",
         [](PlannedBar& b, const std::string& v) { b.request.actualEnd = dateField(v); },
         [](const BarRequest& r, bool) { return r.actualEnd; }},
        // The actual bar's look: empty while it is the usual one.
        {"actual-colour",
         [](PlannedBar& b, const std::string& v) { b.request.actualRgb = panelColour(v); },
         [](const BarRequest& r, bool) {
             // Choosing the usual colour by hand reads back the same as never choosing one.
             return r.actualRgb == kActualRgb ? std::string() : colourText(r.actualRgb);
         }},
        {"actual-place",
         [](PlannedBar& b, const std::string& v) {
             b.request.actualPlace = choice(v, kActualPlaces);
         },
         [](const BarRequest& r, bool) {
             return r.actualPlace == ActualPlace::Middle ? std::string()
                                                         : nameOf(r.actualPlace, kActualPlaces);
         }},
    };
    return table;
}
}  // namespace

// Swaps the outer bytes, since the text has red first and the panel's number has red lowest:
// "123456" is read as 0x123456 and returned as 0x563412. `colourText` undoes it.
std::uint32_t panelColour(const std::string& v) {
    // Checked before std::stoul, which by itself would take a "0x" prefix or stop quietly at the
    // first character that is no digit. After this test it cannot throw.
    if (v.size() != 6 || v.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::invalid_argument("RRGGBB の 16 進 6 桁です");
    const auto rgb = static_cast<std::uint32_t>(std::stoul(v, nullptr, 16));
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}
std::string colourText(std::uint32_t panel) {
    // Six digits and the terminating null fit in the eight bytes, as each part is masked to one
    // byte; anything above the low 24 bits is dropped. The digits come out in capitals, so
    // "ff8000" set and read back is "FF8000".
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", panel & 0xFF, panel >> 8 & 0xFF,
                  panel >> 16 & 0xFF);
    return text;
}

PlannedBar defaultPlannedBar() {
    PlannedBar b;
    // Emptied so that `missingFields` can tell a column that was never given from one that was.
    b.request.startColumnName = b.request.endColumnName = "";
    b.request.lineRgb = 0x0000FF;  // FF0000, red
    return b;
}

const std::vector<std::string>& fieldNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& f : fields()) out.emplace_back(f.name);
        return out;
    }();
    return names;
}

// `days` has no row in the table, so it is tested by itself; that also keeps it out of what
// `fieldsOf` writes.
bool isFieldName(const std::string& name) {
    if (name == kDaysField) return true;
    const auto& names = fieldNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

namespace {
// The fields by name, for a record's dozens of attributes read thousands of times.
const Field* fieldNamed(std::string_view name) {
    // The keys view the string literals of the table and the values point at its rows. Both last
    // as long as the program, so nothing is copied.
    static const std::unordered_map<std::string_view, const Field*> byName = [] {
        std::unordered_map<std::string_view, const Field*> out;
        for (const auto& f : fields()) out.emplace(f.name, &f);
        return out;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}
}  // namespace

// `days` is handled before the lookup because it sets a member of the PlannedBar and not of the
// request.
bool setKnownField(PlannedBar& bar, std::string_view name, const std::string& value) {
    if (name == kDaysField) {
        // The lower bound of 1 keeps 0 free to mean that no length was given. Like `from` and
        // `to`, a length puts the bar in date mode.
        bar.days = wholeNumber(value, 1, kMostWorkingDays);
        bar.dates = true;
        return true;
    }
    const Field* f = fieldNamed(name);
    if (f) f->set(bar, value);
    return f != nullptr;
}

void setField(PlannedBar& bar, const std::string& name, const std::string& value) {
    if (!setKnownField(bar, name, value))
        throw std::invalid_argument("「" + name + "」という項目はありません");
}

// Returns the first fault found, so the order decides the message. The choice of mode is settled
// first, as the later tests for missing ends depend on it: a bar with `from` and `days` but no
// `row` passes the first five tests and is told that `row` is needed.
std::string missingFields(const PlannedBar& s) {
    if (s.dates && s.columns)
        return "日付 (from, to) と列名 (from-column, to-column) は一緒に使えません";
    if (!s.dates && !s.columns) return "from と to、または from-column と to-column が必要です";
    // `days` raised the date flag when it was set, so together with column names it has already
    // been refused above.
    if (s.days && !s.request.endDate.empty()) return "to と days は一緒に使えません";
    if (s.dates && (s.request.startDate.empty() || (s.request.endDate.empty() && !s.days)))
        return "from と to (または days) の両方が必要です";
    if (s.columns && (s.request.startColumnName.empty() || s.request.endColumnName.empty()))
        return "from-column と to-column の両方が必要です";
    if (!s.rowGiven) return "row が必要です";
    return actualDatesFault(s.request);
}

std::string actualDatesFault(const BarRequest& r) {
    // Only two readable dates can contradict each other; if either cannot be read there is no
    // fault to report. The same day for both is accepted as a bar of one day.
    const auto from = core::tryParseDateText(r.actualStart);
    const auto to = core::tryParseDateText(r.actualEnd);
    if (from && to && *to < *from)
        return "actual-to (" + r.actualEnd + ") が actual-from (" + r.actualStart + ") より前です";
    return {};
}

std::vector<std::pair<std::string, std::string>> fieldsOf(const BarRequest& request,
                                                          bool byColumns) {
    std::vector<std::pair<std::string, std::string>> out;
    // A field that does not apply still gets its pair, with empty text, so the length and order of
    // the result do not depend on the bar or its mode.
    for (const auto& f : fields()) out.emplace_back(f.name, f.get(request, byColumns));
    return out;
}

}  // namespace bars
