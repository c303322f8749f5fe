// The column picker Panel24: the column letter table StringGrid2 (A..Z, AA..ZZ).
#pragma once

#include <QTableWidget>

#include "ui/controls.h"
#include "ui/on_demand.h"

namespace bars {

inline constexpr int kLetterTableColumns = 26;
inline constexpr int kLetterTableRows = 27;

// The name in table column c (0..25), row r (0..26): row 0 holds A..Z, row r the names
// whose first letter is the r-th letter.
QString columnLetterCell(int c, int r);

// Built on first use (ui/on_demand.h), inside the work item editor.
struct ColumnPicker {
    ui::OnDemandPart pickerPart;
    ui::OnDemand<QFrame*> Panel24{pickerPart};
    ui::OnDemand<QTableWidget*> StringGrid2{pickerPart};

    void buildColumnPicker(QWidget* editorPanel);
    void fillColumnLetterTable();
};

}  // namespace bars
