// Sheet geometry as the spreadsheet lays it out at 96 dpi: the default font's maximum
// digit width (the unit of column widths), column widths in characters <-> pixels, the
// default column width and row height of a sheet, and points <-> EMU for drawings.
#pragma once

#include "engine/visibility.h"

#include <cstdint>
#include <string_view>

namespace engine::geometry {

inline constexpr int kMaxDigitWidthPx = 8;  // ＭＳ Ｐゴシック 11, this program's own default
inline constexpr int kColumnPaddingPx = 5;
inline constexpr int kDefaultColumnPx = 72;
inline constexpr double kDefaultColumnWidth = 8.38;  // as the sheet format records it
inline constexpr double kDefaultRowHeightPt = 13.5;
inline constexpr double kPointsPerPixel = 0.75;
inline constexpr std::int64_t kEmuPerPoint = 12700;
inline constexpr std::int64_t kEmuPerPixel = 9525;

// The measures a sheet is laid out by.
struct SheetMetrics {
    int digitPx = kMaxDigitWidthPx;  // the default font's widest digit, in pixels
    int defaultColumnPx = kDefaultColumnPx;
    double defaultRowPt = kDefaultRowHeightPt;
    friend bool operator==(const SheetMetrics&, const SheetMetrics&) = default;
};

// What a sheet whose format says nothing takes from its workbook's default font (the font
// of the Normal style): the spreadsheet's own values for the common fonts, an estimate
// from the size for the others.
SheetMetrics metricsOfFont(std::string_view fontName, double points);

// The default column width of a sheet whose format gives `baseCharacters` (baseColWidth,
// 8 when absent): the digits and the padding, rounded up to whole 8 pixels.
int defaultColumnPixels(double baseCharacters, int digitPx);

// ColumnWidth (characters of the default font's digit) -> pixels on screen.
int columnPixels(double characters, int digitPx = kMaxDigitWidthPx);
// Pixels -> the ColumnWidth that reads back, and the width the file records.
double columnCharacters(int pixels, int digitPx = kMaxDigitWidthPx);
double storedColumnWidth(int pixels, int digitPx = kMaxDigitWidthPx);
// The width a file records (padding included) -> pixels.
int pixelsOfStoredWidth(double width, int digitPx);

inline double pixelsToPoints(int px) { return px * kPointsPerPixel; }

}  // namespace engine::geometry
