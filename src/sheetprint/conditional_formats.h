// The conditional formats of a cell as the spreadsheet applies them: cell value rules,
// top and bottom, duplicates and uniques, colour scales and data bars, by priority, for
// the window and the printer alike.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <optional>
#include <utility>

#include "engine/worksheet.h"

namespace sheetprint {

struct ConditionalLook {
    std::optional<QColor> fill, font;
    std::optional<bool> bold, italic, underline, strike;
    std::optional<std::pair<double, QColor>> bar;  // a data bar: its length (0..1), colour
};

// What the sheet's conditional formats make of the cell (nothing for most cells).
ConditionalLook conditionalLook(const engine::Worksheet& sheet, int row, int col);

// The look's fill and data bar over `rect`.
void paintConditionalFill(QPainter& p, const QRect& rect, const ConditionalLook& look);

}  // namespace sheetprint
