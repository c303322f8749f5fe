// The edits, through the engine's own operations.
#include "sheetview/edit_commands.h"

#include <utility>

#include <algorithm>
#include <cmath>

namespace sheetview {

namespace {
// A change already made once: the stack's first redo is that change.
class AppliedEdit : public QUndoCommand {
public:
    // The base class is initialised before the members, so `inner->text()` is read while `inner`
    // still holds the command; the moves come after.
    AppliedEdit(std::unique_ptr<QUndoCommand> inner, std::function<void(const QString&)> failed)
        : QUndoCommand(inner->text()), inner_(std::move(inner)), failed_(std::move(failed)) {}
    void redo() override {
        // `QUndoStack::push` calls redo at once. `pushApplied` has already made the change by
        // then, so this first call only clears the flag; later calls reach `inner_`.
        if (std::exchange(applied_, false)) return;
        guarded([this] { inner_->redo(); }, [this] { inner_->undo(); });
    }
    void undo() override {
        guarded([this] { inner_->undo(); }, [this] { inner_->redo(); });
    }

private:
    // Runs `change` and, if it throws, `back`, so that a change that failed halfway is reversed.
    // Redo and undo pass the same pair in opposite roles. A failure of `back` is swallowed, and
    // the obsolete mark makes the stack drop the command.
    template <class Do, class Back>
    void guarded(Do change, Back back) {
        try {
            change();
        } catch (const std::exception& e) {
            try {
                back();
            } catch (const std::exception&) {
                // (the first reason is the one given)
            }
            setObsolete(true);
            if (failed_) failed_(QString::fromUtf8(e.what()));
        }
    }
    std::unique_ptr<QUndoCommand> inner_;
    std::function<void(const QString&)> failed_;
    bool applied_ = true;
};
}  // namespace

QString pushApplied(QUndoStack& stack, std::unique_ptr<QUndoCommand> command,
                    std::function<void(const QString&)> failed) {
    // The change is tried before the stack sees the command: on failure the `unique_ptr` still
    // owns it and destroys it on return, and the stack's redo history stays as it was.
    try {
        command->redo();
    } catch (const std::exception& e) {
        const QString reason = QString::fromUtf8(e.what());
        try {
            command->undo();
        } catch (const std::exception&) {
            // (the first reason is the one given)
        }
        return reason;
    }
    stack.push(new AppliedEdit(std::move(command), std::move(failed)));
    return {};
}

// `before_` is read through the member `sheet_`, as the parameter has been moved from by then.
// This needs `sheet_` to stay declared ahead of `before_` in the class.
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

CellAreaCommand::CellAreaCommand(std::shared_ptr<engine::Worksheet> sheet,
                                 const engine::CellRect& area)
    : sheet_(std::move(sheet)), area_(area) {
    // Cells are kept row by row, the order undo walks with its single counter. For rows 2 to 3 and
    // columns 2 to 4, `before_[4]` is row 3, column 3. Both loops must change together.
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) before_.push_back(sheet_->cellAt(r, c));
}

void CellAreaCommand::undo() {
    std::size_t i = 0;
    for (int r = area_.top; r <= area_.bottom; ++r)
        for (int c = area_.left; c <= area_.right; ++c) sheet_->restoreCell(r, c, before_[i++]);
}

ClearCellsCommand::ClearCellsCommand(std::shared_ptr<engine::Worksheet> sheet,
                                     const engine::CellRect& area)
    : CellAreaCommand(std::move(sheet), area) {
    setText(QStringLiteral("削除 %1").arg(QString::fromStdString(engine::rectName(area))));
}

void ClearCellsCommand::redo() { sheet_->clearContents(area_); }

namespace {
// The cells `texts` cover from `top`, `left` on, within the sheet.
engine::CellRect pastedArea(int top, int left, const std::vector<std::vector<QString>>& texts) {
    // Width and height are at least 1, so an empty grid still gives a valid area of one cell. The
    // longest row sets the width.
    std::size_t width = 1;
    for (const auto& row : texts) width = std::max(width, row.size());
    // Clipped at the sheet's end: five rows pasted with `top` on the last row but one give min(5,
    // 2) = 2 rows.
    const int rows = std::min(static_cast<int>(std::max<std::size_t>(texts.size(), 1)),
                              engine::kMaxRows - top + 1);
    const int columns = std::min(static_cast<int>(width), engine::kMaxColumns - left + 1);
    return {top, left, top + rows - 1, left + columns - 1};
}
}  // namespace

// `pastedArea` measures `texts` before the move into `texts_` empties it, because the base class
// is built first.
SetCellsCommand::SetCellsCommand(std::shared_ptr<engine::Worksheet> sheet, int top, int left,
                                 std::vector<std::vector<QString>> texts, const QString& name)
    : CellAreaCommand(std::move(sheet), pastedArea(top, left, texts)), texts_(std::move(texts)) {
    setText(name + QStringLiteral(" ") + QString::fromStdString(engine::rectName(area_)));
}

// Walks the area, not the texts, so texts clipped by `pastedArea` are never reached and short rows
// are filled up with empty texts. With {{a, b}, {c}} the area is 2 by 2, and the cell right of c
// has i = 1 against a row size of 1, so it is cleared.
void SetCellsCommand::redo() {
    const std::vector<QString> none;
    for (int r = area_.top; r <= area_.bottom; ++r) {
        const auto k = static_cast<std::size_t>(r - area_.top);
        const auto& row = k < texts_.size() ? texts_[k] : none;
        for (int c = area_.left; c <= area_.right; ++c) {
            const auto i = static_cast<std::size_t>(c - area_.left);
            const QString text = i < row.size() ? row[i] : QString();
            if (text.isEmpty())
                sheet_->clearContents(engine::cellRect(r, c));
            else
                sheet_->setText(engine::cellRect(r, c), text.toStdString());
        }
    }
}

