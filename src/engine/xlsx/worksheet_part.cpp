// xl/worksheets/sheetN.xml, its elements in the order the schema fixes: sheetPr,
// dimension, sheetViews, sheetFormatPr, cols, sheetData, mergeCells, printOptions,
// pageMargins, pageSetup, rowBreaks, drawing. A sheet read from a file is written back
// as read, with the elements the model covers written anew from the model.
#include <algorithm>
#include <charconv>
#include <set>
#include <tuple>

#include "engine/geometry.h"
#include "engine/worksheet.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/readers.h"

namespace engine::xlsx {

namespace {
void writeSheetPr(pugi::xml_node ws, const PageSetup& page) {
    if (!page.fitToPage) return;
    ws.append_child("sheetPr").append_child("pageSetUpPr").append_attribute("fitToPage") = 1;
}

void writeDimension(pugi::xml_node ws, const Worksheet& sheet) {
    int lastCol = 0;
    for (int r = 1; r <= sheet.lastRow(); ++r)
        lastCol = std::max(lastCol, sheet.lastColumnInRow(r));
    const std::string ref =
        sheet.lastRow() == 0 || lastCol == 0 ? "A1" : rectName({1, 1, sheet.lastRow(), lastCol});
    ws.append_child("dimension").append_attribute("ref") = ref.c_str();
}

void writeSheetViews(pugi::xml_node ws, bool selected) {
    auto view = ws.append_child("sheetViews").append_child("sheetView");
    if (selected) view.append_attribute("tabSelected") = 1;
    view.append_attribute("workbookViewId") = 0;
}

void writeSheetFormatPr(pugi::xml_node ws) {
    ws.append_child("sheetFormatPr").append_attribute("defaultRowHeight") =
        number(geometry::kDefaultRowHeightPt).c_str();
}

void writeCols(pugi::xml_node ws, const Worksheet& sheet) {
    pugi::xml_node cols;
    const int n = sheet.customWidthColumns();
    for (int c = 1; c <= n;) {
        if (!sheet.hasCustomWidth(c)) {
            ++c;
            continue;
        }
        const int px = sheet.columnPixels(c);
        int last = c;
        while (last + 1 <= n && sheet.hasCustomWidth(last + 1) &&
               sheet.columnPixels(last + 1) == px)
            ++last;
        if (!cols) cols = ws.append_child("cols");
        auto col = cols.append_child("col");
        col.append_attribute("min") = c;
        col.append_attribute("max") = last;
        col.append_attribute("width") = number(geometry::storedColumnWidth(px)).c_str();
        if (px == 0) col.append_attribute("hidden") = 1;
        col.append_attribute("customWidth") = 1;
        c = last + 1;
    }
}

// What a sheet read from a file adds to the writing of its cells and rows.
struct Kept {
    const SheetSource* source = nullptr;
    std::set<long long> liveMasters;  // shared formulas whose first cell is still as read
};

// The rows of sheetData, the bulk of a sheet, are written as text straight into the part
// rather than through the document (a tenth of the time for a large sheet).
class RowsWriter {
public:
    // Whole rows are handed to `sink` whenever `out` holds a piece's worth, so that a
    // large sheet never stands whole in memory.
    RowsWriter(std::string& out, SharedStrings& sst, const Kept& kept, const PartSink& sink)
        : out_(out), sst_(sst), kept_(kept), sink_(sink) {}

    bool handedOn() const { return handedOn_; }

