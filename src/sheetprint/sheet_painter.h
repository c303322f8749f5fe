// Painting a worksheet's cells, borders and line shapes the way the spreadsheet shows
// them, in pixels at 96 dpi. The workbook window paints cell by cell through it, and
// printing paints a whole area through it, so screen and PDF look the same.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <cstdint>
#include <functional>

#include <QRect>
#include <QString>
#include <optional>
#include <vector>
#include "sheetprint/arrowhead.h"

#include "engine/cell_ref.h"
#include "engine/worksheet.h"

namespace sheetprint {

// Once per program: the Japanese default faces drawn with the IPA fonts.
void installFontSubstitutes();

// Pixel positions of column and row edges, from the engine's geometry. `rows` and
// `columns` are the extent shown; an edge beyond it (a merge reaching further) is summed
// when first asked for, and an index past the sheet's last row or column is taken as the
// sheet's far edge, so that no index reads outside.
class SheetGeometry {
public:
    SheetGeometry(const engine::Worksheet& sheet, int rows, int columns);
    int x(int col) const { return edge(x_, col, engine::kMaxColumns, true); }  // left edge
    int y(int row) const { return edge(y_, row, engine::kMaxRows, false); }    // top edge
    // The column or row a pixel position falls in (the last one past the sheet's end).
    int columnAt(double px) const { return at(x_, px, engine::kMaxColumns, true); }
    int rowAt(double px) const { return at(y_, px, engine::kMaxRows, false); }
    QRect cellRect(int row, int col) const;
    QRect areaRect(const engine::CellRect& r) const;
    int rows() const { return rows_; }
    int columns() const { return columns_; }

private:
    int edge(std::vector<int>& edges, int index, int last, bool columns) const;
    int at(std::vector<int>& edges, double px, int last, bool columns) const;

    const engine::Worksheet* sheet_;
    int rows_, columns_;
    mutable std::vector<int> x_;  // x_[c - 1]: left edge of column c
    mutable std::vector<int> y_;
};

int rowPixels(double points);
QFont cellFont(const engine::StyleBook& book, const engine::CellStyle& style);
QColor paletteColour(int index);
// The colour of a 0xRRGGBB value.
QColor rgbColour(std::uint32_t rgb);

// The merge a cell belongs to, or nullptr.
const engine::CellRect* mergeAt(const engine::Worksheet& sheet, int row, int col);

// A style's fill and text colours as shown: the file's own colours (RGB, theme, tint) while
// the model's index is the one read, else the palette's; no fill, and black text, when
// the style has none.
std::optional<QColor> fillColour(const engine::StyleBook& book, const engine::CellStyle& style);
QColor fontColour(const engine::StyleBook& book, const engine::CellStyle& style);

// Background fill of a cell (nothing for an unfilled cell).
void paintFill(QPainter& p, const QRect& rect, const engine::StyleBook& book,
               const engine::CellStyle& style);

// The text a cell shows in a cell `width` pixels wide (its inner width, without the
// margins): a fill repeated to the width; a number that does not fit in fewer General digits,
// else a row of # (a number is never cut).
QString shownText(const engine::Worksheet& sheet, int row, int col, double width);

// The cell's text inside `rect`; `room` is where it may run on (empty neighbours).
void paintText(QPainter& p, const engine::Worksheet& sheet, int row, int col, const QRect& rect,
               const QRect& room);

// Where a cell's text may run on into empty neighbours (itself when it fits).
QRect textRoom(const engine::Worksheet& sheet, const SheetGeometry& g, int row, int col,
               int lastColumn);

// The column whose text runs over this empty cell, or 0.
int textSource(const engine::Worksheet& sheet, const SheetGeometry& g, int row, int col,
               int lastColumn);

// The left and top edges of a cell, each the stronger of the two cells' styles that meet
// there; with `closing`, the right and bottom edges too (for the last row and column).
void paintEdges(QPainter& p, const engine::Worksheet& sheet, const SheetGeometry& g, int row,
                int col, bool closeRight, bool closeBottom);

// Line shapes; `origin` is the pixel position of the sheet's top-left corner.
void paintShapes(QPainter& p, const engine::Worksheet& sheet, QPointF origin, int selectedId = 0);
// The same through `place` (sheet pixels -> painter), lines `scale` times as thick: a view
// whose columns and rows are not the sheet's own pixels (zoomed) places each point by the
// cell it falls in.
using PlacePoint = std::function<QPointF(QPointF)>;
void paintShapes(QPainter& p, const engine::Worksheet& sheet, const PlacePoint& place, double scale,
                 int selectedId);
QPointF shapePoint(double xPoints, double yPoints);

// Everything of `area`, in the sheet's own pixels; grid lines (outside merges) when asked,
// as a sheet prints with its grid.
void paintArea(QPainter& p, const engine::Worksheet& sheet, const engine::CellRect& area,
               bool gridLines = false);

}  // namespace sheetprint
