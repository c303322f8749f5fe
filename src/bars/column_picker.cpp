// The column picker: its table, filled with the column names, and its one handler.
#include "bars/column_picker.h"

#include <QHeaderView>

#include "bars/column_steps.h"
#include "core/column_name.h"
#include "ui/controls.h"

namespace bars {

// Shows a table of column names and reports the one clicked as a column number. The constructor
// fills the table once and sends mouse releases to StringGrid2MouseUp, which hides the picker and
// emits columnPicked.
QString columnLetterCell(int c, int r) {
    // Row 1, column 0 gives 27, which is AA; row 26, column 25 gives 702, which is ZZ.
    const int n = r == 0 ? c + 1 : r * kLetterTableColumns + c + 1;
    return QString::fromStdString(core::columnName(n));
}

ColumnPicker::ColumnPicker(QWidget* editorPanel) : QFrame(editorPanel) {
    setObjectName("Panel24");
    setGeometry(0, 0, 703, 393);
    ui::setBackground(this, ui::rgb(0x004000));
    StringGrid2 = new QTableWidget(kLetterTableRows, kLetterTableColumns, this);
    StringGrid2->setObjectName("StringGrid2");
    StringGrid2->setGeometry(4, 4, 695, 385);
    StringGrid2->horizontalHeader()->hide();
    StringGrid2->verticalHeader()->hide();
    StringGrid2->horizontalHeader()->setDefaultSectionSize(26);
    StringGrid2->verticalHeader()->setDefaultSectionSize(14);
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hide();
    for (int r = 0; r < kLetterTableRows; ++r)
        for (int c = 0; c < kLetterTableColumns; ++c)
            StringGrid2->setItem(r, c, new QTableWidgetItem(columnLetterCell(c, r)));
    // The table's cells are drawn on its viewport, and indexAt expects viewport coordinates, so
    // the releases are taken there and not from the table itself.
    ui::onMouseRelease(StringGrid2->viewport(), [this](QPoint at) {
        const QModelIndex cell = StringGrid2->indexAt(at);
        StringGrid2MouseUp(cell.isValid() ? cell.column() : -1, cell.isValid() ? cell.row() : -1);
    });
}

void ColumnPicker::StringGrid2MouseUp(int column, int row) {
    if (column < 0 || row < 0) return;  // the margin beyond the table
    StringGrid2->setCurrentCell(row, column);
    // Hidden before the signal goes out, so directly connected slots run with the picker already
    // closed.
    hide();
    emit columnPicked(letterTableColumn(column, row));
}

}  // namespace bars
