// The lists' cell rules, kept apart from the mouse handling.
#include "worklists/list_edits.h"

#include <algorithm>

#include "worklists/work_item_editor.h"

namespace worklists {

namespace {
// Takes the column before the row, the opposite of cellText and setCellText.
bool inside(const QTableWidget* grid, int col, int row) { return isInside(grid, {col, row}); }

// Only a text of exactly one space counts as blank, the form fromCommaText gives an empty item;
// two spaces are kept as text.
QString emptyIfBlank(const QString& text, bool ideographicToo) {
    if (text == QStringLiteral(" ")) return {};
    if (ideographicToo && text == QStringLiteral("\u3000")) return {};
    return text;
}
}  // namespace

bool isInside(const QTableWidget* grid, GridCell c) {
    return c.col >= 0 && c.row >= 0 && c.col < grid->columnCount() && c.row < grid->rowCount();
}

QString pickedLabel(const QString& item, const QString& floor, bool floorFirst) {
    const QString i = emptyIfBlank(item, false);
    const QString f = emptyIfBlank(floor, true);
    return floorFirst ? f + i : i + u'[' + f + u']';
}

QString itemAt(const QTableWidget* grid, GridCell cell) {
    if (!inside(grid, cell.col, cell.row)) return {};
    return emptyIfBlank(cellText(grid, cell.row, cell.col), false);
}

QString copyBlock(const QTableWidget* grid, const KeptCells& kept) {
    // Sorting the ends lets a drag run in any direction: press at column 2, row 3, release at
    // column 1 and end row 5 give columns 1 to 2, rows 3 to 5.
    const int left = std::min(kept.press.col, kept.release.col);
    const int right = std::max(kept.press.col, kept.release.col);
    const int top = std::min(kept.press.row, kept.selectionEndRow);
    const int bottom = std::max(kept.press.row, kept.selectionEndRow);
    // A margin cell is -1 and becomes the smaller end, so checking two opposite corners covers the
    // whole block.
    if (!inside(grid, left, top) || !inside(grid, right, bottom)) return {};
    QString out;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left) out += u'\t';
            out += cellText(grid, r, c);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

int pasteText(QTableWidget* grid, const KeptCells& kept, const QString& text) {
    // A kept cell in the margin (-1) becomes column or row 0, so pasting still has a place to
    // start.
    const int startCol = std::max(kept.press.col, 0);
    const int startRow = std::max(kept.selectionEndRow, 0);
    int col = 0, row = 0, linesLeftOut = 0, lastRowLeftOut = -1;
    QString field;
    // Writes the collected field and empties it for the next one. Empty fields are written too, so
    // two TABs in a row clear the cell between them. A field right of the last column is dropped
    // without being counted. A line below the last row counts once however many fields it has:
    // with 14 rows and a start at row 12, three lines fill rows 12 and 13 and the result is 1.
    const auto put = [&] {
        if (inside(grid, startCol + col, startRow + row))
            setCellText(grid, startRow + row, startCol + col, field);
        else if (startRow + row >= grid->rowCount() && row != lastRowLeftOut)
            ++linesLeftOut, lastRowLeftOut = row;
        field.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\t') {
            put();
            ++col;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF, LF alone (this platform's line end) and CR alone all end a line.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            put();
            ++row;
            col = 0;
        } else {
            field += c;
        }
    }
    // A last field with no TAB or line end after it (a single copied word) is written too.
    if (!field.isEmpty()) put();
    // Text that ends with a line end leaves the field empty here, so the row after the pasted
    // lines is not touched.
    return linesLeftOut;
}

}  // namespace worklists
