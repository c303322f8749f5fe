// Capturing and restoring an area of a sheet with its shapes.
#include "engine/sheet_state.h"

#include <algorithm>

namespace engine {

// Shapes are matched by id alone, so a shape that was moved or restyled still counts as present.
bool hasShape(const std::vector<LineShape>& shapes, int id) {
    return std::any_of(shapes.begin(), shapes.end(), [id](const auto& s) { return s.id == id; });
}

SheetState captureState(const Worksheet& sheet, const CellRect& area) {
    SheetState s{area, {}, sheet.shapes()};
    // Cells are stored row by row, left to right: in a 2 by 3 area, index 3 is the first cell of
    // the second row. restoreState must walk the area in the same order.
    s.cells.reserve(static_cast<std::size_t>(area.cellCount()));
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) s.cells.push_back(sheet.cellAt(r, c));
    return s;
}

void restoreState(Worksheet& sheet, const SheetState& state) {
    std::size_t i = 0;
    for (int r = state.area.top; r <= state.area.bottom; ++r)
        for (int c = state.area.left; c <= state.area.right; ++c, ++i)
            if (!(sheet.cellAt(r, c) == state.cells[i])) sheet.restoreCell(r, c, state.cells[i]);
    // The shapes as a whole, in one pass: a sheet of thousands of bars is put back at once.
    if (sheet.shapes() != state.shapes) sheet.setShapes(state.shapes);
}

void restoreEdit(const SheetEdit& edit, bool redo) {
    restoreState(*edit.sheet, redo ? edit.after : edit.before);
    if (edit.book && edit.customBefore != edit.customAfter)
        edit.book->restoreCustomXml(redo ? edit.customAfter : edit.customBefore);
}

}  // namespace engine