DeleteShapeCommand::DeleteShapeCommand(std::shared_ptr<engine::Worksheet> sheet, int shapeId,
                                       const std::vector<engine::CellAddress>& labels)
    : sheet_(std::move(sheet)) {
    // The label cells are copied here, before the first redo clears them.
    for (const auto& at : labels) labels_.emplace_back(at, sheet_->cellAt(at.row, at.col));
    const auto& shapes = sheet_->shapes();
    const auto it =
        std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) { return s.id == shapeId; });
    if (it != shapes.end()) {
        shape_ = *it;
        // The position is kept so that undo puts the shape back at its old place among the sheet's
        // shapes, not at the end.
        index_ = static_cast<std::size_t>(it - shapes.begin());
    }
    setText(QStringLiteral("線の削除"));
}

void DeleteShapeCommand::redo() {
    sheet_->removeShape(shape_.id);
    for (const auto& [at, cell] : labels_) sheet_->clearContents(engine::cellRect(at.row, at.col));
}

void DeleteShapeCommand::undo() {
    sheet_->insertShape(index_, shape_);
    for (const auto& [at, cell] : labels_) sheet_->restoreCell(at.row, at.col, cell);
}

FreezePanesCommand::FreezePanesCommand(std::shared_ptr<engine::Worksheet> sheet,
                                       engine::FrozenPanes panes)
    : sheet_(std::move(sheet)), before_(sheet_->frozenPanes()), after_(panes) {
    setText(panes.any() ? QStringLiteral("ウィンドウ枠の固定")
                        : QStringLiteral("ウィンドウ枠固定の解除"));
}

MoveShapeCommand::MoveShapeCommand(std::shared_ptr<engine::Worksheet> sheet, int shapeId, double dx,
                                   double dy)
    : sheet_(std::move(sheet)), id_(shapeId), dx_(dx), dy_(dy) {
    // A copy of the whole shape, so undo does not depend on a pointer into the sheet.
    if (const engine::LineShape* s = sheet_->findShape(shapeId)) before_ = *s;
    setText(QStringLiteral("線の移動"));
}

// Adds to the shape as it now stands, so each further redo relies on an undo having put `before_`
// back first; two in a row would move the line twice.
void MoveShapeCommand::redo() {
    sheet_->updateShape(
        id_, [this](engine::LineShape& s) { s.x1 += dx_, s.x2 += dx_, s.y1 += dy_, s.y2 += dy_; });
}

void MoveShapeCommand::undo() {
    sheet_->updateShape(id_, [this](engine::LineShape& s) { s = before_; });
}

RecordedEditCommand::RecordedEditCommand(std::shared_ptr<const engine::SheetEdit> edit,
                                         const QString& text, std::function<void(bool)> followUp)
    : edit_(std::move(edit)), followUp_(std::move(followUp)) {
    setText(text);
}

void RecordedEditCommand::redo() {
    if (done_) {
        done_ = false;
        return;
    }
    // `true` restores the state after the edit, `false` in undo the one before. `followUp_` runs
    // last, so it finds the sheet already changed, and is not reached if the restore throws.
    engine::restoreEdit(*edit_, true);
    if (followUp_) followUp_(true);
}

void RecordedEditCommand::undo() {
    engine::restoreEdit(*edit_, false);
    if (followUp_) followUp_(false);
}

std::vector<engine::CellAddress> RecordedEditCommand::labelsAlong(
    const engine::LineShape& line) const {
    const engine::SheetState& before = edit_->before;
    const engine::SheetState& after = edit_->after;
    const engine::Worksheet& sheet = *edit_->sheet;
    // Only a line this edit drew qualifies: present after it and absent before it.
    if (!engine::hasShape(after.shapes, line.id) || engine::hasShape(before.shapes, line.id))
        return {};
    constexpr double kSlack = 0.01;  // points
    const double left = std::min(line.x1, line.x2), right = std::max(line.x1, line.x2);
    std::vector<engine::CellAddress> out;
    // `i` runs row by row over `after.area` and indexes both cell lists, so they must cover the
    // same area in that order. It advances in the loop header so that `continue` cannot skip a
    // step.
    std::size_t i = 0;
    for (int r = after.area.top; r <= after.area.bottom; ++r)
        for (int c = after.area.left; c <= after.area.right; ++c, ++i) {
            const engine::Cell& wrote = after.cells[i];
            if (wrote.text == before.cells[i].text || wrote.kind != engine::ValueKind::Text)
                continue;
            // The top of row r + 1 is the bottom edge of row r. Only the line's first end is
            // compared.
            if (std::abs(sheet.rowTop(r + 1) - line.y1) > kSlack) continue;
            const double x = sheet.columnLeft(c);
            // The left end counts and the right end does not: for a line from 100 to 200 points,
            // cells starting at 100 and 150 pass, while one starting at 200 lies beyond the line.
            if (x < left - kSlack || x >= right - kSlack) continue;
            // The live cell is compared too, so a label typed over since the edit is left out.
            const engine::Cell now = sheet.cellAt(r, c);
            if (now.text == wrote.text && now.kind == wrote.kind) out.push_back({r, c});
        }
    return out;
}

}  // namespace sheetview
