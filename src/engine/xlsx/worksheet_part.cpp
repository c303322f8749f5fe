// xl/worksheets/sheetN.xml written anew from the model, its elements in the order the
// schema fixes: sheetPr, dimension, sheetViews, sheetFormatPr, cols, sheetData (in
// worksheet_rows.cpp), mergeCells, printOptions, pageMargins, pageSetup, rowBreaks,
// drawing. A sheet read from a file is written back as read (worksheet_patch.cpp).
#include <algorithm>

#include "engine/geometry.h"
#include "engine/worksheet.h"
#include "engine/xlsx/worksheet_writers.h"

namespace engine::xlsx {

// Turns a sheet of the model into a pugixml tree and hands that tree on for its rows to be added.
// worksheetDocument calls the element writers one after another; each appends to the end of the
// root, so the order of the calls is the order in the file. The writers share nothing but that
// root node, and several add no element when the model has nothing to say, which a reader takes as
// the default. The two entry points at the end build the same tree and differ in where the text
// goes: a sink or a returned string.
void writeSheetPr(pugi::xml_node ws, const PageSetup& page) {
    if (!page.fitToPage) return;
    ws.append_child("sheetPr").append_child("pageSetUpPr").append_attribute("fitToPage") = 1;
}

// The used range runs from A1 to the last row and the widest row's last column: three rows ending
// in columns 2, 5 and 1 give A1:E3. A sheet without cells gets "A1", since rectName would
// otherwise be given a row or column 0.
void writeDimension(pugi::xml_node ws, const Worksheet& sheet) {
    int lastCol = 0;
    for (int r = 1; r <= sheet.lastRow(); ++r)
        lastCol = std::max(lastCol, sheet.lastColumnInRow(r));
    const std::string ref =
        sheet.lastRow() == 0 || lastCol == 0 ? "A1" : rectName({1, 1, sheet.lastRow(), lastCol});
    ws.append_child("dimension").append_attribute("ref") = ref.c_str();
}

void writeSheetViews(pugi::xml_node ws, bool selected, const FrozenPanes& frozen) {
    auto view = ws.append_child("sheetViews").append_child("sheetView");
    if (selected) view.append_attribute("tabSelected") = 1;
    // Refers by position to the workbook's first workbookView.
    view.append_attribute("workbookViewId") = 0;
    // writePane expects at least one frozen row or column; with neither it would still write a
    // frozen pane, naming topRight.
    if (frozen.any()) writePane(view, frozen);
}

// With 2 rows and 1 column frozen, xSplit is 1, ySplit 2, the scrolling part starts at B3 and
// bottomRight is active. With 1 row alone, it starts at A2 and bottomLeft is active.
void writePane(pugi::xml_node view, const FrozenPanes& frozen) {
    // The pane that scrolls both ways is the one a frozen view works in.
    const char* active = frozen.rows && frozen.columns ? "bottomRight"
                         : frozen.rows                 ? "bottomLeft"
                                                       : "topRight";
    // Put first because the schema wants the pane before any selection, including those a view
    // already holds.
    auto pane = view.prepend_child("pane");
    if (frozen.columns) pane.append_attribute("xSplit") = frozen.columns;
    if (frozen.rows) pane.append_attribute("ySplit") = frozen.rows;
    pane.append_attribute("topLeftCell") = cellName(frozen.rows + 1, frozen.columns + 1).c_str();
    pane.append_attribute("activePane") = active;
    pane.append_attribute("state") = "frozen";
    view.insert_child_after("selection", pane).append_attribute("pane") = active;
}

void writeSheetFormatPr(pugi::xml_node ws, const Worksheet& sheet) {
    ws.append_child("sheetFormatPr").append_attribute("defaultRowHeight") =
        number(sheet.metrics().defaultRowPt).c_str();
}

// Neighbouring columns of equal pixel width share one col element: widths of 80, 80 and 64 pixels
// in columns 2 to 4 give min 2 max 3, then min 4 max 4. Columns without a width of their own are
// skipped and end a run.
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
        // Created at the first column that needs it, as the schema allows no empty cols element.
        if (!cols) cols = ws.append_child("cols");
        auto col = cols.append_child("col");
        col.append_attribute("min") = c;
        col.append_attribute("max") = last;
        col.append_attribute("width") =
            number(geometry::storedColumnWidth(px, sheet.metrics().digitPx)).c_str();
        // A width of zero pixels is how a hidden column shows here.
        if (px == 0) col.append_attribute("hidden") = 1;
        col.append_attribute("customWidth") = 1;
        c = last + 1;
    }
}

