// Column mode's state (the start and end column numbers) and its steps: the "－"/"＋"
// buttons, "NEXT", the column picker's picks, and a name typed into a name box.
#pragma once

#include <optional>
#include <string>

namespace bars {

struct ColumnState {
    int start = 3;  // column numbers, from 1
    int end = 3;
    friend bool operator==(const ColumnState&, const ColumnState&) = default;
};

ColumnState columnStartBack(ColumnState s);     // Button14: never below A
ColumnState columnStartForward(ColumnState s);  // Button15: pushes the end along when equal
ColumnState columnEndBack(ColumnState s);       // Button16: never below the start
ColumnState columnEndForward(ColumnState s);    // Button17
ColumnState columnNext(ColumnState s);          // NEXT: both after the end

// The column picker: a pick for the start moves the end along when it lies before; a pick
// for the end never goes before the start.
ColumnState pickStartColumn(ColumnState s, int column);
ColumnState pickEndColumn(ColumnState s, int column);

// The column number of a name typed into a name box (A..XFD, either case); nullopt for
// anything else.
std::optional<int> typedColumn(const std::string& name);

// The column number of the column letter table's cell (table column c, row r, from 0).
int letterTableColumn(int c, int r);

}  // namespace bars
