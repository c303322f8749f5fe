// xl/styles.xml: number formats, fonts, fills, borders and one cell format per engine
// style (cellXfs index = the engine's style number); read, and written back with new formats
// after those read.
#include <algorithm>
#include <map>
#include <tuple>

#include "core/palette.h"
#include "engine/number_format.h"
#include "engine/style.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/readers.h"

namespace engine::xlsx {

namespace {
// Converts between the engine's numbered styles and the styles part of a workbook, in three ways.
// One stylesPart builds a whole part from the style book: it first collects the distinct fonts,
// fills and borders, then writes the lists and a cell format per style that refers to them by
// index. readStyles goes the other way, filling the book from a parsed part and noting in a
// style's origin which format it came from. The other stylesPart copies the parsed part and
// appends formats for the styles added since, and appendXf uses the origin so that content the
// model does not hold is carried over. Cell formats are found by position, so the order of styles
// in the book and of cellXfs must agree throughout.
constexpr int kFirstCustomNumFmt = 164;
// A system colour, not a palette entry: border lines and the background of solid fills use it.
constexpr int kIndexedAutomatic = 64;

// The file's indexed colours 8 to 63 are the palette's 1 to 56, so palette 3 is written as 10;
// paletteIndex undoes this. Callers deal with 0 (no colour) first, because here it would come out
// as 7, which is a real colour in the file.
int indexedColour(int colorIndex) { return colorIndex + 7; }

// General gives an empty name, which the writers take as "leave the attribute out". horizontalFrom
// searches these same names, so a value added here must also join its list to be read back.
std::string_view horizontalName(HAlign h) {
    switch (h) {
        case HAlign::Left: return "left";
        case HAlign::Center: return "center";
        case HAlign::Right: return "right";
        case HAlign::Fill: return "fill";
        case HAlign::Justify: return "justify";
        case HAlign::CenterAcross: return "centerContinuous";
        case HAlign::Distributed: return "distributed";
        case HAlign::General: break;
    }
    return {};
}

// Bottom has no name because a missing vertical attribute already means bottom; verticalFrom turns
// the absence back into Bottom.
std::string_view verticalName(VAlign v) {
    switch (v) {
        case VAlign::Top: return "top";
        case VAlign::Center: return "center";
        case VAlign::Justify: return "justify";
        case VAlign::Distributed: return "distributed";
        case VAlign::Bottom: break;
    }
    return {};
}

// Distinct entries of one kind, numbered in order of first use.
template <class Key>
class Table {
public:
    // The candidate number is the size of the list before the insertion, and emplace ignores it
    // when the key is already there. Adding 0, -1, 0 therefore returns 0, 1, 0 and leaves two
    // entries.
    int add(const Key& k) {
        auto [it, inserted] = ids_.emplace(k, static_cast<int>(order_.size()));
        if (inserted) order_.push_back(k);
        return it->second;
    }
    const std::vector<Key>& entries() const { return order_; }

private:
    // Maps a key to its position in order_; the two grow together, and entries are not removed, so
    // a number once handed out stays valid.
    std::map<Key, int> ids_;
    std::vector<Key> order_;
};

using FontKey = std::tuple<std::uint16_t, double, int>;  // name, size, colour
using BorderKey = std::array<int, 4>;                    // BorderStyle of each edge

void writeFont(pugi::xml_node fonts, const StyleBook& book, const FontKey& f) {
    const auto& [nameId, size, colour] = f;
    const std::string& name = book.fontNames().at(nameId);
    auto font = fonts.append_child("font");
    font.append_child("sz").append_attribute("val") = number(size).c_str();
    // Colour 0 is automatic and is expressed by having no color element.
    if (colour != 0) font.append_child("color").append_attribute("indexed") = indexedColour(colour);
    font.append_child("name").append_attribute("val") = xstring(name).c_str();
    // Mincho faces are Roman, Gothic faces Swiss; Japanese faces carry the SHIFTJIS charset.
    if (name.find("明朝") != std::string::npos)
        font.append_child("family").append_attribute("val") = 1;
    else if (name.find("ゴシック") != std::string::npos)
        font.append_child("family").append_attribute("val") = 2;
    // Looks at the bytes of the UTF-8 name: one with the top bit set belongs to a character
    // outside ASCII.
    const bool japanese = std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; });
    if (japanese) font.append_child("charset").append_attribute("val") = 128;
}

