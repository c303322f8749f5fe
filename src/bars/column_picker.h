// The column picker Panel24: the column letter table StringGrid2 (A..Z, AA..ZZ), shown
// over the work item editor; a click picks a column for the bar panel's name boxes.
#pragma once

#include <QFrame>
#include <QTableWidget>

namespace bars {

inline constexpr int kLetterTableColumns = 26;
inline constexpr int kLetterTableRows = 27;

// The name in table column c (0..25), row r (0..26): row 0 holds A..Z, row r the names
// whose first letter is the r-th letter.
QString columnLetterCell(int c, int r);

class ColumnPicker : public QFrame {
    Q_OBJECT
public:
    // Hidden at first, inside `editorPanel`.
    explicit ColumnPicker(QWidget* editorPanel);

    QTableWidget* StringGrid2 = nullptr;  // the column letter table

    // A click released over the table at (column, row); -1 for the margin beyond it.
    void StringGrid2MouseUp(int column, int row);

signals:
    void columnPicked(int column);  // the column number picked (1 for A)
};

}  // namespace bars