    void write(const Worksheet& sheet) {
        int lastRow = std::max(sheet.lastRow(), sheet.customHeightRows());
        if (!sheet.hiddenRows().empty()) lastRow = std::max(lastRow, *sheet.hiddenRows().rbegin());
        if (kept_.source)
            for (const auto& [r, node] : kept_.source->rows) lastRow = std::max(lastRow, r);
        for (int r = 1; r <= lastRow; ++r) {
            const bool custom = sheet.hasCustomHeight(r) || sheet.isRowHidden(r) ||
                                (kept_.source && kept_.source->rows.count(r));
            const int lastCol = sheet.lastColumnInRow(r);
            bool any = false;
            for (int c = 1; c <= lastCol && !any; ++c) {
                const Cell* cell = sheet.find(r, c);
                any = cell->style != 0 || !cell->isBlank() || cell->kept;
            }
            if (!any && !custom) continue;
            out_ += "<row r=\"";
            appendInt(r);
            out_ += '"';
            writeRowAttributes(sheet, r);
            out_ += '>';
            for (int c = 1; c <= lastCol; ++c) {
                const Cell* cell = sheet.find(r, c);
                if (cell->style == 0 && cell->isBlank() && !cell->kept) continue;
                if (!writeKeptCell(*cell, r, c)) writeCell(*cell, r, c);
            }
            out_ += "</row>";
            if (out_.size() >= kPieceBytes) {
                sink_(out_);
                out_.clear();
                handedOn_ = true;
            }
        }
    }

private:
    void appendInt(long long v) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        out_.append(buf, end);
    }

    void appendColumnName(int col) {
        char letters[4];
        int n = 0;
        for (; col > 0 && n < 4; col = (col - 1) / 26)
            letters[n++] = static_cast<char>('A' + (col - 1) % 26);
        while (n > 0) out_ += letters[--n];
    }

    // XML text or attribute content of a string already in the file format's form.
    void appendEscaped(std::string_view s) {
        for (char ch : s) {
            switch (ch) {
                case '&': out_ += "&amp;"; break;
                case '<': out_ += "&lt;"; break;
                case '>': out_ += "&gt;"; break;
                case '"': out_ += "&quot;"; break;
                default: out_ += ch;
            }
        }
    }

    void attribute(const char* name, std::string_view value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        appendEscaped(value);
        out_ += '"';
    }

    void writeRowAttributes(const Worksheet& sheet, int r) {
        pugi::xml_node asRead;
        if (kept_.source)
            if (auto it = kept_.source->rows.find(r); it != kept_.source->rows.end())
                asRead = it->second;
        double heightAsRead = -1;
        if (asRead)
            if (auto it = kept_.source->rowHeights.find(r); it != kept_.source->rowHeights.end())
                heightAsRead = it->second;
        const bool custom = sheet.hasCustomHeight(r);
        const double height = sheet.setRowHeightPoints(r);
        for (auto a : asRead.attributes()) {
            const std::string_view n = a.name();
            if (n == "r" || n == "spans" || n == "hidden") continue;
            // The height as read stays as written, with or without customHeight.
            if ((n == "ht" || n == "customHeight") && !(custom && heightAsRead == height)) continue;
            attribute(a.name(), a.value());
        }
        if (custom && !(asRead && heightAsRead == height)) {
            attribute("ht", number(height));
            out_ += " customHeight=\"1\"";
        }
        if (sheet.isRowHidden(r)) out_ += " hidden=\"1\"";
    }

    // A kept cell as read, unless it follows a shared formula whose first cell has
    // changed: that one is written from the model, which holds its formula moved into place.
    bool writeKeptCell(const Cell& cell, int r, int c) {
        if (!cell.kept || !kept_.source) return false;
        const auto it = kept_.source->cells.find(SheetSource::cellKey(r, c));
        if (it == kept_.source->cells.end()) return false;
        const auto f = it->second.child("f");
        if (std::string_view(f.attribute("t").value()) == "shared" && !f.attribute("ref") &&
            !kept_.liveMasters.count(f.attribute("si").as_llong(-1)))
            return false;
        pugi::xml_document scratch;
        auto x = scratch.append_copy(it->second);
        (x.attribute("r") ? x.attribute("r") : x.prepend_attribute("r")) = cellName(r, c).c_str();
        x.remove_attribute("s");
        if (cell.style != 0) x.insert_attribute_after("s", x.attribute("r")) = cell.style;
        appendXml(x, out_);
        return true;
    }

