// A1-style cell and range references ("C4", "$B$3", "C2:BP2", "A:A", "3:5").
#pragma once

#include "engine/visibility.h"

#include <string>
#include <string_view>

#include "core/xl_constants.h"

namespace engine {

inline constexpr int kMaxRows = xl::kSheetRows;
inline constexpr int kMaxColumns = xl::kSheetColumns;
inline constexpr std::size_t kMaxCellChars = xl::kCellChars;

// 1-based, inclusive on both ends.
struct CellRect {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    int rowCount() const { return bottom - top + 1; }
    int columnCount() const { return right - left + 1; }
    long long cellCount() const { return static_cast<long long>(rowCount()) * columnCount(); }
    bool contains(int row, int col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    bool intersects(const CellRect& o) const {
        return o.left <= right && o.right >= left && o.top <= bottom && o.bottom >= top;
    }
    bool isSingleCell() const { return top == bottom && left == right; }
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

CellRect cellRect(int row, int col);
CellRect boundingRect(const CellRect& a, const CellRect& b);

// Throws engine::Error for anything that is not a valid reference inside the sheet.
CellRect parseRangeRef(std::string_view ref);

std::string cellName(int row, int col);   // "C4"
std::string rectName(const CellRect& r);  // "C4" or "C2:BP2"

}  // namespace engine
