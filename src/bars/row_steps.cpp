// Row steps within the chart's item rows.
#include "bars/row_steps.h"

#include <algorithm>
#include <stdexcept>

#include "core/whole_number.h"

namespace bars {

BarRows startRowUp(BarRows r) {
    // At row 6, max(5, 6) stays 6. The end is then set to the start, so a bar over several rows
    // shrinks to one.
    r.start = std::max(r.start - 1, kFirstItemRow);
    r.end = r.start;
    return r;
}

BarRows startRowDown(BarRows r) {
    r.start = std::min(r.start + 1, kLastItemRow);
    r.end = r.start;
    return r;
}

BarRows endRowUp(BarRows r) {
    // Only the chart's item rows limit the end here; the start is not consulted.
    r.end = std::max(r.end - 1, kFirstItemRow);
    return r;
}

BarRows endRowDown(BarRows r) {
    r.end = std::min(r.end + 1, kLastItemRow);
    return r;
}

namespace {
int calculatorRow(const QString& result, int firstRow) {
    const std::string text = result.trimmed().toStdString();
    bool ok = false;
    const long long n = result.trimmed().toLongLong(&ok);
    // The range is checked on the long long, before the cast to int, so a huge answer is refused
    // rather than cut short.
    if (!core::isWholeNumberText(text) || !ok || n < 1 || n > 1048575)
        throw std::invalid_argument("電卓の答え「" + result.toStdString() +
                                    "」は行番号になりません: 1 以上の整数を入れてください");
    // A small row is raised, not refused: 3 becomes 6 when firstRow is 6, and stays 3 when it is
    // 1.
    return static_cast<int>(std::max<long long>(n, firstRow));
}
}  // namespace

BarRows startRowFromCalculator(BarRows r, const QString& result, int firstRow) {
    r.start = r.end = calculatorRow(result, firstRow);
    return r;
}

BarRows endRowFromCalculator(BarRows r, const QString& result, int firstRow) {
    r.end = calculatorRow(result, firstRow);
    return r;
}

}  // namespace bars