void writeFill(pugi::xml_node fills, int colorIndex) {
    auto pattern = fills.append_child("fill").append_child("patternFill");
    // -1 is no palette colour but this writer's own key for the gray125 pattern, which stylesPart
    // puts second in its table.
    if (colorIndex == -1) {
        pattern.append_attribute("patternType") = "gray125";
    } else if (colorIndex == 0) {
        pattern.append_attribute("patternType") = "none";
    } else {
        pattern.append_attribute("patternType") = "solid";
        // A solid pattern is painted in its foreground colour, so the cell's colour goes in
        // fgColor and the background stays automatic.
        pattern.append_child("fgColor").append_attribute("indexed") = indexedColour(colorIndex);
        pattern.append_child("bgColor").append_attribute("indexed") = kIndexedAutomatic;
    }
}

void writeBorder(pugi::xml_node borders, const BorderKey& b) {
    auto border = borders.append_child("border");
    static constexpr const char* kEdges[] = {"left", "right", "top", "bottom"};
    for (int e = 0; e < 4; ++e) {
        auto edge = border.append_child(kEdges[e]);
        const auto style = static_cast<BorderStyle>(b[static_cast<std::size_t>(e)]);
        // An edge without a line still leaves its empty element behind, so the four edges are
        // always present and in order.
        if (style == BorderStyle::None) continue;
        edge.append_attribute("style") = std::string(borderStyleName(style)).c_str();
        edge.append_child("color").append_attribute("indexed") = kIndexedAutomatic;
    }
    border.append_child("diagonal");
}

void writeAlignment(pugi::xml_node xf, const CellStyle& s) {
    const auto h = horizontalName(s.horizontal);
    const auto v = verticalName(s.vertical);
    // With nothing to state, no alignment element is written at all.
    if (h.empty() && v.empty() && !s.shrinkToFit) return;
    auto a = xf.append_child("alignment");
    if (!h.empty()) a.append_attribute("horizontal") = std::string(h).c_str();
    if (!v.empty()) a.append_attribute("vertical") = std::string(v).c_str();
    if (s.shrinkToFit) a.append_attribute("shrinkToFit") = 1;
}
}  // namespace

