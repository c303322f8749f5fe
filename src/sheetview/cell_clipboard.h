// Cell ranges on the clipboard, as other spreadsheet applications exchange them: tab-separated
// text (a cell with a tab, a line end or a quote in quotes) and an HTML table.
#pragma once

#include <QString>
#include <vector>

class QMimeData;

namespace sheetview {

using CellGrid = std::vector<std::vector<QString>>;  // rows of cell texts

// The widest span a pasted HTML cell keeps (a sheet holds 16,384 columns; tables copied from
// office programs span a few).
inline constexpr int kMaxPastedSpan = 1024;

QString tsvOf(const CellGrid& cells);
CellGrid parseTsv(const QString& text);
QString htmlOf(const CellGrid& cells);
// The first table of an HTML text; empty when it has none.
CellGrid parseHtmlTable(const QString& html);

// Both forms, for the clipboard.
QMimeData* mimeOf(const CellGrid& cells);
// What the clipboard holds as cells: its text, else its HTML table.
CellGrid gridOf(const QMimeData& data);

}  // namespace sheetview
