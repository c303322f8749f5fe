// Model rows and columns are 0-based; the sheet's are 1-based.
#include "sheetview/sheet_model.h"

#include <algorithm>
#include <cmath>

#include "core/column_name.h"
#include "core/date_text.h"
#include "core/number_text.h"
#include "engine/number_format.h"

namespace sheetview {

namespace {
// Presents one worksheet as a Qt table whose size follows the sheet's used area, within limits.
// refresh works out that size and tells the views by insertion, reset or dataChanged, so it has to
// run after the sheet changes. Reading goes straight to the sheet with 1 added to row and column.
// Writing takes the other way round: setData only hands the text to the editor callback, which
// changes the sheet.
constexpr int kMinRows = 100;
constexpr int kMinColumns = 26;
constexpr int kRoom = 20;  // empty rows and columns beyond the used area
}  // namespace

QString editText(const engine::Worksheet& s, int row, int col) {
    // A formula wins over its result, so editing such a cell shows the formula and not the value.
    if (const std::string f = s.formula(row, col); !f.empty()) return QString::fromStdString(f);
    const engine::CellValue v = s.value(row, col);
    switch (v.kind) {
        case engine::ValueKind::Text: return QString::fromStdString(v.text);
        case engine::ValueKind::Boolean:
            return v.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case engine::ValueKind::Number: {
            const engine::CellStyle& st = s.styleAt(row, col);
            return QString::fromStdString(
                engine::editText(v.number, s.styles().numberFormat(st.numberFormat)));
        }
        default: return {};
    }
}

SheetModel::SheetModel(std::shared_ptr<engine::Worksheet> sheet, QObject* parent)
    : QAbstractTableModel(parent), sheet_(std::move(sheet)) {
    refresh();
}

void SheetModel::refresh() {
    // Columns and rows with a size of their own count as used even when they hold no cells.
    int lastCol = sheet_->customWidthColumns();
    for (int r = 1; r <= sheet_->lastRow(); ++r)
        lastCol = std::max(lastCol, sheet_->lastColumnInRow(r));
    int lastRow = std::max(sheet_->lastRow(), sheet_->customHeightRows());
    // A merge is shown whole, wherever it ends.
    for (const auto& m : sheet_->merges()) {
        lastRow = std::max(lastRow, m.bottom);
        lastCol = std::max(lastCol, m.right);
    }
    // With the last row at 250 this gives 270; at 10 it gives the minimum of 100, unless
    // showAtLeast asked for more.
    const int rows = std::clamp(lastRow + kRoom, std::max(kMinRows, minRows_), engine::kMaxRows);
    const int columns =
        std::clamp(lastCol + kRoom, std::max(kMinColumns, minColumns_), engine::kMaxColumns);
    // Grown, rows and columns are added (the current cell and the selection stay); fewer,
    // the model starts again.
    if ((rows < rows_ || columns < columns_) && rows_ > 0 && columns_ > 0) {
        // SheetView answers the reset by running applyLayout, as sections may be gone.
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        endResetModel();
        return;
    }
    // Taken before rows_ and columns_ change below, after which the comparison would find no
    // difference.
    const bool grown = rows != rows_ || columns != columns_;
    if (rows > rows_) {
        // Qt wants the first and last new row, both inclusive: growing from 100 to 120 announces
        // 100 to 119. The count may change only between the begin and end calls.
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    if (columns > columns_) {
        beginInsertColumns({}, columns_, columns - 1);
        columns_ = columns;
        endInsertColumns();
    }
    if (grown) return;
    // Which cells changed is not known here, so the whole grid is announced.
    emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

void SheetModel::showAtLeast(int rows, int columns) {
    // Capped because refresh uses these as the lower bound of std::clamp, which must not exceed
    // the upper one.
    rows = std::min(rows, engine::kMaxRows);
    columns = std::min(columns, engine::kMaxColumns);
    if (rows == minRows_ && columns == minColumns_) return;
    // The new minimums replace the old ones, so lower values can shrink the model, and refresh
    // then resets it.
    minRows_ = rows, minColumns_ = columns;
    refresh();
}

// Cells have no children, so a valid parent has no rows; Qt expects this of a table.
int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row() + 1, col = index.column() + 1;
    if (role == Qt::DisplayRole) return QString::fromStdString(sheet_->displayText(row, col));
    if (role == Qt::EditRole) return editText(*sheet_, row, col);
    return {};
}

QVariant SheetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return QString::fromStdString(core::columnName(section + 1));
    return section + 1;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !editor) return false;
    const QString text = value.toString();
    // Closing an editor without a change ends here, so it makes no edit to undo.
    if (text == editText(*sheet_, index.row() + 1, index.column() + 1)) return false;
    // Nothing is stored or announced here; the views learn of the new text when refresh runs.
    editor(index.row() + 1, index.column() + 1, text);
    return true;
}

}  // namespace sheetview
