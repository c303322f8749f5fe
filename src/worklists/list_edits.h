// What the work item lists do with their cells: the label a pick makes, the cells the mouse
// left behind, and copy and paste as tab-separated lines. Plain functions the editor calls.
#pragma once

#include <QString>
#include <QTableWidget>

namespace worklists {

// A grid cell; -1 for the margin beyond the last column or row.
struct GridCell {
    int col = 0;
    int row = 0;
};

// The cells a list keeps from the mouse: where the left button was pressed, where any
// button was released, and the row where a selection ended (edit mode).
struct KeptCells {
    GridCell press;
    GridCell release;
    int selectionEndRow = 0;
};

// Whether `cell` is one of the grid's cells (not the margin beyond them).
bool isInside(const QTableWidget* grid, GridCell cell);

// The bar label of a picked item: a cell of one space and a floor of one space or one
// ideographic space count as empty; "前付" puts the floor first, "後付" after the item in
// brackets (written even without a floor).
QString pickedLabel(const QString& item, const QString& floor, bool floorFirst);

// The text a cell shows when picked or edited: one space counts as empty. Empty for a cell
// outside the grid.
QString itemAt(const QTableWidget* grid, GridCell cell);

// "コピー": the block from the press cell's column to the release cell's, from the press
// cell's row to the selection end row; cells joined by TAB, each line ended by CR LF. Empty
// when the block reaches outside the grid.
QString copyBlock(const QTableWidget* grid, const KeptCells& kept);

// "貼付": fields separated by TAB, lines ended by CR LF or LF, written from the press cell's
// column and the selection end row; the last field is written without a line end after it;
// what falls beyond the grid is dropped (the list never grows). Returns how many lines fell
// below the last row, so that the user can be told.
int pasteText(QTableWidget* grid, const KeptCells& kept, const QString& text);

}  // namespace worklists
