// Sheet geometry of the Japanese default font (ＭＳ Ｐゴシック 11): column widths in
// characters <-> pixels <-> points, default sizes, and points <-> EMU for drawings.
#pragma once

#include "engine/visibility.h"

#include <cstdint>

namespace engine::geometry {

inline constexpr int kMaxDigitWidthPx = 8;
inline constexpr int kColumnPaddingPx = 5;
inline constexpr int kDefaultColumnPx = 72;
inline constexpr double kDefaultColumnWidth = 8.38;  // as the sheet format records it
inline constexpr double kDefaultRowHeightPt = 13.5;
inline constexpr double kPointsPerPixel = 0.75;
inline constexpr std::int64_t kEmuPerPoint = 12700;
inline constexpr std::int64_t kEmuPerPixel = 9525;

// ColumnWidth (characters of the default font's digit) -> pixels on screen.
int columnPixels(double characters);
// Pixels -> the ColumnWidth that reads back, and the width the file records.
double columnCharacters(int pixels);
double storedColumnWidth(int pixels);

inline double pixelsToPoints(int px) { return px * kPointsPerPixel; }

}  // namespace engine::geometry
