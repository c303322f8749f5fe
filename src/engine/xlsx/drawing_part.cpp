// xl/drawings/drawingN.xml: line shapes as connectors anchored to the cells under their
// bounding box, so that each reader puts them on the same cell corners. A drawing read
// from a file keeps its other objects; its straight lines become the sheet's shapes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/xml_text.h"
#include "engine/geometry.h"
#include "engine/worksheet.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/readers.h"

namespace engine::xlsx {

namespace {
struct Marker {
    int index = 0;            // 0-based column or row
    std::int64_t offset = 0;  // EMU into it
};

std::int64_t toEmu(double points) {
    return static_cast<std::int64_t>(std::llround(points * geometry::kEmuPerPoint));
}

// Where a position falls among columns or rows: their ends, summed once as far as the
// shapes reach, and each position found by a binary search (a walk from the first column
// for every corner made a drawing of many shapes quadratic).
class Edges {
public:
    Edges(int limit, std::function<std::int64_t(int)> sizeOf)
        : limit_(limit), sizeOf_(std::move(sizeOf)) {}

    // The 0-based column or row holding `emu`, and how far into it; past the last, the
    // last one. A column or row of no size holds nothing.
    Marker locate(std::int64_t emu) {
        while (static_cast<int>(ends_.size()) < limit_ - 1 &&
               (ends_.empty() || ends_.back() <= emu))
            ends_.push_back((ends_.empty() ? 0 : ends_.back()) +
                            sizeOf_(static_cast<int>(ends_.size()) + 1));
        const auto it = std::upper_bound(ends_.begin(), ends_.end(), emu);
        if (it == ends_.end()) return {limit_ - 1, emu - (ends_.empty() ? 0 : ends_.back())};
        const auto i = static_cast<int>(it - ends_.begin());
        return {i, emu - (i == 0 ? 0 : ends_[static_cast<std::size_t>(i - 1)])};
    }

private:
    int limit_;
    std::function<std::int64_t(int)> sizeOf_;
    std::vector<std::int64_t> ends_;  // ends_[i]: the end of column or row i + 1
};

// The sheet's columns and rows, for anchoring its shapes.
struct SheetEdges {
    Edges columns, rows;
    explicit SheetEdges(const Worksheet& sheet)
        : columns(kMaxColumns,
                  [&sheet](int c) {
                      return static_cast<std::int64_t>(sheet.columnPixels(c)) *
                             geometry::kEmuPerPixel;
                  }),
          rows(kMaxRows, [&sheet](int r) { return toEmu(sheet.rowHeight(r)); }) {}
};

const char* arrowheadType(int style) {
    static constexpr const char* kTypes[] = {"none",    "triangle", "arrow",
                                             "stealth", "diamond",  "oval"};
    return kTypes[std::clamp(style, 1, 6) - 1];
}

// A line's anchor written as text: a sheet of tens of thousands of lines was built as a
// document first, twice the memory of its text.
void writeMarker(core::XmlText& x, const char* name, const Marker& col, const Marker& row) {
    x.open(name);
    x.element("xdr:col", col.index);
    x.element("xdr:colOff", static_cast<long long>(col.offset));
    x.element("xdr:row", row.index);
    x.element("xdr:rowOff", static_cast<long long>(row.offset));
    x.close(name);
}

void writeLineProperties(core::XmlText& x, const LineShape& s) {
    x.open("a:ln");
    x.attribute("w", static_cast<long long>(toEmu(s.weight)));
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "%06X", s.rgb & 0xFFFFFFu);
    x.open("a:solidFill");
    x.open("a:srgbClr");
    x.attribute("val", rgb);
    x.close("a:srgbClr");
    x.close("a:solidFill");
    // Begin is the path's start (headEnd), end its finish (tailEnd).
    for (auto [name, style] :
         {std::pair{"a:headEnd", s.beginArrowhead}, {"a:tailEnd", s.endArrowhead}}) {
        x.open(name);
        x.attribute("type", arrowheadType(style));
        if (style != xl::kArrowheadNone) {
            x.attribute("w", "med");
            x.attribute("len", "med");
        }
        x.closeEmpty();
    }
    x.close("a:ln");
}

void writeAnchor(core::XmlText& x, SheetEdges& edges, const LineShape& s) {
    const std::int64_t left = toEmu(std::min(s.x1, s.x2)), right = toEmu(std::max(s.x1, s.x2));
    const std::int64_t top = toEmu(std::min(s.y1, s.y2)), bottom = toEmu(std::max(s.y1, s.y2));

    x.open("xdr:twoCellAnchor");
    writeMarker(x, "xdr:from", edges.columns.locate(left), edges.rows.locate(top));
    writeMarker(x, "xdr:to", edges.columns.locate(right), edges.rows.locate(bottom));

    x.open("xdr:cxnSp");
    x.attribute("macro", "");
    x.open("xdr:nvCxnSpPr");
    x.open("xdr:cNvPr");
    x.attribute("id", s.id);
    x.attribute("name", xstring(s.name));
    x.closeEmpty();
    x.open("xdr:cNvCxnSpPr");
    x.closeEmpty();
    x.close("xdr:nvCxnSpPr");

    x.open("xdr:spPr");
    x.open("a:xfrm");
    if (s.x2 < s.x1) x.attribute("flipH", 1);
    if (s.y2 < s.y1) x.attribute("flipV", 1);
    x.open("a:off");
    x.attribute("x", static_cast<long long>(left));
    x.attribute("y", static_cast<long long>(top));
    x.closeEmpty();
    x.open("a:ext");
    x.attribute("cx", static_cast<long long>(right - left));
    x.attribute("cy", static_cast<long long>(bottom - top));
    x.closeEmpty();
    x.close("a:xfrm");
    x.open("a:prstGeom");
    x.attribute("prst", "line");
    x.open("a:avLst");
    x.closeEmpty();
    x.close("a:prstGeom");
    writeLineProperties(x, s);
    x.close("xdr:spPr");
    x.close("xdr:cxnSp");

    x.open("xdr:clientData");
    x.closeEmpty();
    x.close("xdr:twoCellAnchor");
}

// The anchor as a node of a drawing read from a file, appended to its root.
void appendAnchor(pugi::xml_node root, SheetEdges& edges, const LineShape& s) {
    core::XmlText x;
    writeAnchor(x, edges, s);
    if (!root.append_buffer(x.out().data(), x.out().size(), pugi::parse_default,
                            pugi::encoding_utf8))
        throw Error("図形を書けませんでした (a drawing's anchor did not read back)");
}
}  // namespace

