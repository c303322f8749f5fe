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
    std::vector<int> gone;
    // The ids are collected first, so no shape is removed while the list is being walked.
    for (const auto& s : sheet.shapes())
        if (!hasShape(state.shapes, s.id)) gone.push_back(s.id);
    for (int id : gone) sheet.removeShape(id);
    // Going upwards means the shapes before k are already there when k is inserted: with 1, 2, 3
    // wanted and 1, 3 present, 2 goes in at position 1.
    for (std::size_t k = 0; k < state.shapes.size(); ++k) {
        const auto& want = state.shapes[k];
        if (!hasShape(sheet.shapes(), want.id))
            sheet.insertShape(k, want);
        else if (!(*sheet.findShape(want.id) == want))
            sheet.updateShape(want.id, [&](LineShape& s) { s = want; });
    }
}

void restoreEdit(const SheetEdit& edit, bool redo) {
    restoreState(*edit.sheet, redo ? edit.after : edit.before);
    if (edit.book && edit.customBefore != edit.customAfter)
        edit.book->restoreCustomXml(redo ? edit.customAfter : edit.customBefore);
}

}  // namespace engine
