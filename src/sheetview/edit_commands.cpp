// The edits, through the engine's own operations.
#include "sheetview/edit_commands.h"

#include <algorithm>

namespace sheetview {

SetCellTextCommand::SetCellTextCommand(std::shared_ptr<engine::Worksheet> sheet, int row, int col,
                                       QString text)
    : sheet_(std::move(sheet)),
      row_(row),
      col_(col),
      text_(std::move(text)),
      before_(sheet_->cellAt(row, col)) {
    setText(QStringLiteral("入力 %1").arg(QString::fromStdString(engine::cellName(row, col))));
}

void SetCellTextCommand::redo() {
    sheet_->setText(engine::cellRect(row_, col_), text_.toStdString());
}
void SetCellTextCommand::undo() { sheet_->restoreCell(row_, col_, before_); }

ClearCellsCommand::ClearCellsCommand(std::shared_ptr<engine::Worksheet> sheet,
                                     const engine::CellRect& area)
    : sheet_(std::move(sheet)), area_(area) {
    setText(QStringLiteral("削除 %1").arg(QString::fromStdString(engine::rectName(area))));
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) before_.push_back(sheet_->cellAt(r, c));
}

void ClearCellsCommand::redo() { sheet_->clearContents(area_); }

void ClearCellsCommand::undo() {
    std::size_t i = 0;
    for (int r = area_.top; r <= area_.bottom; ++r)
        for (int c = area_.left; c <= area_.right; ++c) sheet_->restoreCell(r, c, before_[i++]);
}

DeleteShapeCommand::DeleteShapeCommand(std::shared_ptr<engine::Worksheet> sheet, int shapeId)
    : sheet_(std::move(sheet)) {
    const auto& shapes = sheet_->shapes();
    const auto it =
        std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) { return s.id == shapeId; });
    if (it != shapes.end()) {
        shape_ = *it;
        index_ = static_cast<std::size_t>(it - shapes.begin());
    }
    setText(QStringLiteral("線の削除"));
}

void DeleteShapeCommand::redo() { sheet_->removeShape(shape_.id); }
void DeleteShapeCommand::undo() { sheet_->insertShape(index_, shape_); }

}  // namespace sheetview
