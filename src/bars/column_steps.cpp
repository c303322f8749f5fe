// The column steps of the bar panel's buttons; each keeps start <= end, so that a bar never
// runs backwards.
#include "bars/column_steps.h"

#include <algorithm>

#include "core/column_name.h"

namespace bars {

// Raising the start to at least 2 before subtracting gives the floor: 1 stays 1, while 5 becomes
// 4.
ColumnState columnStartBack(ColumnState s) {
    s.start = std::max(s.start, 2) - 1;
    return s;
}

ColumnState columnStartForward(ColumnState s) {
    // A start that is already past the end matches neither branch and comes back unchanged.
    if (s.start < s.end)
        ++s.start;
    else if (s.start == s.end)
        s.start = s.end = s.start + 1;
    return s;
}

ColumnState columnEndBack(ColumnState s) {
    if (s.start < s.end) --s.end;
    return s;
}

ColumnState columnEndForward(ColumnState s) {
    ++s.end;
    return s;
}

ColumnState columnNext(ColumnState s) {
    // Both columns come from the old end, whatever the bar's width: 3..5 becomes 6..6.
    s.start = s.end = s.end + 1;
    return s;
}

ColumnState pickStartColumn(ColumnState s, int column) {
    s.start = column;
    if (s.end < s.start) s.end = s.start;
    return s;
}

ColumnState pickEndColumn(ColumnState s, int column) {
    s.end = std::max(column, s.start);
    return s;
}

std::optional<int> typedColumn(const std::string& name) {
    const auto n = core::columnNumber(name);
    // The limit is XFD, column 16384; it also makes the cast to int below fit.
    if (!n || *n > 16384) return std::nullopt;
    return static_cast<int>(*n);
}

// Each table row holds 26 letters: c = 2, r = 1 gives 26 + 2 + 1 = 29, column AC.
int letterTableColumn(int c, int r) { return r == 0 ? c + 1 : r * 26 + c + 1; }

}  // namespace bars