std::string stylesPart(const StyleBook& book) {
    Table<FontKey> fonts;
    Table<int> fills;
    Table<BorderKey> borders;
    fills.add(0);  // the two fills every package starts with
    fills.add(-1);
    borders.add({0, 0, 0, 0});
    // These first entries claim id 0 in their tables before any style is seen. The base format
    // below refers to 0 in every list, and the apply flags are written just for ids other than 0,
    // so adding a style's entries earlier would shift both.
    fonts.add({0, kDefaultFontSize, 0});

    struct Xf {
        int numFmt, font, fill, border;
    };
    std::vector<Xf> xfs;
    xfs.reserve(book.size());
    // All styles are collected before anything is written, since each list states its count up
    // front and the formats need the final ids.
    for (std::uint32_t i = 0; i < book.size(); ++i) {
        const CellStyle& s = book.at(i);
        BorderKey b;
        for (int e = 0; e < 4; ++e)
            b[static_cast<std::size_t>(e)] =
                static_cast<int>(s.borders[static_cast<std::size_t>(e)].style());
        // Engine format 0 is the file's built-in 0; the others are numbered from 164, so format 1
        // becomes 164 and format 3 becomes 166. The numFmts loop below uses the same sum, and the
        // two must stay in step.
        xfs.push_back({s.numberFormat == 0 ? 0 : kFirstCustomNumFmt + s.numberFormat - 1,
                       fonts.add({s.fontName, s.fontSize, s.fontColor}), fills.add(s.fillColor),
                       borders.add(b)});
    }

    auto doc = newDocument();
    auto root = doc.append_child("styleSheet");
    root.append_attribute("xmlns") = ns::kMain;

    // Format 0 needs no entry, hence the count less one and the loop from 1; a book with no other
    // format gets no numFmts element.
    if (book.numberFormatCount() > 1) {
        auto numFmts = root.append_child("numFmts");
        numFmts.append_attribute("count") = static_cast<int>(book.numberFormatCount() - 1);
        for (std::size_t n = 1; n < book.numberFormatCount(); ++n) {
            const auto id = static_cast<std::uint16_t>(n);
            auto f = numFmts.append_child("numFmt");
            f.append_attribute("numFmtId") = kFirstCustomNumFmt + id - 1;
            f.append_attribute("formatCode") = xstring(book.numberFormat(id)).c_str();
        }
    }

    auto fontsNode = root.append_child("fonts");
    fontsNode.append_attribute("count") = static_cast<int>(fonts.entries().size());
    for (const auto& f : fonts.entries()) writeFont(fontsNode, book, f);

    auto fillsNode = root.append_child("fills");
    fillsNode.append_attribute("count") = static_cast<int>(fills.entries().size());
    for (int f : fills.entries()) writeFill(fillsNode, f);

    auto bordersNode = root.append_child("borders");
    bordersNode.append_attribute("count") = static_cast<int>(borders.entries().size());
    for (const auto& b : borders.entries()) writeBorder(bordersNode, b);

    auto styleXfs = root.append_child("cellStyleXfs");
    styleXfs.append_attribute("count") = 1;
    // The single base format, which the xfId 0 of the cell formats and of the named style below
    // points to.
    auto normal = styleXfs.append_child("xf");
    for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"})
        normal.append_attribute(a) = 0;
    // Carries the alignment of a default CellStyle, the same one the cell formats are compared
    // with below.
    writeAlignment(normal, CellStyle{});

    auto cellXfs = root.append_child("cellXfs");
    cellXfs.append_attribute("count") = static_cast<int>(xfs.size());
    // Position in this list is the style number that cells refer to, so the entries go out in book
    // order and equal styles are not merged.
    for (std::uint32_t i = 0; i < xfs.size(); ++i) {
        const Xf& x = xfs[i];
        auto xf = cellXfs.append_child("xf");
        xf.append_attribute("numFmtId") = x.numFmt;
        xf.append_attribute("fontId") = x.font;
        xf.append_attribute("fillId") = x.fill;
        xf.append_attribute("borderId") = x.border;
        xf.append_attribute("xfId") = 0;
        if (x.numFmt) xf.append_attribute("applyNumberFormat") = 1;
        if (x.font) xf.append_attribute("applyFont") = 1;
        if (x.fill) xf.append_attribute("applyFill") = 1;
        if (x.border) xf.append_attribute("applyBorder") = 1;
        const CellStyle& s = book.at(i);
        const CellStyle plain;
        // The flag marks a departure from the default style, while writeAlignment states whatever
        // differs from the file format's own defaults. The two tests are separate, so an alignment
        // element can appear without the flag.
        if (s.horizontal != plain.horizontal || s.vertical != plain.vertical || s.shrinkToFit)
            xf.append_attribute("applyAlignment") = 1;
        writeAlignment(xf, s);
    }

    auto cellStyles = root.append_child("cellStyles");
    cellStyles.append_attribute("count") = 1;
    auto normalStyle = cellStyles.append_child("cellStyle");
    // The built-in Normal style under its Japanese name; builtinId 0 is what identifies it.
    normalStyle.append_attribute("name") = "標準";
    normalStyle.append_attribute("xfId") = 0;
    normalStyle.append_attribute("builtinId") = 0;

    root.append_child("dxfs").append_attribute("count") = 0;
    root.append_child("tableStyles").append_attribute("count") = 0;
    return serialize(doc);
}

}  // namespace engine::xlsx

// ---- reading, and writing back what was read ----

namespace engine::xlsx {

namespace {
// Inverse of horizontalName by trying its values in turn. A missing attribute arrives as empty
// text, matches none of them and gives General, as does an unknown name.
HAlign horizontalFrom(std::string_view name) {
    for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right, HAlign::Fill, HAlign::Justify,
                     HAlign::CenterAcross, HAlign::Distributed})
        if (horizontalName(h) == name) return h;
    return HAlign::General;
}

VAlign verticalFrom(std::string_view name) {
    for (VAlign v : {VAlign::Top, VAlign::Center, VAlign::Justify, VAlign::Distributed})
        if (verticalName(v) == name) return v;
    return VAlign::Bottom;  // the file format's default
}

