// Undoable edits made in the workbook window: a cell's text, clearing cells, deleting a
// line shape. Each keeps what it replaced and puts it back on undo.
#pragma once

#include <QUndoCommand>
#include <memory>
#include <vector>

#include "engine/worksheet.h"

namespace sheetview {

class SetCellTextCommand : public QUndoCommand {
public:
    SetCellTextCommand(std::shared_ptr<engine::Worksheet> sheet, int row, int col, QString text);
    void redo() override;
    void undo() override;

private:
    std::shared_ptr<engine::Worksheet> sheet_;
    int row_, col_;
    QString text_;
    engine::Cell before_;
};

class ClearCellsCommand : public QUndoCommand {
public:
    ClearCellsCommand(std::shared_ptr<engine::Worksheet> sheet, const engine::CellRect& area);
    void redo() override;
    void undo() override;

private:
    std::shared_ptr<engine::Worksheet> sheet_;
    engine::CellRect area_;
    std::vector<engine::Cell> before_;
};

class DeleteShapeCommand : public QUndoCommand {
public:
    DeleteShapeCommand(std::shared_ptr<engine::Worksheet> sheet, int shapeId);
    void redo() override;
    void undo() override;

private:
    std::shared_ptr<engine::Worksheet> sheet_;
    engine::LineShape shape_;
    std::size_t index_ = 0;
};

}  // namespace sheetview
