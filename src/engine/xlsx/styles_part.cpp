// xl/styles.xml: number formats, fonts, fills, borders and one cell format per engine
// style (cellXfs index = the engine's style number).
#include <algorithm>
#include <map>
#include <tuple>

#include "engine/style.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
constexpr int kFirstCustomNumFmt = 164;
constexpr int kIndexedAutomatic = 64;

int indexedColour(int colorIndex) { return colorIndex + 7; }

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
    int add(const Key& k) {
        auto [it, inserted] = ids_.emplace(k, static_cast<int>(order_.size()));
        if (inserted) order_.push_back(k);
        return it->second;
    }
    const std::vector<Key>& entries() const { return order_; }

private:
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
    if (colour != 0) font.append_child("color").append_attribute("indexed") = indexedColour(colour);
    font.append_child("name").append_attribute("val") = xstring(name).c_str();
    // Mincho faces are Roman, Gothic faces Swiss; Japanese faces carry the SHIFTJIS charset.
    if (name.find("明朝") != std::string::npos)
        font.append_child("family").append_attribute("val") = 1;
    else if (name.find("ゴシック") != std::string::npos)
        font.append_child("family").append_attribute("val") = 2;
    const bool japanese = std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; });
    if (japanese) font.append_child("charset").append_attribute("val") = 128;
}

void writeFill(pugi::xml_node fills, int colorIndex) {
    auto pattern = fills.append_child("fill").append_child("patternFill");
    if (colorIndex == -1) {
        pattern.append_attribute("patternType") = "gray125";
    } else if (colorIndex == 0) {
        pattern.append_attribute("patternType") = "none";
    } else {
        pattern.append_attribute("patternType") = "solid";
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
        if (style == BorderStyle::None) continue;
        edge.append_attribute("style") = std::string(borderStyleName(style)).c_str();
        edge.append_child("color").append_attribute("indexed") = kIndexedAutomatic;
    }
    border.append_child("diagonal");
}

void writeAlignment(pugi::xml_node xf, const CellStyle& s) {
    const auto h = horizontalName(s.horizontal);
    const auto v = verticalName(s.vertical);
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
    fonts.add({0, kDefaultFontSize, 0});

    struct Xf {
        int numFmt, font, fill, border;
    };
    std::vector<Xf> xfs;
    xfs.reserve(book.size());
    for (std::uint32_t i = 0; i < book.size(); ++i) {
        const CellStyle& s = book.at(i);
        BorderKey b;
        for (int e = 0; e < 4; ++e)
            b[static_cast<std::size_t>(e)] =
                static_cast<int>(s.borders[static_cast<std::size_t>(e)].style());
        xfs.push_back({s.numberFormat == 0 ? 0 : kFirstCustomNumFmt + s.numberFormat - 1,
                       fonts.add({s.fontName, s.fontSize, s.fontColor}), fills.add(s.fillColor),
                       borders.add(b)});
    }

    auto doc = newDocument();
    auto root = doc.append_child("styleSheet");
    root.append_attribute("xmlns") = ns::kMain;

    if (book.numberFormatCount() > 1) {
        auto numFmts = root.append_child("numFmts");
        numFmts.append_attribute("count") = static_cast<int>(book.numberFormatCount() - 1);
        for (std::uint16_t id = 1; id < book.numberFormatCount(); ++id) {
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
    auto normal = styleXfs.append_child("xf");
    for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"})
        normal.append_attribute(a) = 0;
    writeAlignment(normal, CellStyle{});

    auto cellXfs = root.append_child("cellXfs");
    cellXfs.append_attribute("count") = static_cast<int>(xfs.size());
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
        if (s.horizontal != plain.horizontal || s.vertical != plain.vertical || s.shrinkToFit)
            xf.append_attribute("applyAlignment") = 1;
        writeAlignment(xf, s);
    }

    auto cellStyles = root.append_child("cellStyles");
    cellStyles.append_attribute("count") = 1;
    auto normalStyle = cellStyles.append_child("cellStyle");
    normalStyle.append_attribute("name") = "標準";
    normalStyle.append_attribute("xfId") = 0;
    normalStyle.append_attribute("builtinId") = 0;

    root.append_child("dxfs").append_attribute("count") = 0;
    root.append_child("tableStyles").append_attribute("count") = 0;
    return serialize(doc);
}

}  // namespace engine::xlsx