// The line style and weight that automation reads back for a stored border style.
BorderEdge edgeFrom(std::string_view name) {
    struct Row {
        BorderStyle style;
        int lineStyle, weight;
    };
    // Several styles share a line style and differ by weight alone: Hair, Thin, Medium and Thick
    // are all kContinuous. MediumDashed, for example, reads as kDash with kMedium.
    static constexpr Row kRows[] = {
        {BorderStyle::Thin, xl::kContinuous, xl::kThin},
        {BorderStyle::Medium, xl::kContinuous, xl::kMedium},
        {BorderStyle::Dashed, xl::kDash, xl::kThin},
        {BorderStyle::Dotted, xl::kDot, xl::kThin},
        {BorderStyle::Thick, xl::kContinuous, xl::kThick},
        {BorderStyle::Double, xl::kDouble, xl::kThick},
        {BorderStyle::Hair, xl::kContinuous, xl::kHairline},
        {BorderStyle::MediumDashed, xl::kDash, xl::kMedium},
        {BorderStyle::DashDot, xl::kDashDot, xl::kThin},
        {BorderStyle::MediumDashDot, xl::kDashDot, xl::kMedium},
        {BorderStyle::DashDotDot, xl::kDashDotDot, xl::kThin},
        {BorderStyle::MediumDashDotDot, xl::kDashDotDot, xl::kMedium},
        {BorderStyle::SlantDashDot, xl::kSlantDashDot, xl::kMedium},
    };
    // A name not in the table, including the empty text of an edge without a style, returns the
    // edge as constructed.
    BorderEdge e;
    for (const auto& r : kRows)
        if (borderStyleName(r.style) == name) {
            e.lineStyle = static_cast<std::int16_t>(r.lineStyle);
            e.weight = static_cast<std::int16_t>(r.weight);
        }
    return e;
}

// A palette colour (1..56) from <color indexed="n">, or from an RGB colour that is one of
// the palette's (as other programs save a palette colour; the first index of a colour the
// palette holds twice); 0 for any other colour.
std::int16_t paletteIndex(pugi::xml_node color) {
    // The default of -1 keeps a missing attribute out of the range test. Index 10 gives palette
    // colour 3.
    const int indexed = color.attribute("indexed").as_int(-1);
    if (indexed >= 8 && indexed <= 63) return static_cast<std::int16_t>(indexed - 7);
    const std::string_view argb = color.attribute("rgb").value();
    // Accepts just eight digits with full opacity; the first two are the alpha and are cut off
    // before parsing, so FFFF0000 is looked up as 0xFF0000.
    if (argb.size() != 8 || !(argb.starts_with("FF") || argb.starts_with("ff"))) return 0;
    const auto rgb =
        static_cast<std::uint32_t>(std::strtoul(std::string(argb.substr(2)).c_str(), nullptr, 16));
    for (int i = 1; i <= core::kPaletteSize; ++i)
        if (core::paletteRgb(i) == rgb) return static_cast<std::int16_t>(i);
    // Theme colours and those outside the palette end here as 0. lookOf resolves the same element
    // to RGB, so the colour can still be shown.
    return 0;
}

// Gives access by index, which the file's ids need. The nodes are handles into the document and
// must not outlive it; children added later are not in the list.
std::vector<pugi::xml_node> childrenOf(pugi::xml_node parent, const char* name) {
    std::vector<pugi::xml_node> out;
    for (auto n : parent.children(name)) out.push_back(n);
    return out;
}

// A missing id counts as 0. An id past the end gives a null node, which callers test before use or
// query harmlessly, as pugixml returns empty results for it.
pugi::xml_node pick(const std::vector<pugi::xml_node>& list, pugi::xml_node xf, const char* id) {
    const auto i = xf.attribute(id).as_ullong(0);
    return i < list.size() ? list[i] : pugi::xml_node();
}

constexpr const char* kEdgeNames[] = {"left", "right", "top", "bottom"};

// Number formats are keyed by their stated id, while fonts, fills and borders are found by
// position. The nodes point into the document the tables were taken from.
struct ReadTables {
    std::map<int, std::string> numFmts;
    std::vector<pugi::xml_node> fonts, fills, borders;
};