    void writeCell(const Cell& cell, int r, int c) {
        out_ += "<c r=\"";
        appendColumnName(c);
        appendInt(r);
        out_ += '"';
        if (cell.style != 0) {
            out_ += " s=\"";
            appendInt(cell.style);
            out_ += '"';
        }
        if (cell.hasFormula) {
            if (cell.kind == ValueKind::Text) out_ += " t=\"str\"";
            if (cell.kind == ValueKind::Boolean) out_ += " t=\"b\"";
            out_ += "><f>";
            appendEscaped(xstring(cell.formula.str()));
            out_ += "</f>";
            if (cell.kind == ValueKind::Text) {
                out_ += "<v>";
                appendEscaped(xstring(cell.text.str()));
                out_ += "</v>";
            } else if (cell.kind != ValueKind::Empty) {
                out_ += "<v>" + number(cell.number) + "</v>";
            }
            out_ += "</c>";
            return;
        }
        switch (cell.kind) {
            case ValueKind::Empty: out_ += "/>"; return;
            case ValueKind::Number: out_ += "><v>" + number(cell.number) + "</v></c>"; return;
            case ValueKind::Boolean:
                out_ += cell.number != 0 ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
                return;
            case ValueKind::Text:
                out_ += " t=\"s\"><v>";
                appendInt(sst_.index(cell.text.str()));
                out_ += "</v></c>";
                return;
        }
    }

    static constexpr std::size_t kPieceBytes = 64 << 10;

    std::string& out_;
    SharedStrings& sst_;
    const Kept& kept_;
    const PartSink& sink_;
    bool handedOn_ = false;
};

// The part, in pieces to `sink`: the document up to its (empty) sheetData, the rows,
// then the rest of the document. The rows, the bulk of a sheet, are written as text and
// handed on a piece at a time.
void writeWithRows(const pugi::xml_document& doc, const Worksheet& sheet, SharedStrings& sst,
                   const Kept& kept, const PartSink& sink) {
    const std::string whole = serialize(doc);
    const std::string_view text = whole;
    const auto at = text.find("<sheetData/>");
    sink(text.substr(0, at));
    std::string rows = "<sheetData>";
    rows.reserve(96 << 10);
    RowsWriter writer(rows, sst, kept, sink);
    writer.write(sheet);
    if (!writer.handedOn() && rows.size() == 11)
        rows = "<sheetData/>";
    else
        rows += "</sheetData>";
    sink(rows);
    sink(text.substr(at + 12));
}

// The whole part as one string, reserved for the rows so that they are not copied twice.
template <class WritePart>
std::string partText(const Worksheet& sheet, WritePart&& write) {
    std::size_t cells = 0;
    for (int r = 1; r <= sheet.lastRow(); ++r)
        cells += static_cast<std::size_t>(sheet.lastColumnInRow(r));
    constexpr std::size_t kBytesPerCell = 24;  // a chart's cells take about that
    std::string part;
    part.reserve(4096 + cells * kBytesPerCell);
    write([&part](std::string_view piece) { part += piece; });
    return part;
}

void writeMergeCells(pugi::xml_node ws, const Worksheet& sheet) {
    if (sheet.merges().empty()) return;
    auto merges = ws.append_child("mergeCells");
    merges.append_attribute("count") = static_cast<int>(sheet.merges().size());
    for (const auto& m : sheet.merges())
        merges.append_child("mergeCell").append_attribute("ref") = rectName(m).c_str();
}

void writePrintOptions(pugi::xml_node ws, const PageSetup& page) {
    if (!page.centerHorizontally && !page.centerVertically) return;
    auto opts = ws.append_child("printOptions");
    if (page.centerHorizontally) opts.append_attribute("horizontalCentered") = 1;
    if (page.centerVertically) opts.append_attribute("verticalCentered") = 1;
}

void writePageMargins(pugi::xml_node ws, const PageSetup& page) {
    // Points in the model, inches in the file.
    auto m = ws.append_child("pageMargins");
    m.append_attribute("left") = number(page.leftMargin / 72).c_str();
    m.append_attribute("right") = number(page.rightMargin / 72).c_str();
    m.append_attribute("top") = number(page.topMargin / 72).c_str();
    m.append_attribute("bottom") = number(page.bottomMargin / 72).c_str();
    m.append_attribute("header") = number(page.headerMargin / 72).c_str();
    m.append_attribute("footer") = number(page.footerMargin / 72).c_str();
}

void writePageSetup(pugi::xml_node ws, const PageSetup& page) {
    auto p = ws.append_child("pageSetup");
    p.append_attribute("paperSize") = page.paperSize;
    if (!page.fitToPage && page.zoom != 100) p.append_attribute("scale") = page.zoom;
    if (page.fitToPage) {
        if (page.fitToPagesWide != 1) p.append_attribute("fitToWidth") = page.fitToPagesWide;
        if (page.fitToPagesTall != 1) p.append_attribute("fitToHeight") = page.fitToPagesTall;
    }
    p.append_attribute("orientation") = page.orientation == 2 ? "landscape" : "portrait";
}

void writeRowBreaks(pugi::xml_node ws, const Worksheet& sheet) {
    if (sheet.rowBreaks().empty()) return;
    auto breaks = ws.append_child("rowBreaks");
    const int n = static_cast<int>(sheet.rowBreaks().size());
    breaks.append_attribute("count") = n;
    breaks.append_attribute("manualBreakCount") = n;
    for (int row : sheet.rowBreaks()) {
        auto b = breaks.append_child("brk");
        b.append_attribute("id") = row - 1;  // the last row of the page above
        b.append_attribute("max") = kMaxColumns - 1;
        b.append_attribute("man") = 1;
    }
}

void writeDrawing(pugi::xml_node ws, const std::string& relId) {
    if (relId.empty()) return;
    ws.append_child("drawing").append_attribute("r:id") = relId.c_str();
}
}  // namespace

