// Painting what a sheet's drawing holds besides lines, for the window and the printer:
// pictures (a framed placeholder for a format Qt cannot read), shapes and text boxes with
// their fill, line and text, and charts as a frame with their title.
#pragma once

#include <QPainter>
#include <QPointF>

#include "engine/worksheet.h"
#include "sheetprint/sheet_painter.h"

namespace sheetprint {

// Every drawn object of `sheet`, `origin` being the sheet's top-left corner in pixels.
void paintDrawnObjects(QPainter& p, const engine::Worksheet& sheet, QPointF origin);
// The same through `place` (sheet pixels -> painter), as paintShapes places lines.
void paintDrawnObjects(QPainter& p, const engine::Worksheet& sheet, const PlacePoint& place);

}  // namespace sheetprint