ReadTables tablesOf(pugi::xml_node root) {
    ReadTables t;
    // If an id is defined twice, the later code replaces the earlier.
    for (auto f : root.child("numFmts").children("numFmt"))
        t.numFmts[f.attribute("numFmtId").as_int(-1)] =
            unxstring(f.attribute("formatCode").value());
    t.fonts = childrenOf(root.child("fonts"), "font");
    t.fills = childrenOf(root.child("fills"), "fill");
    t.borders = childrenOf(root.child("borders"), "border");
    return t;
}

CellStyle styleOf(pugi::xml_node xf, const ReadTables& t, StyleBook& book,
                  const std::string& partName) {
    CellStyle s;
    const int fmt = xf.attribute("numFmtId").as_int(0);
    auto code = t.numFmts.find(fmt);
    // The file's id is not kept: its code is looked up, first among the part's own formats and
    // then among the built-in ones, and the book assigns its own number to that code.
    s.numberFormat = book.numberFormatId(
        code != t.numFmts.end() ? code->second : std::string(builtinNumberFormat(fmt)));
    // When the id leads to no font, the style keeps the font fields it was constructed with; the
    // fill and border below work the same way.
    if (auto font = pick(t.fonts, xf, "fontId")) {
        if (auto name = font.child("name").attribute("val"))
            s.fontName = book.fontNames().intern(unxstring(name.value()));
        s.fontSize = numberAttribute(font.child("sz"), "val", kDefaultFontSize, partName);
        s.fontColor = paletteIndex(font.child("color"));
    }
    if (auto fill = pick(t.fills, xf, "fillId").child("patternFill");
        std::string_view(fill.attribute("patternType").value()) == "solid")
        s.fillColor = paletteIndex(fill.child("fgColor"));
    if (auto border = pick(t.borders, xf, "borderId"))
        for (int e = 0; e < 4; ++e)
            s.borders[static_cast<std::size_t>(e)] =
                edgeFrom(border.child(kEdgeNames[e]).attribute("style").value());
    const auto align = xf.child("alignment");
    // Without an alignment element the attributes read as empty, giving General and Bottom, not
    // whatever CellStyle starts with.
    s.horizontal = horizontalFrom(align.attribute("horizontal").value());
    s.vertical = verticalFrom(align.attribute("vertical").value());
    s.shrinkToFit = boolAttribute(align, "shrinkToFit", false);
    return s;
}

}  // namespace

// Three outcomes: no element is "not stated", an element without a value, such as a bare b, is on,
// and "0", "false" or "none" is off. An underline kind such as "single" therefore counts as on.
std::optional<bool> fontFlag(pugi::xml_node font, const char* name) {
    const auto n = font.child(name);
    if (!n) return std::nullopt;
    const std::string_view v = n.attribute("val").value();
    return v != "0" && v != "false" && v != "none";
}

ColourTables coloursOf(const StyleBook& book) {
    return {book.themeColours(), book.indexedColours()};
}

namespace {
// What the format shows beyond the model's fields.
FormatLook lookOf(pugi::xml_node xf, const ReadTables& t, const ColourTables& colours,
                  const CellStyle& asRead) {
    FormatLook look;
    look.asRead = asRead;
    if (auto font = pick(t.fonts, xf, "fontId")) {
        // Takes the full colour, theme and tint included, where styleOf reduces the same element
        // to a palette number or 0.
        look.fontRgb = colourOf(font.child("color"), colours);
        look.bold = fontFlag(font, "b").value_or(false);
        look.italic = fontFlag(font, "i").value_or(false);
        look.underline = fontFlag(font, "u").value_or(false);
        look.strike = fontFlag(font, "strike").value_or(false);
    }
    if (auto fill = pick(t.fills, xf, "fillId").child("patternFill");
        std::string_view(fill.attribute("patternType").value()) == "solid")
        look.fillRgb = colourOf(fill.child("fgColor"), colours);
    const auto align = xf.child("alignment");
    look.wrap = boolAttribute(align, "wrapText", false);
    const long long rotation = align.attribute("textRotation").as_llong(0);
    // Values outside the accepted ones fall back to no rotation rather than being clamped: 200
    // becomes 0, while 180 and 255 stay.
    look.rotation =
        (rotation >= 0 && rotation <= 180) || rotation == 255 ? static_cast<int>(rotation) : 0;
    // Clamped while still 64 bits wide, so a huge number cannot wrap when narrowed: 300 gives 250
    // and -2 gives 0.
    look.indent =
        static_cast<int>(std::clamp<long long>(align.attribute("indent").as_llong(0), 0, 250));
    return look;
}

// The pools number names and formats in 16 bits.
void checkPools(const StyleBook& book, const std::string& partName) {
    // Called after every format read. One format adds at most one name and one code, so the limit
    // is noticed before a 16-bit number could wrap.
    if (book.fontNames().size() >= 0xFFFF || book.numberFormatCount() >= 0xFFFF)
        throw Malformed("「" + partName +
                        "」の書式が多すぎます (too many fonts or number formats)");
}
}  // namespace

