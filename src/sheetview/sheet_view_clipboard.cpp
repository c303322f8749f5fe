// The sheet view's cells on the clipboard: copied as shown, pasted as typed.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "core/xl_constants.h"
#include "sheetview/cell_clipboard.h"
#include "sheetview/edit_commands.h"
#include "sheetview/sheet_view.h"
#include "ui/dialogs.h"

namespace sheetview {

// Works on the selection's bounding range: with only B2 and D4 picked, all nine cells of B2:D4 are
// copied, and a cut hands the same nine to the clear.
void SheetView::copyCells(bool cut) {
    const auto area = selectedArea();
    if (!area) return;
    const engine::Worksheet& s = *model_->sheet();
    CellGrid cells;
    for (int r = area->top; r <= area->bottom; ++r) {
        auto& row = cells.emplace_back();
        for (int c = area->left; c <= area->right; ++c)
            row.push_back(QString::fromStdString(s.displayText(r, c)));
    }
    // Filled before the clear below, so a cut the engine refuses still leaves the copied text on
    // the clipboard.
    QApplication::clipboard()->setMimeData(mimeOf(cells));
    if (cut) {
        auto* clear = new ClearCellsCommand(model_->sheet(), *area);
        clear->setText(
            QStringLiteral("切り取り %1").arg(QString::fromStdString(engine::rectName(*area))));
        pushOwnEdit(clear);
    }
}

void SheetView::pasteCells() {
    const QMimeData* held = QApplication::clipboard()->mimeData();
    const QModelIndex at = currentIndex();
    if (!held || !at.isValid()) return;
    CellGrid cells;
    // The room left counts the current cell itself: at sheet row 10, at.row() is 9, which leaves
    // kMaxRows - 9 rows.
    try {
        // From the current cell to the sheet's edges.
        cells = gridOf(*held, {engine::kMaxRows - at.row(), engine::kMaxColumns - at.column(),
                               xl::kMaxCellsPerCall});
    } catch (const PasteTooLarge& e) {
        ui::showError(this, QString::fromStdString(e.what()));
        return;
    }
    if (cells.empty()) return;
    auto* paste = new SetCellsCommand(model_->sheet(), at.row() + 1, at.column() + 1,
                                      std::move(cells), QStringLiteral("貼り付け"));
    // Read before the push, because pushOwnEdit takes ownership of the command and it may be gone
    // afterwards.
    const engine::CellRect area = paste->area();
    if (!pushOwnEdit(paste)) return;
    // The pasted range is selected, as a spreadsheet leaves it.
    model_->refresh();
    // Back to the model's count from 0 and held to its size: an area ending at row 120 in a model
    // of 100 rows is selected down to index 99.
    selectionModel()->select(
        QItemSelection(model_->index(area.top - 1, area.left - 1),
                       model_->index(std::min(area.bottom, model_->rowCount()) - 1,
                                     std::min(area.right, model_->columnCount()) - 1)),
        QItemSelectionModel::ClearAndSelect);
}

}  // namespace sheetview