namespace {
// About what a line's anchor takes as text.
constexpr std::size_t kAnchorBytes = 740;
// A drawing in pieces is handed on about this much at a time.
constexpr std::size_t kDrawingPieceBytes = 256u << 10;
}  // namespace

std::size_t expectedDrawingBytes(const Worksheet& sheet) {
    return sheet.shapes().size() * kAnchorBytes + 256;
}

void writeDrawingPart(const Worksheet& sheet, const PartSink& sink) {
    core::XmlText x("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    x.out().reserve(std::min(expectedDrawingBytes(sheet), kDrawingPieceBytes + 4 * kAnchorBytes));
    x.open("xdr:wsDr");
    x.attribute("xmlns:xdr", ns::kDrawing);
    x.attribute("xmlns:a", ns::kDrawingMain);
    SheetEdges edges(sheet);
    for (const auto& s : sheet.shapes()) {
        writeAnchor(x, edges, s);
        if (x.out().size() >= kDrawingPieceBytes) {
            sink(x.out());
            x.out().clear();
        }
    }
    x.close("xdr:wsDr");
    sink(x.out());
}

std::string drawingPart(const Worksheet& sheet) {
    std::string whole;
    whole.reserve(expectedDrawingBytes(sheet));
    writeDrawingPart(sheet, [&whole](std::string_view piece) { whole += piece; });
    return whole;
}

Part newDrawingPart(const std::string& name, const Worksheet& sheet) {
    if (expectedDrawingBytes(sheet) <= kWholePartBytes) return {name, drawingPart(sheet)};
    return {
        name, {}, {}, nullptr, [&sheet](const PartSink& sink) { writeDrawingPart(sheet, sink); }};
}

}  // namespace engine::xlsx

// ---- reading, and writing back what was read ----

