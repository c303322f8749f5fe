// The worksheet part's writers shared by its three files: the elements written anew from
// the model (worksheet_part.cpp), the rows of sheetData (worksheet_rows.cpp), and a sheet
// read from a file written back as read (worksheet_patch.cpp).
#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/worksheet.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/readers.h"

namespace engine::xlsx {

// One function per element of <worksheet>, each appending its element to `ws` (nothing
// when the model has nothing for it).
void writeSheetPr(pugi::xml_node ws, const PageSetup& page);
void writeDimension(pugi::xml_node ws, const Worksheet& sheet);
void writeSheetViews(pugi::xml_node ws, bool selected, const FrozenPanes& frozen);
// The frozen pane first in `view`, and a selection in the pane that scrolls.
void writePane(pugi::xml_node view, const FrozenPanes& frozen);
void writeSheetFormatPr(pugi::xml_node ws, const Worksheet& sheet);
void writeCols(pugi::xml_node ws, const Worksheet& sheet);
void writeMergeCells(pugi::xml_node ws, const Worksheet& sheet);
void writePrintOptions(pugi::xml_node ws, const PageSetup& page);
void writePageMargins(pugi::xml_node ws, const PageSetup& page);
void writePageSetup(pugi::xml_node ws, const PageSetup& page);
void writeRowBreaks(pugi::xml_node ws, const Worksheet& sheet);
void writeDrawing(pugi::xml_node ws, const std::string& relId);

// What a sheet read from a file adds to the writing of its cells and rows.
struct Kept {
    const SheetSource* source = nullptr;
    std::set<long long> liveMasters;  // shared formulas whose first cell is still as read
};

// The part, in pieces to `sink`: the document (whose sheetData is empty) up to its
// sheetData, the rows, then the rest of the document. The rows, the bulk of a sheet, are
// written as text and handed on a piece at a time.
void writeWithRows(const pugi::xml_document& doc, const Worksheet& sheet, SharedStrings& sst,
                   const Kept& kept, const PartSink& sink);

// The same part as one string, the rows written straight into it.
std::string wholePartWithRows(const pugi::xml_document& doc, const Worksheet& sheet,
                              SharedStrings& sst, const Kept& kept);

// The part's document as the model gives it, its sheetData left empty for the rows.
pugi::xml_document worksheetDocument(const Worksheet& sheet, bool selected,
                                     const std::string& drawingRelId);

}  // namespace engine::xlsx
