// Row numbers and column letters printed around each page when the sheet asks for them:
// the bands' size and their painting.
#pragma once

#include <QPainter>
#include <QSizeF>
#include <utility>
#include <vector>

#include "engine/worksheet.h"

namespace sheetprint {

class SheetGeometry;

// The left band's width and the top band's height in pixels (unscaled), wide enough for
// the numbers of rows up to `lastRow`; empty when the sheet does not print headings.
QSizeF headingSize(const engine::Worksheet& sheet, int lastRow);

// The bands of a page whose cells start at `origin` (the corner inside the bands): the
// letters of `columns` left to right above, the numbers of `rows` top to bottom at the
// left, each run of columns or rows one after the other (print titles first).
void paintHeadings(QPainter& p, const engine::Worksheet& sheet, const SheetGeometry& g,
                   const std::vector<std::pair<int, int>>& columns,
                   const std::vector<std::pair<int, int>>& rows, QSizeF size);

}  // namespace sheetprint
