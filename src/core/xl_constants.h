// The spreadsheet's own numbers, as the automation interface passes them: alignments,
// border edges, line styles and weights, arrowheads, paper. Named once, here; recorded
// call logs show the values (":= 3"), so the values never change.
#pragma once

#include <cstddef>

namespace xl {

// A sheet's size and the longest text a cell holds.
inline constexpr int kSheetRows = 1048576;
inline constexpr int kSheetColumns = 16384;  // XFD
inline constexpr std::size_t kCellChars = 32767;
// The most cells one call sets cell by cell (a whole column's million rows fit).
inline constexpr long long kMaxCellsPerCall = 1'000'000;

// Range.HorizontalAlignment and VerticalAlignment, in the short forms the program uses
// (the spreadsheet takes its xlLeft (-4131) ... forms as well).
inline constexpr int kHAlignGeneral = 1;
inline constexpr int kHAlignLeft = 2;
inline constexpr int kHAlignCenter = 3;
inline constexpr int kHAlignRight = 4;
inline constexpr int kVAlignTop = 1;
inline constexpr int kVAlignCenter = 2;
inline constexpr int kVAlignBottom = 3;

// Range.Borders(i).
inline constexpr int kEdgeLeft = 1;
inline constexpr int kEdgeRight = 2;
inline constexpr int kEdgeTop = 3;
inline constexpr int kEdgeBottom = 4;

// Border LineStyle.
inline constexpr int kNone = -4142;       // xlNone / xlLineStyleNone
inline constexpr int kAutomatic = -4105;  // xlAutomatic
inline constexpr int kContinuous = 1;
inline constexpr int kDash = -4115;
inline constexpr int kDot = -4118;
inline constexpr int kDouble = -4119;
inline constexpr int kDashDot = 4;
inline constexpr int kDashDotDot = 5;
inline constexpr int kLineStyle12 = 12;  // the chart's rules; stored as mediumDashDotDot
inline constexpr int kSlantDashDot = 13;

// Border Weight.
inline constexpr int kHairline = 1;
inline constexpr int kThin = 2;
inline constexpr int kMedium = -4138;
inline constexpr int kThick = 4;

// PageSetup.
inline constexpr int kPaperA3 = 8;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

// Line.BeginArrowheadStyle and EndArrowheadStyle.
inline constexpr int kArrowheadNone = 1;
inline constexpr int kArrowheadTriangle = 2;
inline constexpr int kArrowheadOpen = 3;
inline constexpr int kArrowheadStealth = 4;
inline constexpr int kArrowheadDiamond = 5;
inline constexpr int kArrowheadOval = 6;

}  // namespace xl
