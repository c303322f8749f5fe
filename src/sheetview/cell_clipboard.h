// Cell ranges on the clipboard, as other spreadsheet applications exchange them: tab-separated
// text (a cell with a tab, a line end or a quote in quotes) and an HTML table.
#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

#include "core/xl_constants.h"

class QMimeData;

namespace sheetview {

using CellGrid = std::vector<std::vector<QString>>;  // rows of cell texts

// The widest span a pasted HTML cell keeps (a sheet holds 16,384 columns; tables copied from
// office programs span a few).
inline constexpr int kMaxPastedSpan = 1024;

// Where a paste can go: the rows and columns from its first cell to the sheet's edges, and
// the most cells one edit changes. What lies past the edges is not read.
struct PasteRoom {
    int rows = xl::kSheetRows, columns = xl::kSheetColumns;
    long long cells = xl::kMaxCellsPerCall;
};

// A paste larger than its room's cells, refused as soon as it is seen to be, with the
// reason in the user's words.
class PasteTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString tsvOf(const CellGrid& cells);
CellGrid parseTsv(const QString& text, const PasteRoom& room = {});
QString htmlOf(const CellGrid& cells);
// The first table of an HTML text; empty when it has none.
CellGrid parseHtmlTable(const QString& html, const PasteRoom& room = {});

// Both forms, for the clipboard.
QMimeData* mimeOf(const CellGrid& cells);
// What the clipboard holds as cells: its text, else its HTML table.
CellGrid gridOf(const QMimeData& data, const PasteRoom& room = {});

}  // namespace sheetview
