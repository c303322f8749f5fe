// Reads column C of each block's day row through the automation interface.
#include "chart/chart_layout.h"

#include "chart/block_layout.h"

namespace chart {

namespace {
std::optional<double> dayAt(const automation::Worksheet& sheet, int row) {
    const automation::Variant v = sheet.Cells(row, kFirstDayColumn).Value;
    if (!v.isDate()) return std::nullopt;
    return v.toNumber();
}
}  // namespace

std::optional<ChartLayout> detectChartLayout(const automation::Worksheet& sheet) {
    for (int n = kMaxBlocks; n >= 1; --n) {
        const auto blocks = blocksFor(n);
        const auto first = dayAt(sheet, blocks[0].monthRow + 1);
        if (!first) continue;
        bool fits = true;
        for (std::size_t k = 1; k < blocks.size() && fits; ++k) {
            const auto day = dayAt(sheet, blocks[k].monthRow + 1);
            fits = day && *day == *first + static_cast<double>(k) * kDaysPerBlock;
        }
        if (fits)
            return ChartLayout{n, *first, *first + static_cast<double>(n) * kDaysPerBlock - 1};
    }
    return std::nullopt;
}

}  // namespace chart
