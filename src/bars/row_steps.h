// The bar panel's rows: the ▲▼ buttons beside the start and end row (rows 6..52 of the
// chart) and a row taken from the calculator.
#pragma once

#include <QString>

namespace bars {

inline constexpr int kFirstItemRow = 6;
inline constexpr int kLastItemRow = 52;

struct BarRows {
    int start = 7;
    int end = 7;
    friend bool operator==(const BarRows&, const BarRows&) = default;
};

BarRows startRowUp(BarRows r);    // Button3: start - 1, not above row 6; the end follows
BarRows startRowDown(BarRows r);  // Button7: start + 1, not below row 52; the end follows
BarRows endRowUp(BarRows r);      // Button6: end - 1, not above row 6
BarRows endRowDown(BarRows r);    // Button18: end + 1, not below row 52

// A row from the calculator's result: rows above `firstRow` become it (6 on a chart, whose
// calendar lies above; 1 on any other sheet), rows below 52 are taken (a row below the
// chart is a real row, refused by the write when it is a chart's). Throws
// std::invalid_argument with a message when the result is not a whole number of at least 1.
BarRows startRowFromCalculator(BarRows r, const QString& result,
                               int firstRow);  // the end follows
BarRows endRowFromCalculator(BarRows r, const QString& result, int firstRow);

}  // namespace bars
