// A sheet's cells in an area and its line shapes as they are at one moment, and an edit as
// the state before and after it: what a failed write is taken back to, and what undo uses.
#pragma once

#include <memory>
#include <vector>

#include "engine/worksheet.h"

namespace engine {

struct SheetState {
    CellRect area;
    std::vector<Cell> cells;
    std::vector<LineShape> shapes;
};
SheetState captureState(const Worksheet& sheet, const CellRect& area);
// Puts the area's cells and the shapes back as `state` holds them, touching only what
// differs.
void restoreState(Worksheet& sheet, const SheetState& state);

// An edit already made on `sheet`, from `before` to `after` (the same area).
struct SheetEdit {
    std::shared_ptr<Worksheet> sheet;
    SheetState before, after;
};

// Whether `id` names one of `shapes`.
bool hasShape(const std::vector<LineShape>& shapes, int id);

}  // namespace engine
