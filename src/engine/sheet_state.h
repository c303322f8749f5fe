// A sheet's cells in an area and its line shapes as they are at one moment, and an edit as
// the state before and after it: what a failed write is taken back to, and what undo uses.
#pragma once

#include <memory>
#include <vector>

#include "engine/workbook.h"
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

// An edit already made on `sheet`, from `before` to `after` (the same area), and the
// workbook's custom XML data before and after it (a bar's record is written with the bar).
struct SheetEdit {
    std::shared_ptr<Worksheet> sheet;
    SheetState before, after;
    std::shared_ptr<Workbook> book;  // null: the edit left the custom XML data alone
    std::vector<CustomXml> customBefore, customAfter;
};
// Puts the edit's side back as it was `before` (or `after` with `redo`).
void restoreEdit(const SheetEdit& edit, bool redo);

// Whether `id` names one of `shapes`.
bool hasShape(const std::vector<LineShape>& shapes, int id);

}  // namespace engine