void writeMergeCells(pugi::xml_node ws, const Worksheet& sheet) {
    // The schema requires at least one mergeCell inside mergeCells.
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

// A margin of 54 points is written as 0.75; the reader multiplies by 72 again.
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
    // Scale and fit-to-pages exclude each other: the zoom is left out while fitting, and the page
    // counts otherwise. Values equal to the format's defaults (100, 1 and 1) are omitted.
    if (!page.fitToPage && page.zoom != 100) p.append_attribute("scale") = page.zoom;
    if (page.fitToPage) {
        if (page.fitToPagesWide != 1) p.append_attribute("fitToWidth") = page.fitToPagesWide;
        if (page.fitToPagesTall != 1) p.append_attribute("fitToHeight") = page.fitToPagesTall;
    }
    p.append_attribute("orientation") = page.orientation == 2 ? "landscape" : "portrait";
}

// The model keeps the first row of the new page, the file the row before it: a break at row 21 is
// written as id 20, and reading adds the 1 back.
void writeRowBreaks(pugi::xml_node ws, const Worksheet& sheet) {
    if (sheet.rowBreaks().empty()) return;
    auto breaks = ws.append_child("rowBreaks");
    const int n = static_cast<int>(sheet.rowBreaks().size());
    breaks.append_attribute("count") = n;
    // Equals count because every break below is marked manual.
    breaks.append_attribute("manualBreakCount") = n;
    for (int row : sheet.rowBreaks()) {
        auto b = breaks.append_child("brk");
        b.append_attribute("id") = row - 1;  // the last row of the page above
        // Zero-based, so the break spans the sheet's full width.
        b.append_attribute("max") = kMaxColumns - 1;
        b.append_attribute("man") = 1;
    }
}

// The id must be one in the sheet's relationships part, and the r prefix must already be declared
// on the root.
void writeDrawing(pugi::xml_node ws, const std::string& relId) {
    if (relId.empty()) return;
    ws.append_child("drawing").append_attribute("r:id") = relId.c_str();
}

pugi::xml_document worksheetDocument(const Worksheet& sheet, bool selected,
                                     const std::string& drawingRelId) {
    auto doc = newDocument();
    auto ws = doc.append_child("worksheet");
    ws.append_attribute("xmlns") = ns::kMain;
    ws.append_attribute("xmlns:r") = ns::kRel;
    writeSheetPr(ws, sheet.pageSetup());
    writeDimension(ws, sheet);
    writeSheetViews(ws, selected, sheet.frozenPanes());
    writeSheetFormatPr(ws, sheet);
    writeCols(ws, sheet);
    // Left empty to hold the place of the rows, between cols and mergeCells.
    ws.append_child("sheetData");
    writeMergeCells(ws, sheet);
    writePrintOptions(ws, sheet.pageSetup());
    writePageMargins(ws, sheet.pageSetup());
    writePageSetup(ws, sheet.pageSetup());
    writeRowBreaks(ws, sheet);
    writeDrawing(ws, drawingRelId);
    return doc;
}

void writeWorksheetPart(const Worksheet& sheet, bool selected, SharedStrings& sst,
                        const std::string& drawingRelId, const PartSink& sink) {
    writeWithRows(worksheetDocument(sheet, selected, drawingRelId), sheet, sst, {}, sink);
}

std::string worksheetPart(const Worksheet& sheet, bool selected, SharedStrings& sst,
                          const std::string& drawingRelId) {
    return wholePartWithRows(worksheetDocument(sheet, selected, drawingRelId), sheet, sst, {});
}

}  // namespace engine::xlsx