void writeWorksheetPart(const Worksheet& sheet, bool selected, SharedStrings& sst,
                        const std::string& drawingRelId, const PartSink& sink) {
    auto doc = newDocument();
    auto ws = doc.append_child("worksheet");
    ws.append_attribute("xmlns") = ns::kMain;
    ws.append_attribute("xmlns:r") = ns::kRel;
    writeSheetPr(ws, sheet.pageSetup());
    writeDimension(ws, sheet);
    writeSheetViews(ws, selected);
    writeSheetFormatPr(ws);
    writeCols(ws, sheet);
    ws.append_child("sheetData");
    writeMergeCells(ws, sheet);
    writePrintOptions(ws, sheet.pageSetup());
    writePageMargins(ws, sheet.pageSetup());
    writePageSetup(ws, sheet.pageSetup());
    writeRowBreaks(ws, sheet);
    writeDrawing(ws, drawingRelId);
    writeWithRows(doc, sheet, sst, {}, sink);
}

std::string worksheetPart(const Worksheet& sheet, bool selected, SharedStrings& sst,
                          const std::string& drawingRelId) {
    return partText(sheet, [&](const PartSink& sink) {
        writeWorksheetPart(sheet, selected, sst, drawingRelId, sink);
    });
}

}  // namespace engine::xlsx

