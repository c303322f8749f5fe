// A worksheet part read from a file, written back as read: its document kept, with the
// elements the model covers written anew (worksheet_part.cpp's writers) in the schema's
// order, and the rows written from the model (worksheet_rows.cpp).
#include <algorithm>
#include <string_view>
#include <tuple>

#include "engine/geometry.h"
#include "engine/worksheet.h"
#include "engine/xlsx/worksheet_writers.h"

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

// A name's rank is its index in the table: cols is 4, sheetData 5, mergeCells 14. A name the table
// lacks ranks after all of them, so known elements are placed before it and an unknown one goes to
// the end.
int rankOf(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kWorksheetOrder); ++i)
        if (kWorksheetOrder[i] == name) return static_cast<int>(i);
    return static_cast<int>(std::size(kWorksheetOrder));
}

// Moves `node` (a child of `ws`) to its place in the schema's order.
void placeInOrder(pugi::xml_node ws, pugi::xml_node node) {
    // Only a strictly higher rank stops the search, so a node lands behind siblings of its own
    // name. Comments and text are passed over, and the node itself must be, as it is already a
    // child. The result is in order only if the other children already were: cols (4) goes before
    // sheetData (5) when nothing from rank 5 up stands earlier.
    const int rank = rankOf(node.name());
    for (auto child : ws.children())
        if (child != node && child.type() == pugi::node_element && rankOf(child.name()) > rank) {
            ws.insert_move_before(node, child);
            return;
        }
    ws.append_move(node);
}

// Returns the existing child untouched and where it stands. Otherwise it leaves a new empty
// element in the document, so call it only when something will be written there.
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
    // Taken after the removal, so that the removed element can't be the one compared with. A
    // writer with nothing to say may append nothing; the last child is then unchanged, no move is
    // made and the element is simply gone.
    const auto last = ws.last_child();
    write();
    if (ws.last_child() != last && std::string_view(ws.last_child().name()) == name)
        placeInOrder(ws, ws.last_child());
}

// Sets the value in place when the attribute exists, so the element's other attributes and their
// order stay as read.
void setAttribute(pugi::xml_node node, const char* name, const std::string& value) {
    (node.attribute(name) ? node.attribute(name) : node.append_attribute(name)) = value.c_str();
}

// Writes one col for each run of neighbouring columns that agree in width, hidden state and source
// element. Column numbers are 1-based, while src.cols and src.columnPx are indexed from 0, hence c
// - 1.
void writeColsAsRead(pugi::xml_node ws, const Worksheet& sheet, const SheetSource& src) {
    // The range must reach the last column that has a width, a source element or a hidden mark; a
    // column beyond n would lose its entry.
    int n = std::max(sheet.customWidthColumns(), static_cast<int>(src.cols.size()));
    if (!sheet.hiddenColumns().empty()) n = std::max(n, *sheet.hiddenColumns().rbegin());
    const auto keyOf = [&](int c) {
        const pugi::xml_node kept = c <= static_cast<int>(src.cols.size())
                                        ? src.cols[static_cast<std::size_t>(c - 1)]
                                        : pugi::xml_node();
        // Nodes compare by identity, not content, so columns from two different source elements
        // stay apart even if they look alike. If one element covered columns 2 to 5 and only
        // column 3 has a new width, the runs are 2, 3 and 4 to 5, each with that element's other
        // attributes.
        return std::tuple(sheet.setColumnPixels(c), sheet.isColumnHidden(c), kept);
    };
    pugi::xml_node cols;
    for (int c = 1; c <= n;) {
        const auto key = keyOf(c);
        int last = c;
        while (last + 1 <= n && keyOf(last + 1) == key) ++last;
        const auto& [px, hidden, kept] = key;
        // Nothing is set and nothing was read, so the run needs no col. One with a source element
        // is written even at width 0, since it may carry other attributes.
        if (px == 0 && !hidden && !kept) {
            c = last + 1;
            continue;
        }
        // Created at the first col needed, so a sheet without any gets no empty cols element.
        if (!cols) cols = ws.append_child("cols");
        auto col = cols.append_child("col");
        col.append_attribute("min") = c;
        col.append_attribute("max") = last;
        // While the pixel width equals the one read, the file's own width text is copied, as a
        // trip through whole pixels could change it. A negative pixel value counts as 0 here and
        // is written as hidden below.
        const bool widthAsRead = kept && kept.attribute("width") &&
                                 src.columnPx[static_cast<std::size_t>(c - 1)] == std::max(px, 0);
        if (widthAsRead) {
            col.append_copy(kept.attribute("width"));
        } else if (px != 0) {
            col.append_attribute("width") =
                number(geometry::storedColumnWidth(std::max(px, 0), sheet.metrics().digitPx))
                    .c_str();
        }
        // The attributes skipped are those written from the model or the run; the rest pass
        // through. With no source element the loop has nothing to visit.
        for (auto a : kept.attributes()) {
            const std::string_view name = a.name();
            if (name != "min" && name != "max" && name != "width" && name != "hidden" &&
                name != "customWidth")
                col.append_copy(a);
        }
        if (hidden || px < 0) col.append_attribute("hidden") = 1;
        // A width copied as read gets the flag only if the source had it; a width from the model
        // gets it whenever it isn't 0.
        if (widthAsRead ? kept.attribute("customWidth") : px != 0)
            col.append_attribute("customWidth") = 1;
        c = last + 1;
    }
}

