// Where the calendar blocks of a process chart lie: for each division count 1..7, each
// block's month row m and last row e. The blocks fill rows 3 to 52 without a gap.
#pragma once

#include <array>
#include <span>

namespace chart {

struct Block {
    int monthRow;  // m; the day row is m + 1, the weekday row m + 2, item rows m + 3 .. e
    int lastRow;   // e
};

inline constexpr int kFirstDayColumn = 3;  // C
inline constexpr int kLastDayColumn = 68;  // BP
inline constexpr int kFrameColumn = 69;    // BQ
inline constexpr int kChartTopRow = 3;
inline constexpr int kChartBottomRow = 52;
inline constexpr int kDaysPerBlock = 66;  // one day column each, C..BP
inline constexpr int kMaxBlocks = 7;

inline constexpr std::array<Block, 1> kBlocks1{{{3, 52}}};
inline constexpr std::array<Block, 2> kBlocks2{{{3, 27}, {28, 52}}};
inline constexpr std::array<Block, 3> kBlocks3{{{3, 18}, {19, 35}, {36, 52}}};
inline constexpr std::array<Block, 4> kBlocks4{{{3, 14}, {15, 26}, {27, 39}, {40, 52}}};
inline constexpr std::array<Block, 5> kBlocks5{{{3, 12}, {13, 22}, {23, 32}, {33, 42}, {43, 52}}};
inline constexpr std::array<Block, 6> kBlocks6{
    {{3, 10}, {11, 18}, {19, 26}, {27, 34}, {35, 42}, {43, 52}}};
inline constexpr std::array<Block, 7> kBlocks7{
    {{3, 9}, {10, 16}, {17, 23}, {24, 30}, {31, 37}, {38, 44}, {45, 52}}};

// The blocks of division count n (1..7); empty for any other n.
constexpr std::span<const Block> blocksFor(int n) {
    switch (n) {
        case 1: return kBlocks1;
        case 2: return kBlocks2;
        case 3: return kBlocks3;
        case 4: return kBlocks4;
        case 5: return kBlocks5;
        case 6: return kBlocks6;
        case 7: return kBlocks7;
        default: return {};
    }
}

}  // namespace chart
