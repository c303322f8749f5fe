// The readers of the parts the model covers, one per kind of part (each beside its writer),
// and the writers that put a read part back with the model's changes.
#pragma once

#include "engine/visibility.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/xlsx/parts.h"
#include "engine/xlsx/source.h"

namespace engine {
class StyleBook;
class Workbook;
}  // namespace engine

namespace engine::xlsx {

// The relationship id on `node` (r:id, whatever the prefix).
std::string relationshipIdOf(pugi::xml_node node);
// One worksheet of the sheet list to write: its <sheet> as read (index among the sheets of
// the workbook part) or, for a new one, -1 and its relationship.
struct SheetEntry {
    int sheetElement = -1;
    std::string name;
    std::string relId;
};
// The workbook part as read with the sheet list and active sheet (1-based, among the
// worksheets; 0 keeps the tab active as read) as they are now; `recalculate` asks readers
// to compute every formula.
std::string workbookPart(const BookSource& src, const std::vector<SheetEntry>& worksheets,
                         int activeSheet, bool recalculate);

// The colours a style's colour element may name: the theme's scheme (light 1, dark 1,
// light 2, dark 2, accent 1..6, hyperlinks) and the indexed colours the styles redefine.
struct ColourTables {
    std::vector<std::uint32_t> theme;
    std::vector<std::uint32_t> indexed;  // empty: the default palette
};
// The scheme of a theme part (the default theme's where it says nothing).
std::vector<std::uint32_t> readThemeColours(const pugi::xml_document& doc);
// A drawing's scheme colour by name (lt1, bg1, accent1...) in `theme` (the default theme's
// where it is empty); nullopt for a name the scheme does not have.
std::optional<std::uint32_t> schemeColour(std::string_view name,
                                          const std::vector<std::uint32_t>& theme);
// A colour element (<color>, <fgColor>...) as 0xRRGGBB; nullopt for automatic or none.
std::optional<std::uint32_t> colourOf(pugi::xml_node color, const ColourTables& tables);
// The tables of a workbook whose styles have been read.
ColourTables coloursOf(const StyleBook& book);
// A font's on-off element (<b/>, <i val="0"/>...): nullopt when the font does not say.
std::optional<bool> fontFlag(pugi::xml_node font, const char* name);

// The strings of the table, each rich one with its runs (colours by `colours`).
std::vector<SharedString> readSharedStrings(const pugi::xml_document& doc,
                                            const ColourTables& colours);
// The runs (<r>) of a string item (<si>, <is>); empty when it has none.
RichText readRuns(pugi::xml_node item, const ColourTables& colours);

// The styles' cell formats into `book`, each with its look (colours by the book's theme).
void readStyles(const pugi::xml_document& doc, const std::string& partName, StyleBook& book);
// The part as read with a cell format for each style added since.
std::string stylesPart(const pugi::xml_document& asRead, std::size_t countAsRead,
                       const StyleBook& book);

// What a sheet needs from the rest of the package while it is read.
class MemoryBudget;
struct SheetContext {
    const std::vector<SharedString>* sharedStrings;
    std::size_t styleCount;
    std::string fileName;
    const MemoryBudget* budget = nullptr;  // checked as the cells are read, when given
    // The part parsed as one document instead of its rows piece by piece: the same result,
    // for comparing the two.
    bool wholeDocument = false;
};
// Reads the worksheet part `bytes` into `sheet` and `source` (its kept elements). The rows
// are parsed in place: `bytes` is left changed.
void readWorksheet(std::string& bytes, const SheetContext& ctx, Worksheet& sheet,
                   SheetSource& source);
// The same, the part inflated and parsed a window at a time as it comes from `in`.
class PartStream;
void readWorksheet(PartStream& in, const SheetContext& ctx, Worksheet& sheet, SheetSource& source);
// The worksheet as read with the model's changes.
std::string worksheetPart(const SheetSource& source, const Worksheet& sheet, bool selected,
                          SharedStrings& sst, const std::string& drawingRelId);

// Reads the line shapes of a drawing part into the sheet.
// The part a relationship of the drawing points at, by its id; nullptr for none.
using RelatedPart = std::function<const std::string*(std::string_view id)>;
// The drawing's lines into the sheet's shapes (and `lines`, as read), and what else it
// shows (pictures, shapes, charts) into the sheet's drawn objects.
void readDrawing(const SheetSource& source, Worksheet& sheet, std::vector<LineShape>& lines,
                 const RelatedPart& related);
// The pictures of the header and footer from the sheet's header drawing (VML, its
// legacyDrawingHF): each shape's place (its id, LH .. RF) and size, its image by the id
// its imagedata names.
void readHeaderFooterPictures(const pugi::xml_document& vml, Worksheet& sheet,
                              const RelatedPart& related);
// The drawing as read with the sheet's lines as they are now.
std::string drawingPart(const SheetSource& source, const Worksheet& sheet);

}  // namespace engine::xlsx