// The old pane goes with the selections kept for its parts (they would name panes that
// may no longer be there); the selection of the top-left part stays.
void patchPane(pugi::xml_node ws, const FrozenPanes& frozen) {
    auto view = childInOrder(ws, "sheetViews").child("sheetView");
    if (!view) {
        view = ws.child("sheetViews").append_child("sheetView");
        view.append_attribute("workbookViewId") = 0;
    }
    view.remove_child("pane");
    for (auto s = view.child("selection"); s;) {
        // Fetched before the removal, because a removed node can no longer lead to its sibling.
        const auto next = s.next_sibling("selection");
        if (s.attribute("pane")) view.remove_child(s);
        s = next;
    }
    if (frozen.any()) writePane(view, frozen);
}

// Compares the settings with those read and touches only what differs, so an unchanged page keeps
// the file's own elements and attributes.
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
    // One changed margin rewrites the whole element, with all the margins taken from the model.
    if (page.leftMargin != was.leftMargin || page.rightMargin != was.rightMargin ||
        page.topMargin != was.topMargin || page.bottomMargin != was.bottomMargin ||
        page.headerMargin != was.headerMargin || page.footerMargin != was.footerMargin)
        rewrite(ws, "pageMargins", [&] { writePageMargins(ws, page); });
    // A lambda, so that pageSetup is looked up or created only once a setting has changed.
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

// Works on a copy of the source document: patches the elements around the rows, empties sheetData,
// then hands the copy to wholePartWithRows, which returns the finished text.
std::string worksheetPart(const SheetSource& src, const Worksheet& sheet, bool selected,
                          SharedStrings& sst, const std::string& drawingRelId) {
    pugi::xml_document doc;
    // A deep copy, so the source tree stays whole. The nodes in src.cells and src.cols are read
    // below, and removing elements from the copy must not disturb them.
    doc.reset(src.dom);
    auto ws = doc.document_element();

    Kept kept{&src, {}};
    // In a shared formula the cell with ref holds the definition and the others refer to it by si.
    // This gathers the si of each definition whose cell is still in the model and marked kept,
    // before the rows are written. The key packs two numbers: 196610 is 3 * 65536 + 2, so find
    // gets 3 and 2.
    for (const auto& [key, node] : src.cells) {
        const auto f = node.child("f");
        if (std::string_view(f.attribute("t").value()) != "shared" || !f.attribute("ref")) continue;
        const Cell* cell = sheet.find(static_cast<int>(key >> 16), static_cast<int>(key & 0xFFFF));
        if (cell && cell->kept) kept.liveMasters.insert(f.attribute("si").as_llong(-1));
    }

    rewrite(ws, "dimension", [&] { writeDimension(ws, sheet); });
    if (selected != src.selected)
        if (auto view = ws.child("sheetViews").child("sheetView")) {
            // Removed first so that the attribute can't appear twice; a sheet not selected is left
            // without it. With no sheetView, nothing is added.
            view.remove_attribute("tabSelected");
            if (selected) view.prepend_attribute("tabSelected") = 1;
        }
    if (sheet.frozenPanes() != src.frozen) patchPane(ws, sheet.frozenPanes());
    rewrite(ws, "cols", [&] { writeColsAsRead(ws, sheet, src); });
    // The element stays as the place for the rows; only its content goes.
    childInOrder(ws, "sheetData").remove_children();
    rewrite(ws, "mergeCells", [&] { writeMergeCells(ws, sheet); });
    patchPage(ws, sheet.pageSetup(), src.page);
    if (sheet.rowBreaks() != src.rowBreaks)
        rewrite(ws, "rowBreaks", [&] { writeRowBreaks(ws, sheet); });
    // A drawing already in the part is kept and the given id is not used. A new one needs the r
    // prefix declared on the root, or its relationship attribute would have an unbound prefix.
    if (!drawingRelId.empty() && !ws.child("drawing")) {
        if (!ws.attribute("xmlns:r")) ws.append_attribute("xmlns:r") = ns::kRel;
        writeDrawing(ws, drawingRelId);
        placeInOrder(ws, ws.last_child());
    }
    return wholePartWithRows(doc, sheet, sst, kept);
}

}  // namespace engine::xlsx
