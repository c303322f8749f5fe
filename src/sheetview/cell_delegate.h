// Paints one cell of the workbook window: fill, light grid lines, text (running on into
// empty neighbours), borders with the stronger edge winning, selection.
#pragma once

#include <QStyledItemDelegate>

namespace sheetview {

class SheetView;

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellDelegate(SheetView* view);
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The editor goes where the cell shows: in a frozen part, over the view's viewport.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    SheetView* view_;
};

}  // namespace sheetview
