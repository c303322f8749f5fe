// A Qt table model over one engine worksheet: cell texts as shown and as edited, column
// letters and row numbers, and at least the used area plus room to type.
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "engine/worksheet.h"

namespace sheetview {

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(std::shared_ptr<engine::Worksheet> sheet, QObject* parent = nullptr);

    const std::shared_ptr<engine::Worksheet>& sheet() const { return sheet_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits go through `editor`, so that the window can make them undoable.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    std::function<void(int row, int col, const QString& text)> editor;

    // The sheet changed: grow to its used area and repaint.
    void refresh();
    // At least this many rows and columns, so that a zoomed-out grid fills its window.
    void showAtLeast(int rows, int columns);

private:
    std::shared_ptr<engine::Worksheet> sheet_;
    int rows_ = 0;
    int minRows_ = 0, minColumns_ = 0;  // showAtLeast
    int columns_ = 0;
};

// The text a cell is edited as: its formula, or its value (dates as y/m/d).
QString editText(const engine::Worksheet& sheet, int row, int col);

}  // namespace sheetview