namespace engine::xlsx {

namespace {
int arrowheadFrom(std::string_view type) {
    static constexpr std::string_view kTypes[] = {"none",    "triangle", "arrow",
                                                  "stealth", "diamond",  "oval"};
    for (std::size_t i = 0; i < std::size(kTypes); ++i)
        if (kTypes[i] == type) return static_cast<int>(i) + 1;
    return xl::kArrowheadNone;
}

struct Box {
    double left, top, width, height;  // points from the sheet's top-left corner
};

double emuToPoints(long long emu) {
    return static_cast<double>(emu) / static_cast<double>(geometry::kEmuPerPoint);
}

// Where a marker (xdr:from, xdr:to) points on the sheet, in points; nullopt for one out of
// the sheet.
std::optional<std::pair<double, double>> markerPoint(pugi::xml_node marker,
                                                     const Worksheet& sheet) {
    const auto value = [&](const char* name) {
        return childNamed(marker, name).text().as_llong(-1);
    };
    const long long col = value("col"), row = value("row");
    const long long colOff = value("colOff"), rowOff = value("rowOff");
    if (col < 0 || col >= kMaxColumns || row < 0 || row >= kMaxRows || colOff < 0 || rowOff < 0 ||
        colOff > 1000000000000LL || rowOff > 1000000000000LL)
        return std::nullopt;
    // An offset stays inside its cell: a program that laid the sheet out with wider
    // columns (its own character width) may write one past this sheet's column edge.
    const int c = static_cast<int>(col) + 1, r = static_cast<int>(row) + 1;
    const double left = sheet.columnLeft(c), top = sheet.rowTop(r);
    return std::pair(
        left + std::min(emuToPoints(colOff), std::max(0.0, sheet.columnLeft(c + 1) - left)),
        top + std::min(emuToPoints(rowOff), std::max(0.0, sheet.rowTop(r + 1) - top)));
}

// Where the anchor puts its shape: between its two cells, from its cell by its size, or at
// its position by its size, as the spreadsheets place it (the shape's own box, `xfrm`,
// only records that place as the writer measured the sheet); the box when the anchor
// does not say.
std::optional<Box> anchorBox(pugi::xml_node anchor, const Worksheet& sheet, const Box& xfrm) {
    const auto name = localName(anchor);
    const auto ext = childNamed(anchor, "ext");
    const double cx = emuToPoints(ext.attribute("cx").as_llong(-1)),
                 cy = emuToPoints(ext.attribute("cy").as_llong(-1));
    if (name == "twoCellAnchor") {
        const auto from = markerPoint(childNamed(anchor, "from"), sheet);
        const auto to = markerPoint(childNamed(anchor, "to"), sheet);
        if (!from || !to || to->first < from->first || to->second < from->second) return xfrm;
        return Box{from->first, from->second, to->first - from->first, to->second - from->second};
    }
    if (name == "oneCellAnchor") {
        const auto from = markerPoint(childNamed(anchor, "from"), sheet);
        if (!from || cx < 0 || cy < 0) return xfrm;
        return Box{from->first, from->second, cx, cy};
    }
    const auto pos = childNamed(anchor, "pos");
    const double x = emuToPoints(pos.attribute("x").as_llong(-1)),
                 y = emuToPoints(pos.attribute("y").as_llong(-1));
    if (x < 0 || y < 0 || cx < 0 || cy < 0) return xfrm;
    return Box{x, y, cx, cy};
}

// The straight line an anchor holds, when it holds one the model can show (no rotation).
std::optional<LineShape> lineOf(pugi::xml_node anchor, const Worksheet& sheet) {
    pugi::xml_node shape = childNamed(anchor, "cxnSp");
    if (!shape) shape = childNamed(anchor, "sp");
    const auto spPr = childNamed(shape, "spPr");
    const std::string_view prst = childNamed(spPr, "prstGeom").attribute("prst").value();
    if (prst != "line" && prst != "straightConnector1") return std::nullopt;
    const auto xfrm = childNamed(spPr, "xfrm");
    const auto off = childNamed(xfrm, "off"), ext = childNamed(xfrm, "ext");
    if (!off || !ext || xfrm.attribute("rot").as_llong(0) != 0) return std::nullopt;
    const auto emu = [](pugi::xml_attribute a) {
        return static_cast<double>(a.as_llong(0)) / static_cast<double>(geometry::kEmuPerPoint);
    };
    const auto box = anchorBox(anchor, sheet,
                               {emu(off.attribute("x")), emu(off.attribute("y")),
                                emu(ext.attribute("cx")), emu(ext.attribute("cy"))});
    const auto [left, top, width, height] = *box;
    if (left < 0 || top < 0 || width < 0 || height < 0 || left > 1e7 || top > 1e8 || width > 1e7 ||
        height > 1e8)
        return std::nullopt;
    LineShape s;
    const auto nv =
        childNamed(childNamed(shape, localName(shape) == "sp" ? "nvSpPr" : "nvCxnSpPr"), "cNvPr");
    s.id = nv.attribute("id").as_int(0);
    s.name = unxstring(nv.attribute("name").value());
    const bool flipH = boolAttribute(xfrm, "flipH", false),
               flipV = boolAttribute(xfrm, "flipV", false);
    s.x1 = flipH ? left + width : left;
    s.x2 = flipH ? left : left + width;
    s.y1 = flipV ? top + height : top;
    s.y2 = flipV ? top : top + height;
    const auto ln = childNamed(spPr, "ln");
    if (auto w = ln.attribute("w")) s.weight = emu(w);
    if (auto rgb = childNamed(childNamed(ln, "solidFill"), "srgbClr"))
        s.rgb = static_cast<std::uint32_t>(std::strtoul(rgb.attribute("val").value(), nullptr, 16) &
                                           0xFFFFFF);
    s.beginArrowhead = arrowheadFrom(childNamed(ln, "headEnd").attribute("type").value());
    s.endArrowhead = arrowheadFrom(childNamed(ln, "tailEnd").attribute("type").value());
    return s;
}

// The value of the attribute whose local name is `local` (r:embed, r:id: the relationship
// namespace's prefix varies).
std::string_view attributeNamed(pugi::xml_node n, std::string_view local) {
    for (auto a : n.attributes()) {
        const std::string_view name = a.name();
        const auto colon = name.find(':');
        if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == local)
            return a.value();
    }
    return {};
}

// The text under `node` (a:t runs, or a chart's cached c:v), a line for each paragraph.
std::string textUnder(pugi::xml_node node) {
    std::string out;
    forEachElement(node, [&](pugi::xml_node n) {
        const auto name = localName(n);
        if (name == "p" && !out.empty()) out += '\n';
        if (name == "t" || name == "v") out += n.text().get();
    });
    return out;
}

// A colour with its shade (towards black) and tint (towards white), in thousandths of a
// percent as the drawing records them.
std::uint32_t shaded(std::uint32_t rgb, pugi::xml_node colour) {
    const double shade = childNamed(colour, "shade").attribute("val").as_double(100000) / 100000;
    const double tint = childNamed(colour, "tint").attribute("val").as_double(100000) / 100000;
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        double c = static_cast<double>(rgb >> shift & 0xFF) * std::clamp(shade, 0.0, 1.0);
        c += (255 - c) * (1 - std::clamp(tint, 0.0, 1.0));
        out |= static_cast<std::uint32_t>(std::lround(c)) << shift;
    }
    return out;
}

