// Cell borders, as the window and printing paint them: each edge the stronger of the two
// cells' styles that meet there, runs of equal edges drawn as one line with one pen.
#pragma once

#include <QPainter>

#include "engine/worksheet.h"
#include "sheetprint/sheet_painter.h"

namespace sheetprint {

// Every edge of the cells of `area` (with the right and bottom edges of its last column
// and row), neighbours of the same style along a line drawn as one.
void paintAreaEdges(QPainter& p, const engine::Worksheet& sheet, const SheetGeometry& g,
                    const engine::CellRect& area);

}  // namespace sheetprint
