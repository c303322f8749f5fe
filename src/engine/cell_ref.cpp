// Parsing A1 references with the sheet's limits checked.
#include "engine/cell_ref.h"

#include <algorithm>

#include "core/column_name.h"
#include "engine/error.h"

namespace engine {

namespace {
// One side of a reference as numbers. Rows and columns count from 1, so 0 is free to mean that the
// side named none, and parseRangeRef tells cells, whole columns and whole rows apart by it.
struct Part {
    int row = 0;  // 0: not given
    int col = 0;
};

// Takes the whole reference, not the side that failed, so the message quotes what the user wrote.
[[noreturn]] void invalid(std::string_view ref) {
    throw Error("セル参照「" + std::string(ref) + "」が正しくありません (invalid cell reference)");
}

// One side of a reference: [$]letters[$]digits, letters only, or digits only.
Part parsePart(std::string_view s, std::string_view whole) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '$') ++i;
    const std::size_t lettersStart = i;
    while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) ++i;
    const std::string_view letters = s.substr(lettersStart, i - lettersStart);
    // A second '$' is accepted only after letters: in "$5" the first one has already been taken as
    // the row's anchor, and "$$5" is refused.
    if (i < s.size() && s[i] == '$') {
        if (letters.empty()) invalid(whole);
        ++i;
    }
    const std::size_t digitsStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    const std::string_view digits = s.substr(digitsStart, i - digitsStart);
    if (i != s.size() || (letters.empty() && digits.empty())) invalid(whole);

    Part p;
    if (!letters.empty()) {
        // The last column, XFD, has three letters, so a longer run is refused before it is
        // converted.
        if (letters.size() > 3) invalid(whole);
        const auto n = core::columnNumber(letters);
        if (!n || *n > kMaxColumns) invalid(whole);
        p.col = static_cast<int>(*n);
    }
    if (!digits.empty()) {
        // Seven digits are enough for row 1048576 and keep the sum below within int. Refusing a
        // leading zero turns away "A01" and also row 0, which would otherwise read as "not given".
        if (digits.size() > 7 || digits[0] == '0') invalid(whole);
        int row = 0;
        for (char c : digits) row = row * 10 + (c - '0');
        if (row > kMaxRows) invalid(whole);
        p.row = row;
    }
    return p;
}
}  // namespace

CellRect cellRect(int row, int col) { return {row, col, row, col}; }

CellRect boundingRect(const CellRect& a, const CellRect& b) {
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

CellRect parseRangeRef(std::string_view ref) {
    const auto colon = ref.find(':');
    if (colon == std::string_view::npos) {
        const Part p = parsePart(ref, ref);
        // Without a colon both parts are needed: "A" or "5" alone names no cell.
        if (p.row == 0 || p.col == 0) invalid(ref);
        return cellRect(p.row, p.col);
    }
    const Part a = parsePart(ref.substr(0, colon), ref);
    const Part b = parsePart(ref.substr(colon + 1), ref);
    CellRect r;
    if (a.row && a.col && b.row && b.col) {
        r = {a.row, a.col, b.row, b.col};
    } else if (!a.row && !b.row && a.col && b.col) {  // whole columns "A:C"
        r = {1, a.col, kMaxRows, b.col};
    } else if (!a.col && !b.col && a.row && b.row) {  // whole rows "3:5"
        r = {a.row, 1, b.row, kMaxColumns};
    } else {
        // The two sides must have the same form; "A1:C" or "A:5" ends here.
        invalid(ref);
    }
    // The corners may come in any order: "C5:A2" gives top 2, left 1, bottom 5, right 3, so
    // callers can rely on top <= bottom and left <= right.
    return boundingRect(cellRect(r.top, r.left), cellRect(r.bottom, r.right));
}

std::string cellName(int row, int col) { return core::columnName(col) + std::to_string(row); }

std::string rectName(const CellRect& r) {
    // Whole columns get no short form: the rectangle of "A:C" is written "A1:C1048576".
    if (r.isSingleCell()) return cellName(r.top, r.left);
    return cellName(r.top, r.left) + ":" + cellName(r.bottom, r.right);
}

}  // namespace engine
