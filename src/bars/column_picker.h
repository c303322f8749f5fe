// The column picker Panel24: the column letter table StringGrid2 (A..Z, AA..ZZ).
#pragma once

#include <QTableWidget>

#include "ui/controls.h"

namespace bars {

inline constexpr int kLetterTableColumns = 26;
inline constexpr int kLetterTableRows = 27;

// The name in table column c (0..25), row r (0..26): row 0 holds A..Z, row r the names
// whose first letter is the r-th letter.
QString columnLetterCell(int c, int r);

struct ColumnPicker {
    QFrame* Panel24 = nullptr;
    QTableWidget* StringGrid2 = nullptr;

    void buildColumnPicker(QWidget* editorPanel);
    void fillColumnLetterTable();
};

}  // namespace bars