namespace engine::xlsx {

namespace {
// The children of <worksheet> in the schema's order: a new element goes before the first
// one that comes after it.
constexpr std::string_view kWorksheetOrder[] = {"sheetPr",
                                                "dimension",
                                                "sheetViews",
                                                "sheetFormatPr",
                                                "cols",
                                                "sheetData",
                                                "sheetCalcPr",
                                                "sheetProtection",
                                                "protectedRanges",
                                                "scenarios",
                                                "autoFilter",
                                                "sortState",
                                                "dataConsolidate",
                                                "customSheetViews",
                                                "mergeCells",
                                                "phoneticPr",
                                                "conditionalFormatting",
                                                "dataValidations",
                                                "hyperlinks",
                                                "printOptions",
                                                "pageMargins",
                                                "pageSetup",
                                                "headerFooter",
                                                "rowBreaks",
                                                "colBreaks",
                                                "customProperties",
                                                "cellWatches",
                                                "ignoredErrors",
                                                "smartTags",
                                                "drawing",
                                                "legacyDrawing",
                                                "legacyDrawingHF",
                                                "drawingHF",
                                                "picture",
                                                "oleObjects",
                                                "controls",
                                                "webPublishItems",
                                                "tableParts",
                                                "extLst"};

int rankOf(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kWorksheetOrder); ++i)
        if (kWorksheetOrder[i] == name) return static_cast<int>(i);
    return static_cast<int>(std::size(kWorksheetOrder));
}

// Moves `node` (a child of `ws`) to its place in the schema's order.
void placeInOrder(pugi::xml_node ws, pugi::xml_node node) {
    const int rank = rankOf(node.name());
    for (auto child : ws.children())
        if (child != node && child.type() == pugi::node_element && rankOf(child.name()) > rank) {
            ws.insert_move_before(node, child);
            return;
        }
    ws.append_move(node);
}

pugi::xml_node childInOrder(pugi::xml_node ws, const char* name) {
    if (auto n = ws.child(name)) return n;
    auto n = ws.append_child(name);
    placeInOrder(ws, n);
    return n;
}

// Writes an element anew: the old one goes, `write` appends the new one, which then moves
// to its place.
template <class Write>
void rewrite(pugi::xml_node ws, const char* name, Write&& write) {
    ws.remove_child(name);
    const auto last = ws.last_child();
    write();
    if (ws.last_child() != last && std::string_view(ws.last_child().name()) == name)
        placeInOrder(ws, ws.last_child());
}

void setAttribute(pugi::xml_node node, const char* name, const std::string& value) {
    (node.attribute(name) ? node.attribute(name) : node.append_attribute(name)) = value.c_str();
}

void writeColsAsRead(pugi::xml_node ws, const Worksheet& sheet, const SheetSource& src) {
    int n = std::max(sheet.customWidthColumns(), static_cast<int>(src.cols.size()));
    if (!sheet.hiddenColumns().empty()) n = std::max(n, *sheet.hiddenColumns().rbegin());
    const auto keyOf = [&](int c) {
        const pugi::xml_node kept = c <= static_cast<int>(src.cols.size())
                                        ? src.cols[static_cast<std::size_t>(c - 1)]
                                        : pugi::xml_node();
        return std::tuple(sheet.setColumnPixels(c), sheet.isColumnHidden(c), kept);
    };
    pugi::xml_node cols;
    for (int c = 1; c <= n;) {
        const auto key = keyOf(c);
        int last = c;
        while (last + 1 <= n && keyOf(last + 1) == key) ++last;
        const auto& [px, hidden, kept] = key;
        if (px == 0 && !hidden && !kept) {
            c = last + 1;
            continue;
        }
        if (!cols) cols = ws.append_child("cols");
        auto col = cols.append_child("col");
        col.append_attribute("min") = c;
        col.append_attribute("max") = last;
        const bool widthAsRead = kept && kept.attribute("width") &&
                                 src.columnPx[static_cast<std::size_t>(c - 1)] == std::max(px, 0);
        if (widthAsRead) {
            col.append_copy(kept.attribute("width"));
        } else if (px != 0) {
            col.append_attribute("width") =
                number(geometry::storedColumnWidth(std::max(px, 0))).c_str();
        }
        for (auto a : kept.attributes()) {
            const std::string_view name = a.name();
            if (name != "min" && name != "max" && name != "width" && name != "hidden" &&
                name != "customWidth")
                col.append_copy(a);
        }
        if (hidden || px < 0) col.append_attribute("hidden") = 1;
        if (widthAsRead ? kept.attribute("customWidth") : px != 0)
            col.append_attribute("customWidth") = 1;
        c = last + 1;
    }
}