// A solid fill's colour: RGB as given, a scheme colour as the workbook's theme has it.
std::optional<std::uint32_t> solidColour(pugi::xml_node parent,
                                         const std::vector<std::uint32_t>& theme) {
    const auto fill = childNamed(parent, "solidFill");
    if (const auto rgb = childNamed(fill, "srgbClr"))
        return static_cast<std::uint32_t>(std::strtoul(rgb.attribute("val").value(), nullptr, 16) &
                                          0xFFFFFF);
    const auto scheme = childNamed(fill, "schemeClr");
    const auto rgb = schemeColour(scheme.attribute("val").value(), theme);
    return rgb ? std::optional(shaded(*rgb, scheme)) : std::nullopt;
}

// What an anchor that holds no line shows: a picture, a shape with its text, a chart by
// its title, or (a group, anything else) a frame. `related` gives a relationship's part.
std::optional<DrawnObject> drawnObjectOf(pugi::xml_node anchor, const Worksheet& sheet,
                                         const RelatedPart& related) {
    pugi::xml_node body;
    for (auto c : anchor.children())
        if (c.type() == pugi::node_element && localName(c) != "from" && localName(c) != "to" &&
            localName(c) != "pos" && localName(c) != "ext" && localName(c) != "clientData") {
            body = c;
            break;
        }
    if (!body) return std::nullopt;
    const auto kind = localName(body);
    pugi::xml_node spPr = childNamed(body, kind == "grpSp" ? "grpSpPr" : "spPr");
    const auto xfrm = kind == "graphicFrame" ? childNamed(body, "xfrm") : childNamed(spPr, "xfrm");
    const auto emu = [](pugi::xml_attribute a) {
        return static_cast<double>(a.as_llong(0)) / static_cast<double>(geometry::kEmuPerPoint);
    };
    const auto off = childNamed(xfrm, "off"), ext = childNamed(xfrm, "ext");
    const auto box = anchorBox(anchor, sheet,
                               {emu(off.attribute("x")), emu(off.attribute("y")),
                                emu(ext.attribute("cx")), emu(ext.attribute("cy"))});
    const auto [left, top, width, height] = *box;
    if (!(left >= 0 && top >= 0 && width > 0 && height > 0 && left < 1e7 && top < 1e8 &&
          width < 1e7 && height < 1e8))
        return std::nullopt;
    DrawnObject o;
    o.left = left, o.top = top, o.width = width, o.height = height;
    if (kind == "pic") {
        o.kind = DrawnObject::Kind::Picture;
        const auto blip = childNamed(childNamed(body, "blipFill"), "blip");
        if (const std::string* bytes = related(attributeNamed(blip, "embed")))
            o.picture = std::make_shared<const std::string>(*bytes);
    } else if (kind == "sp" || kind == "cxnSp") {
        o.kind = DrawnObject::Kind::Shape;
        o.text = textUnder(childNamed(body, "txBody"));
        o.fill = solidColour(spPr, sheet.styles().themeColours());
        o.line = solidColour(childNamed(spPr, "ln"), sheet.styles().themeColours());
    } else if (kind == "graphicFrame") {
        pugi::xml_node chart;
        forEachElement(body, [&](pugi::xml_node n) {
            if (!chart && localName(n) == "chart") chart = n;
        });
        if (chart) {
            o.kind = DrawnObject::Kind::Chart;
            if (const std::string* part = related(attributeNamed(chart, "id"))) {
                pugi::xml_document doc;
                if (doc.load_buffer(part->data(), part->size())) {
                    pugi::xml_node title;
                    forEachElement(doc.document_element(), [&](pugi::xml_node n) {
                        if (!title && localName(n) == "title") title = n;
                    });
                    o.text = textUnder(childNamed(title, "tx"));
                }
            }
        }
    }
    return o;
}

