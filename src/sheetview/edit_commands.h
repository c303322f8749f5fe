// Undoable edits made in the workbook window: a cell's text, clearing cells, deleting or
// moving a line shape; and an edit made elsewhere (a bar written through automation), recorded as
// the state of its area before and after. Each keeps what it replaced and puts it back.
#pragma once

#include <QUndoCommand>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <vector>

#include "engine/formula.h"
#include "engine/sheet_state.h"
#include "engine/worksheet.h"

namespace sheetview {

// Runs `command`'s change once here and, when the engine takes it, pushes it on `stack` (its
// first redo is that change); when the engine refuses it (a cell too long, a range too
// large), the change is taken back, nothing is pushed, and the reason is returned. Empty
// when pushed. Redone or undone later from the stack, a change that fails takes itself
// back, leaves the stack and gives its reason to `failed`.
QString pushApplied(QUndoStack& stack, std::unique_ptr<QUndoCommand> command,
                    std::function<void(const QString&)> failed);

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

// An edit of an area's cells: what the area held is kept when the command is made and put
// back on undo.
class CellAreaCommand : public QUndoCommand {
public:
    void undo() override;
    const engine::CellRect& area() const { return area_; }

protected:
    CellAreaCommand(std::shared_ptr<engine::Worksheet> sheet, const engine::CellRect& area);
    std::shared_ptr<engine::Worksheet> sheet_;
    engine::CellRect area_;

private:
    std::vector<engine::Cell> before_;
};

class ClearCellsCommand : public CellAreaCommand {
public:
    ClearCellsCommand(std::shared_ptr<engine::Worksheet> sheet, const engine::CellRect& area);
    void redo() override;
};

// Texts put into the cells from `top`, `left` on, as typed (a paste): an empty text clears
// its cell; what reaches past the sheet's last row or column is left out.
class SetCellsCommand : public CellAreaCommand {
public:
    SetCellsCommand(std::shared_ptr<engine::Worksheet> sheet, int top, int left,
                    std::vector<std::vector<QString>> texts, const QString& name);
    void redo() override;

private:
    std::vector<std::vector<QString>> texts_;
};

// A line shape deleted, and with it the label cells given (a bar's labels along it).
class DeleteShapeCommand : public QUndoCommand {
public:
    DeleteShapeCommand(std::shared_ptr<engine::Worksheet> sheet, int shapeId,
                       const std::vector<engine::CellAddress>& labels = {});
    void redo() override;
    void undo() override;

private:
    std::shared_ptr<engine::Worksheet> sheet_;
    engine::LineShape shape_;
    std::size_t index_ = 0;
    std::vector<std::pair<engine::CellAddress, engine::Cell>> labels_;  // as they were
};

// A line shape moved by `dx`, `dy` points, both ends alike (a loose line dragged by cells).
class MoveShapeCommand : public QUndoCommand {
public:
    MoveShapeCommand(std::shared_ptr<engine::Worksheet> sheet, int shapeId, double dx, double dy);
    void redo() override;
    void undo() override;

private:
    std::shared_ptr<engine::Worksheet> sheet_;
    int id_;
    double dx_, dy_;
    engine::LineShape before_;  // put back exactly, not moved back
};

// The sheet's frozen panes set anew (表示 → ウィンドウ枠の固定, or its undoing).
class FreezePanesCommand : public QUndoCommand {
public:
    FreezePanesCommand(std::shared_ptr<engine::Worksheet> sheet, engine::FrozenPanes panes);
    void redo() override { sheet_->setFrozenPanes(after_); }
    void undo() override { sheet_->setFrozenPanes(before_); }

private:
    std::shared_ptr<engine::Worksheet> sheet_;
    engine::FrozenPanes before_, after_;
};

// An edit already made, from `before` to `after`: undo restores `before`, redo `after`.
// `followUp` runs after each undo (false) and each later redo (true): the window that made
// the edit winds its own state back and forth with it.
class RecordedEditCommand : public QUndoCommand {
public:
    RecordedEditCommand(std::shared_ptr<const engine::SheetEdit> edit, const QString& text,
                        std::function<void(bool redone)> followUp = {});
    void redo() override;
    void undo() override;

    const std::shared_ptr<engine::Worksheet>& sheet() const { return edit_->sheet; }
    // The cells this edit wrote a text into along `line`, when the edit drew that line (a
    // bar's label: on the row whose bottom edge the line starts on, between its ends),
    // that still hold what it wrote.
    std::vector<engine::CellAddress> labelsAlong(const engine::LineShape& line) const;

private:
    std::shared_ptr<const engine::SheetEdit> edit_;
    std::function<void(bool)> followUp_;
    bool done_ = true;  // pushed after the edit: the first redo has nothing to do
};

}  // namespace sheetview
