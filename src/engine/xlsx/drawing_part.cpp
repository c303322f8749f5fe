// xl/drawings/drawingN.xml: line shapes as connectors anchored to the cells under their
// bounding box, so that each reader puts them on the same cell corners.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/geometry.h"
#include "engine/worksheet.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
struct Marker {
    int index = 0;            // 0-based column or row
    std::int64_t offset = 0;  // EMU into it
};

std::int64_t toEmu(double points) {
    return static_cast<std::int64_t>(std::llround(points * geometry::kEmuPerPoint));
}

template <class SizeOf>
Marker locate(std::int64_t emu, int limit, SizeOf sizeOf) {
    std::int64_t start = 0;
    for (int i = 1; i < limit; ++i) {
        const std::int64_t size = sizeOf(i);
        if (emu < start + size) return {i - 1, emu - start};
        start += size;
    }
    return {limit - 1, emu - start};
}

const char* arrowheadType(int style) {
    static constexpr const char* kTypes[] = {"none",    "triangle", "arrow",
                                             "stealth", "diamond",  "oval"};
    return kTypes[std::clamp(style, 1, 6) - 1];
}

void writeMarker(pugi::xml_node anchor, const char* name, const Marker& col, const Marker& row) {
    auto m = anchor.append_child(name);
    m.append_child("xdr:col").text() = col.index;
    m.append_child("xdr:colOff").text() = static_cast<long long>(col.offset);
    m.append_child("xdr:row").text() = row.index;
    m.append_child("xdr:rowOff").text() = static_cast<long long>(row.offset);
}

void writeLineProperties(pugi::xml_node spPr, const LineShape& s) {
    auto ln = spPr.append_child("a:ln");
    ln.append_attribute("w") = static_cast<long long>(toEmu(s.weight));
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "%06X", s.rgb & 0xFFFFFFu);
    ln.append_child("a:solidFill").append_child("a:srgbClr").append_attribute("val") = rgb;
    // Begin is the path's start (headEnd), end its finish (tailEnd).
    for (auto [name, style] :
         {std::pair{"a:headEnd", s.beginArrowhead}, {"a:tailEnd", s.endArrowhead}}) {
        auto e = ln.append_child(name);
        e.append_attribute("type") = arrowheadType(style);
        if (style != xl::kArrowheadNone) {
            e.append_attribute("w") = "med";
            e.append_attribute("len") = "med";
        }
    }
}

void writeAnchor(pugi::xml_node root, const Worksheet& sheet, const LineShape& s) {
    const auto colEmu = [&](int c) {
        return static_cast<std::int64_t>(sheet.columnPixels(c)) * geometry::kEmuPerPixel;
    };
    const auto rowEmu = [&](int r) { return toEmu(sheet.rowHeight(r)); };
    const std::int64_t left = toEmu(std::min(s.x1, s.x2)), right = toEmu(std::max(s.x1, s.x2));
    const std::int64_t top = toEmu(std::min(s.y1, s.y2)), bottom = toEmu(std::max(s.y1, s.y2));

    auto anchor = root.append_child("xdr:twoCellAnchor");
    writeMarker(anchor, "xdr:from", locate(left, kMaxColumns, colEmu),
                locate(top, kMaxRows, rowEmu));
    writeMarker(anchor, "xdr:to", locate(right, kMaxColumns, colEmu),
                locate(bottom, kMaxRows, rowEmu));

    auto cxn = anchor.append_child("xdr:cxnSp");
    cxn.append_attribute("macro") = "";
    auto nv = cxn.append_child("xdr:nvCxnSpPr");
    auto cNvPr = nv.append_child("xdr:cNvPr");
    cNvPr.append_attribute("id") = s.id;
    cNvPr.append_attribute("name") = xstring(s.name).c_str();
    nv.append_child("xdr:cNvCxnSpPr");

    auto spPr = cxn.append_child("xdr:spPr");
    auto xfrm = spPr.append_child("a:xfrm");
    if (s.x2 < s.x1) xfrm.append_attribute("flipH") = 1;
    if (s.y2 < s.y1) xfrm.append_attribute("flipV") = 1;
    auto off = xfrm.append_child("a:off");
    off.append_attribute("x") = static_cast<long long>(left);
    off.append_attribute("y") = static_cast<long long>(top);
    auto ext = xfrm.append_child("a:ext");
    ext.append_attribute("cx") = static_cast<long long>(right - left);
    ext.append_attribute("cy") = static_cast<long long>(bottom - top);
    auto geom = spPr.append_child("a:prstGeom");
    geom.append_attribute("prst") = "line";
    geom.append_child("a:avLst");
    writeLineProperties(spPr, s);

    anchor.append_child("xdr:clientData");
}
}  // namespace

std::string drawingPart(const Worksheet& sheet) {
    auto doc = newDocument();
    auto root = doc.append_child("xdr:wsDr");
    root.append_attribute("xmlns:xdr") = ns::kDrawing;
    root.append_attribute("xmlns:a") = ns::kDrawingMain;
    for (const auto& s : sheet.shapes()) writeAnchor(root, sheet, s);
    return serialize(doc);
}

}  // namespace engine::xlsx