void readStyles(const pugi::xml_document& doc, const std::string& partName, StyleBook& book) {
    const auto root = doc.document_element();
    const ReadTables tables = tablesOf(root);
    // The part's own indexed colours must be loaded before any look is computed, because colourOf
    // prefers them to the built-in palette.
    ColourTables colours{book.themeColours(), {}};
    // The mask drops the alpha digits: 00FF8000 becomes 0xFF8000.
    for (auto c : root.child("colors").child("indexedColors").children("rgbColor"))
        colours.indexed.push_back(static_cast<std::uint32_t>(
            std::strtoul(c.attribute("rgb").value(), nullptr, 16) & 0xFFFFFF));
    book.setIndexedColours(colours.indexed);
    for (auto dxf : root.child("dxfs").children("dxf")) {
        DifferentialLook d;
        const auto font = dxf.child("font");
        d.fontRgb = colourOf(font.child("color"), colours);
        // The flags stay optional here, unlike in lookOf, so a differential format that does not
        // mention bold can be told from one that turns it off.
        d.bold = fontFlag(font, "b");
        d.italic = fontFlag(font, "i");
        d.underline = fontFlag(font, "u");
        d.strike = fontFlag(font, "strike");
        // A dxf's solid fill names its colour as the background (or the foreground).
        const auto pattern = dxf.child("fill").child("patternFill");
        d.fillRgb = colourOf(pattern.child("bgColor"), colours);
        if (!d.fillRgb) d.fillRgb = colourOf(pattern.child("fgColor"), colours);
        // Added even when it states nothing, so that the differentials keep the order and
        // positions of the file's list.
        book.addDifferential(d);
    }
    std::uint32_t i = 0;
    for (auto xf : root.child("cellXfs").children("xf")) {
        CellStyle s = styleOf(xf, tables, book, partName);
        checkPools(book, partName);
        book.addLook(lookOf(xf, tables, colours, s));
        // Counted from 1, so that 0 can mean "not from the file". appendXf takes origin - 1 both
        // as a position in cellXfs and as a style number in the book. It is set after lookOf has
        // been given the style.
        s.origin = i + 1;
        // The book already holds a default style as number 0, so the first format takes its place
        // instead of being added after it.
        if (i == 0)
            book.replaceDefault(s);
        else
            book.intern(s);
        ++i;
    }
}