bool isAnchor(pugi::xml_node n) {
    const auto name = localName(n);
    return n.type() == pugi::node_element &&
           (name == "twoCellAnchor" || name == "oneCellAnchor" || name == "absoluteAnchor");
}
}  // namespace

void readDrawing(const SheetSource& source, Worksheet& sheet, std::vector<LineShape>& lines,
                 const RelatedPart& related) {
    int index = 0, nextId = 2;
    std::vector<DrawnObject> drawn;
    for (auto anchor : source.drawing.document_element().children()) {
        if (!isAnchor(anchor)) continue;
        ++index;
        forEachElement(anchor, [&](pugi::xml_node n) {
            if (localName(n) == "cNvPr") nextId = std::max(nextId, n.attribute("id").as_int(0) + 1);
        });
        if (auto line = lineOf(anchor, sheet)) {
            line->origin = index;
            sheet.insertShape(sheet.shapes().size(), *line);
            lines.push_back(*line);
        } else if (auto object = drawnObjectOf(anchor, sheet, related)) {
            drawn.push_back(std::move(*object));
        }
    }
    sheet.reserveShapeIds(nextId);
    sheet.loadDrawnObjects(std::move(drawn));
}

std::string drawingPart(const SheetSource& source, const Worksheet& sheet) {
    pugi::xml_document doc;
    doc.reset(source.drawing);
    auto root = doc.document_element();
    if (!root.attribute("xmlns:xdr")) root.append_attribute("xmlns:xdr") = ns::kDrawing;
    if (!root.attribute("xmlns:a")) root.append_attribute("xmlns:a") = ns::kDrawingMain;
    std::vector<pugi::xml_node> anchors;
    for (auto anchor : root.children())
        if (isAnchor(anchor)) anchors.push_back(anchor);
    // Each line as read, found by the anchor it came from.
    std::unordered_map<int, const LineShape*> byOrigin;
    for (const LineShape& s : sheet.shapes())
        if (s.origin != 0) byOrigin.emplace(s.origin, &s);
    SheetEdges edges(sheet);
    for (const LineShape& was : source.linesAsRead) {
        const auto anchor = anchors[static_cast<std::size_t>(was.origin - 1)];
        const auto now = byOrigin.find(was.origin);
        if (now == byOrigin.end()) {
            root.remove_child(anchor);
        } else if (!(*now->second == was)) {
            appendAnchor(root, edges, *now->second);
            root.insert_move_before(root.last_child(), anchor);
            root.remove_child(anchor);
        }
    }
    for (const LineShape& s : sheet.shapes())
        if (s.origin == 0) appendAnchor(root, edges, s);
    return serialize(doc);
}

}  // namespace engine::xlsx
