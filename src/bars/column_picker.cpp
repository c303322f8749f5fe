// Column picker layout and its table.
#include "bars/column_picker.h"

#include <QHeaderView>

#include "core/column_name.h"

namespace bars {

QString columnLetterCell(int c, int r) {
    const int n = r == 0 ? c + 1 : r * kLetterTableColumns + c + 1;
    return QString::fromStdString(core::columnName(n));
}

void ColumnPicker::buildColumnPicker(QWidget* editorPanel) {
    Panel24 = ui::panel(editorPanel, "Panel24", {0, 0, 703, 393}, ui::rgb(0x004000));
    StringGrid2 = new QTableWidget(kLetterTableRows, kLetterTableColumns, Panel24);
    StringGrid2->setObjectName("StringGrid2");
    StringGrid2->setGeometry(4, 4, 695, 385);
    StringGrid2->horizontalHeader()->hide();
    StringGrid2->verticalHeader()->hide();
    StringGrid2->horizontalHeader()->setDefaultSectionSize(26);
    StringGrid2->verticalHeader()->setDefaultSectionSize(14);
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Panel24->hide();
}

void ColumnPicker::fillColumnLetterTable() {
    for (int r = 0; r < kLetterTableRows; ++r)
        for (int c = 0; c < kLetterTableColumns; ++c)
            StringGrid2->setItem(r, c, new QTableWidgetItem(columnLetterCell(c, r)));
}

}  // namespace bars
