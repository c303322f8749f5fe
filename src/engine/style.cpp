// Border style resolution and style interning.
#include "engine/style.h"

#include <bit>
#include <cstring>

#include "engine/number_format.h"

namespace engine {

// The enum value is the index, so the names must stay in the order of BorderStyle; there is no
// range check.
std::string_view borderStyleName(BorderStyle s) {
    static constexpr std::string_view kNames[] = {"none",
                                                  "thin",
                                                  "medium",
                                                  "dashed",
                                                  "dotted",
                                                  "thick",
                                                  "double",
                                                  "hair",
                                                  "mediumDashed",
                                                  "dashDot",
                                                  "mediumDashDot",
                                                  "dashDotDot",
                                                  "mediumDashDotDot",
                                                  "slantDashDot"};
    return kNames[static_cast<int>(s)];
}

void BorderEdge::setLineStyle(int style) {
    lineStyle = static_cast<std::int16_t>(style);
    // Dropping the line also drops its weight: medium, then none, then continuous gives a thin
    // line, not a medium one.
    if (style == xl::kNone) weight = xl::kThin;
}

void BorderEdge::setWeight(int w) {
    weight = static_cast<std::int16_t>(w);
    // A weight on an edge without a line makes the line visible, as the spreadsheet does.
    if (lineStyle == xl::kNone) lineStyle = xl::kContinuous;
}

BorderStyle BorderEdge::style() const {
    // Dash patterns have only two widths in the file format, so medium and thick both pick the
    // medium variant, and hairline and thin the plain one. Only a continuous line tells all four
    // weights apart.
    const bool heavy = weight == xl::kMedium || weight == xl::kThick;
    switch (lineStyle) {
        case xl::kContinuous:
            if (weight == xl::kHairline) return BorderStyle::Hair;
            if (weight == xl::kMedium) return BorderStyle::Medium;
            if (weight == xl::kThick) return BorderStyle::Thick;
            return BorderStyle::Thin;
        case xl::kDash: return heavy ? BorderStyle::MediumDashed : BorderStyle::Dashed;
        case xl::kDot: return BorderStyle::Dotted;
        case xl::kDouble: return BorderStyle::Double;
        case xl::kDashDot: return heavy ? BorderStyle::MediumDashDot : BorderStyle::DashDot;
        case xl::kDashDotDot:
            return heavy ? BorderStyle::MediumDashDotDot : BorderStyle::DashDotDot;
        case xl::kLineStyle12: return BorderStyle::MediumDashDotDot;
        case xl::kSlantDashDot: return BorderStyle::SlantDashDot;
        // No line, and any line style not listed above, draws nothing.
        default: return BorderStyle::None;
    }
}

std::uint16_t StringPool::intern(const std::string& s) {
    auto it = index_.find(s);
    if (it != index_.end()) return it->second;
    // The id is the string's position in items_. Strings are only ever appended, so an id handed
    // out keeps its meaning.
    const auto id = static_cast<std::uint16_t>(items_.size());
    items_.push_back(s);
    index_.emplace(s, id);
    return id;
}

StyleBook::StyleBook()
    : fontNames_(std::string(kDefaultFontName)), numberFormats_("General"), isDate_{false} {
    // Style 0 must exist before any cell refers to it. Both pools likewise start with their
    // default entry, which is what the zeros in a fresh CellStyle point to, and isDate_ starts
    // with the flag for General.
    intern(CellStyle{});
}

std::uint32_t StyleBook::intern(const CellStyle& s) {
    // Equality includes origin, so two styles that look the same but were read from different file
    // formats keep separate numbers.
    auto it = index_.find(s);
    if (it != index_.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(styles_.size());
    styles_.push_back(s);
    index_.emplace(s, id);
    return id;
}

void StyleBook::replaceDefault(const CellStyle& s) {
    // The old default is erased while styles_[0] still holds it, since that value is the key.
    // Cells that carry style 0 then show the new default without being touched.
    index_.erase(styles_[0]);
    styles_[0] = s;
    index_.emplace(s, 0);
}

std::uint16_t StyleBook::numberFormatId(const std::string& code) {
    // "G/標準" is the Japanese name of General.
    if (code.empty() || code == "G/標準" || code == "General") return 0;
    // A grown pool means the code is new. Its date flag is then appended at the same position,
    // which keeps isDate_ parallel to the pool; isDateFormat indexes it without a check.
    const auto before = numberFormats_.size();
    const auto id = numberFormats_.intern(code);
    if (numberFormats_.size() != before) isDate_.push_back(isDateFormatCode(code));
    return id;
}

std::size_t StyleBook::Hash::operator()(const CellStyle& s) const {
    std::size_t h = 1469598103934665603ull;
    // Each step depends on the result so far, so the same values in other fields generally hash
    // differently. Mix in only fields that operator== compares, or equal styles could land in
    // different buckets and be interned twice.
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(s.fontName);
    mix(s.numberFormat);
    mix(std::bit_cast<std::uint64_t>(s.fontSize));
    // The cast to 16 bits keeps a negative fill from spreading its sign over the font colour's
    // bits. Font colour 3 with fill 6 packs to 3 * 65536 + 6 = 196614.
    mix(static_cast<std::uint64_t>(s.fontColor) << 16 | static_cast<std::uint16_t>(s.fillColor));
    mix(static_cast<std::uint64_t>(s.horizontal) << 16 |
        static_cast<std::uint64_t>(s.vertical) << 8 | s.shrinkToFit);
    for (const auto& b : s.borders)
        mix(static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.lineStyle)) << 16 |
            static_cast<std::uint16_t>(b.weight));
    mix(s.origin);
    return h;
}

}  // namespace engine