namespace {
// Appends `node` to the list `parent` and returns its index; the list's count follows.
unsigned appendEntry(pugi::xml_node parent, pugi::xml_node node) {
    // The index comes from the elements present, not from the count attribute, which may be absent
    // or wrong in a file. With five entries the new one is 5 and the count becomes 6.
    const auto n = static_cast<unsigned>(childrenOf(parent, node.name()).size());
    parent.append_copy(node);
    if (auto count = parent.attribute("count")) count = n + 1;
    return n;
}

// The schema fixes the order of the sections, so a missing list is created in front of the one
// that should follow it, or at the end if that is missing too.
pugi::xml_node listOf(pugi::xml_node root, const char* name, const char* before) {
    if (auto list = root.child(name)) return list;
    auto next = root.child(before);
    return next ? root.insert_child_before(name, next) : root.append_child(name);
}

int numFmtIdFor(pugi::xml_node root, const std::string& code) {
    if (code == "General") return 0;
    // A code that matches a built-in format uses that id and needs no entry of its own.
    for (int id = 0; id < 50; ++id)
        if (builtinNumberFormat(id) == code) return id;
    // One above the highest id in use, but at least 164: with 164 and 170 present the next is 171.
    // The live document is searched, so a code added for an earlier style is found and reused.
    int next = kFirstCustomNumFmt;
    for (auto f : root.child("numFmts").children("numFmt")) {
        if (unxstring(f.attribute("formatCode").value()) == code)
            return f.attribute("numFmtId").as_int();
        next = std::max(next, f.attribute("numFmtId").as_int() + 1);
    }
    auto list = root.child("numFmts");
    if (!list) {
        // numFmts comes first in the style sheet, hence the prepend.
        list = root.prepend_child("numFmts");
        list.append_attribute("count") = 0;
    }
    pugi::xml_document scratch;
    auto f = scratch.append_child("numFmt");
    f.append_attribute("numFmtId") = next;
    f.append_attribute("formatCode") = xstring(code).c_str();
    appendEntry(list, f);
    return next;
}

void setChildValue(pugi::xml_node parent, const char* name, const char* value,
                   const char* before = nullptr) {
    auto child = parent.child(name);
    if (!child) {
        auto next = before ? parent.child(before) : pugi::xml_node();
        child = next ? parent.insert_child_before(name, next) : parent.append_child(name);
    }
    // Removes every attribute, not just val, so nothing of the former value remains; `before`
    // matters only when the child has to be created.
    child.remove_attributes();
    child.append_attribute("val") = value;
}

// A cell format for `s`: the format it was read from, with what changed replaced.
void appendXf(pugi::xml_node root, const ReadTables& tables, const StyleBook& book,
              const CellStyle& s) {
    pugi::xml_node cellXfs = listOf(root, "cellXfs", "cellStyles");
    // Listed afresh for each style, since the previous call added an entry. Origins still fit
    // because new formats go at the end.
    std::vector<pugi::xml_node> xfs = childrenOf(cellXfs, "xf");
    const bool hasOrigin = s.origin >= 1 && s.origin <= xfs.size();
    // The style as it was read. The comparisons below use it to leave untouched whatever did not
    // change; with no origin they are made against a default style.
    const CellStyle was = hasOrigin ? book.at(s.origin - 1) : CellStyle{};
    pugi::xml_document scratch;
    // Working on a copy keeps attributes and children that CellStyle has no field for.
    pugi::xml_node xf =
        hasOrigin ? scratch.append_copy(xfs[s.origin - 1]) : scratch.append_child("xf");
    if (!hasOrigin)
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
            xf.append_attribute(a) = 0;
    const auto set = [&](const char* name, unsigned v) {
        (xf.attribute(name) ? xf.attribute(name) : xf.append_attribute(name)) = v;
    };

    if (s.numberFormat != was.numberFormat || !hasOrigin) {
        set("numFmtId",
            static_cast<unsigned>(numFmtIdFor(root, book.numberFormat(s.numberFormat))));
        set("applyNumberFormat", 1);
    }
    if (s.fontName != was.fontName || s.fontSize != was.fontSize || s.fontColor != was.fontColor) {
        pugi::xml_document f;
        // xf still has the original fontId at this point, so this finds the font that was read.
        // Copying it keeps bold, underline and the like; calling set first would look up the wrong
        // entry.
        auto font = hasOrigin && pick(tables.fonts, xf, "fontId")
                        ? f.append_copy(pick(tables.fonts, xf, "fontId"))
                        : f.append_child("font");
        setChildValue(font, "sz", number(s.fontSize).c_str(), "color");
        // The colour element is left alone when just the name or size changed. A theme colour
        // reads as 0 in the model, and rewriting it would turn it into automatic.
        if (s.fontColor != was.fontColor || !hasOrigin) {
            // sz was ensured just above, so there is always a place to insert after.
            auto color = font.child("color") ? font.child("color")
                                             : font.insert_child_after("color", font.child("sz"));
            color.remove_attributes();
            if (s.fontColor == 0)
                color.append_attribute("auto") = 1;
            else
                color.append_attribute("indexed") = indexedColour(s.fontColor);
        }
        setChildValue(font, "name", xstring(book.fontNames().at(s.fontName)).c_str(), "family");
        set("fontId", appendEntry(listOf(root, "fonts", "fills"), font));
        set("applyFont", 1);
    }
    // The fill is replaced whole, not merged. A fill the model reads as 0, such as a pattern or
    // theme colour, survives as long as fillColor is unchanged.
    if (s.fillColor != was.fillColor) {
        pugi::xml_document f;
        // writeFill appends to a parent, so a temporary list holds the new fill until appendEntry
        // copies it.
        auto fills = f.append_child("fills");
        writeFill(fills, s.fillColor);
        set("fillId", appendEntry(listOf(root, "fills", "borders"), fills.first_child()));
        set("applyFill", 1);
    }
    if (s.borders != was.borders) {
        pugi::xml_document b;
        auto border = hasOrigin && pick(tables.borders, xf, "borderId")
                          ? b.append_copy(pick(tables.borders, xf, "borderId"))
                          : b.append_child("border");
        for (int e = 0; e < 4; ++e) {
            const auto& edge = s.borders[static_cast<std::size_t>(e)];
            // An unchanged edge keeps its original element, including a line colour that the model
            // does not hold.
            if (edge == was.borders[static_cast<std::size_t>(e)] && hasOrigin) continue;
            auto node = border.child(kEdgeNames[e]);
            if (!node) node = border.append_child(kEdgeNames[e]);
            // Clears the old style and colour first; an edge changed to None then stays as an
            // empty element.
            node.remove_attributes();
            while (node.first_child()) node.remove_child(node.first_child());
            if (edge.style() == BorderStyle::None) continue;
            node.append_attribute("style") = std::string(borderStyleName(edge.style())).c_str();
            node.append_child("color").append_attribute("indexed") = kIndexedAutomatic;
        }
        // The edges stay in the schema's order: left, right, top, bottom, diagonal...
        for (const char* name : kEdgeNames)
            if (auto node = border.child(name)) border.append_move(node);
        // Moving each element to the end in turn sorts them: right, left becomes left, right, and
        // these three then land behind the edges.
        for (const char* name : {"diagonal", "vertical", "horizontal"})
            if (auto node = border.child(name)) border.append_move(node);
        set("borderId", appendEntry(listOf(root, "borders", "cellStyleXfs"), border));
        set("applyBorder", 1);
    }
    if (s.horizontal != was.horizontal || s.vertical != was.vertical ||
        s.shrinkToFit != was.shrinkToFit || !hasOrigin) {
        // alignment precedes the other children of a format, so a new one is put in front.
        auto align = xf.child("alignment") ? xf.child("alignment") : xf.prepend_child("alignment");
        // Just the three modelled attributes are rewritten; wrapping, rotation and indent stay as
        // read.
        for (const char* a : {"horizontal", "vertical", "shrinkToFit"}) align.remove_attribute(a);
        if (const auto h = horizontalName(s.horizontal); !h.empty())
            align.append_attribute("horizontal") = std::string(h).c_str();
        if (const auto v = verticalName(s.vertical); !v.empty())
            align.append_attribute("vertical") = std::string(v).c_str();
        if (s.shrinkToFit) align.append_attribute("shrinkToFit") = 1;
        set("applyAlignment", 1);
    }
    // The entry's position becomes its style number, so exactly one format is appended per call,
    // even if an equal one exists.
    appendEntry(cellXfs, xf);
}
}  // namespace

std::string stylesPart(const pugi::xml_document& asRead, std::size_t countAsRead,
                       const StyleBook& book) {
    pugi::xml_document doc;
    // A deep copy: the document that was read stays unchanged and can serve for another save.
    doc.reset(asRead);
    auto root = doc.document_element();
    // Taken from the copy before anything is appended. The ids of the formats read keep their
    // meaning, because later entries go behind these.
    const ReadTables tables = tablesOf(root);
    // Ascending order makes position and style number meet: with 10 formats read, styles 10 and 11
    // become formats 10 and 11. This needs countAsRead to equal the number of formats in the part;
    // with no new styles nothing is appended.
    for (std::size_t i = countAsRead; i < book.size(); ++i)
        appendXf(root, tables, book, book.at(static_cast<std::uint32_t>(i)));
    return serialize(doc);
}

}  // namespace engine::xlsx