void patchPage(pugi::xml_node ws, const PageSetup& page, const PageSetup& was) {
    if (page.fitToPage != was.fitToPage) {
        auto pr = childInOrder(ws, "sheetPr");
        auto fit =
            pr.child("pageSetUpPr") ? pr.child("pageSetUpPr") : pr.append_child("pageSetUpPr");
        setAttribute(fit, "fitToPage", page.fitToPage ? "1" : "0");
    }
    if (page.centerHorizontally != was.centerHorizontally ||
        page.centerVertically != was.centerVertically) {
        auto o = childInOrder(ws, "printOptions");
        setAttribute(o, "horizontalCentered", page.centerHorizontally ? "1" : "0");
        setAttribute(o, "verticalCentered", page.centerVertically ? "1" : "0");
    }
    if (page.leftMargin != was.leftMargin || page.rightMargin != was.rightMargin ||
        page.topMargin != was.topMargin || page.bottomMargin != was.bottomMargin ||
        page.headerMargin != was.headerMargin || page.footerMargin != was.footerMargin)
        rewrite(ws, "pageMargins", [&] { writePageMargins(ws, page); });
    const auto setup = [&] { return childInOrder(ws, "pageSetup"); };
    if (page.paperSize != was.paperSize)
        setAttribute(setup(), "paperSize", std::to_string(page.paperSize));
    if (page.zoom != was.zoom) setAttribute(setup(), "scale", std::to_string(page.zoom));
    if (page.fitToPagesWide != was.fitToPagesWide)
        setAttribute(setup(), "fitToWidth", std::to_string(page.fitToPagesWide));
    if (page.fitToPagesTall != was.fitToPagesTall)
        setAttribute(setup(), "fitToHeight", std::to_string(page.fitToPagesTall));
    if (page.orientation != was.orientation)
        setAttribute(setup(), "orientation",
                     page.orientation == xl::kLandscape ? "landscape" : "portrait");
}
}  // namespace

std::string worksheetPart(const SheetSource& src, const Worksheet& sheet, bool selected,
                          SharedStrings& sst, const std::string& drawingRelId) {
    pugi::xml_document doc;
    doc.reset(src.dom);
    auto ws = doc.document_element();

    Kept kept{&src, {}};
    for (const auto& [key, node] : src.cells) {
        const auto f = node.child("f");
        if (std::string_view(f.attribute("t").value()) != "shared" || !f.attribute("ref")) continue;
        const Cell* cell = sheet.find(static_cast<int>(key >> 16), static_cast<int>(key & 0xFFFF));
        if (cell && cell->kept) kept.liveMasters.insert(f.attribute("si").as_llong(-1));
    }

    rewrite(ws, "dimension", [&] { writeDimension(ws, sheet); });
    if (selected != src.selected)
        if (auto view = ws.child("sheetViews").child("sheetView")) {
            view.remove_attribute("tabSelected");
            if (selected) view.prepend_attribute("tabSelected") = 1;
        }
    rewrite(ws, "cols", [&] { writeColsAsRead(ws, sheet, src); });
    childInOrder(ws, "sheetData").remove_children();
    rewrite(ws, "mergeCells", [&] { writeMergeCells(ws, sheet); });
    patchPage(ws, sheet.pageSetup(), src.page);
    if (sheet.rowBreaks() != src.rowBreaks)
        rewrite(ws, "rowBreaks", [&] { writeRowBreaks(ws, sheet); });
    if (!drawingRelId.empty() && !ws.child("drawing")) {
        if (!ws.attribute("xmlns:r")) ws.append_attribute("xmlns:r") = ns::kRel;
        writeDrawing(ws, drawingRelId);
        placeInOrder(ws, ws.last_child());
    }
    return partText(sheet,
                    [&](const PartSink& sink) { writeWithRows(doc, sheet, sst, kept, sink); });
}

}  // namespace engine::xlsx
