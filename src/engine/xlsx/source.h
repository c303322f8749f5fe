// What a workbook read from a file holds beyond the engine's model: every part as read and,
// for the parts the model covers, their documents, so that saving changes only what changed.
#pragma once

#include "engine/visibility.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "engine/worksheet.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

// One worksheet part as read.
struct SheetSource {
    std::string partName;  // "xl/worksheets/sheet1.xml"
    std::string relsName;  // its relationships part; "" when it had none
    int sheetElement = 0;  // its <sheet> among those of the workbook part
    pugi::xml_document rels;
    // The worksheet without the rows of its sheetData: every element the model does not
    // cover (views, conditional formats, validation, hyperlinks...) stays here.
    pugi::xml_document dom;
    // Elements the model holds only in part: cells with details beyond the model, and the
    // attributes of rows and columns (styles, outline levels...).
    pugi::xml_document kept;
    std::unordered_map<std::uint64_t, pugi::xml_node> cells;  // cellKey(row, col)
    // Cells that follow a shared formula and hold nothing else beyond the model: the
    // formula's index (si) alone, written back as <f t="shared" si="N"/>.
    std::unordered_map<std::uint64_t, long long> sharedFollowers;
    // Cells holding a plain inline string (no runs, nothing else beyond the model), by
    // cellKey, sorted: written back as inline strings while their value stands.
    std::vector<std::uint64_t> inlineCells;
    std::unordered_map<int, pugi::xml_node> rows;
    std::vector<pugi::xml_node> cols;  // index col-1; empty nodes between
    std::vector<int> columnPx;         // index col-1, as read (0: no width given)
    std::map<int, double> rowHeights;  // row -> height as read
    std::uint64_t revision = 0;        // the sheet's revision once read
    std::uint64_t cellRevision = 0;
    bool selected = false;    // tabSelected as read
    PageSetup page;           // as read
    FrozenPanes frozen;       // as read
    std::set<int> rowBreaks;  // as read
    // The drawing part, when the sheet has one.
    std::string drawingName;
    pugi::xml_document drawing;
    std::vector<LineShape> linesAsRead;

    static std::uint64_t cellKey(int row, int col) {
        return static_cast<std::uint64_t>(row) << 16 | static_cast<std::uint32_t>(col);
    }
};

// A sheet of another kind (a chart sheet): kept with its place among the worksheets.
struct OtherSheet {
    int sheetElement = 0;      // its <sheet> among those of the workbook part
    int worksheetsBefore = 0;  // how many worksheets came before it
};

// One shared string as read: its plain text, and whether it carries more (runs, phonetics).
struct SharedString {
    std::string text;
    OutOfLineText held;  // the same text, as every cell that refers to it holds it
    bool rich = false;
    std::shared_ptr<const RichText> runs;  // its runs, when it has any
};

struct BookSource {
    std::shared_ptr<const std::string> fileBytes;  // what the parts' stored data points into
    std::vector<Part> parts;                       // as read, in the container's order
    std::string workbookName;
    std::string workbookRelsName;
    pugi::xml_document contentTypes;
    pugi::xml_document workbook;
    pugi::xml_document workbookRels;
    std::vector<OtherSheet> otherSheets;
    std::vector<std::string> sheetNames;  // worksheet names as read, in order
    int activeSheet = 1;                  // the active worksheet as read, 1-based
    std::string stylesName;               // "" when the package had none
    pugi::xml_document styles;
    std::size_t styleCount = 0;     // cell formats read; styles from here on are new
    std::string sharedStringsName;  // its text stays in parts; parsed again to add strings
    std::vector<SharedString> sharedStrings;
};

}  // namespace engine::xlsx
