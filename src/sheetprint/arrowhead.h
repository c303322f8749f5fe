// The six arrowhead styles of a line shape (1 none .. 6 oval), painted at one end of a
// line: shared by the sheet, the PDF and the bar panel's pictures. Needs no workbook.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace sheetprint {

// An arrowhead of style 1..6 (none, triangle, open, stealth, diamond, oval) at `tip`, for a
// line coming from `from`; the bar panel's pictures draw with it too.
void drawArrowhead(QPainter& p, int style, QPointF tip, QPointF from, double weightPx,
                   const QColor& colour);

}  // namespace sheetprint
