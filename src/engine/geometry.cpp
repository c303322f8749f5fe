// Conversions as the spreadsheet applies them (digit width 8 px, padding 5 px).
#include "engine/geometry.h"

#include <cmath>

namespace engine::geometry {

int columnPixels(double characters) {
    if (characters <= 0) return 0;
    if (characters < 1)
        return static_cast<int>(std::lround(characters * (kMaxDigitWidthPx + kColumnPaddingPx)));
    return static_cast<int>(std::lround(characters * kMaxDigitWidthPx)) + kColumnPaddingPx;
}

double columnCharacters(int pixels) {
    if (pixels <= 0) return 0;
    if (pixels < kMaxDigitWidthPx + kColumnPaddingPx)
        return static_cast<double>(pixels) / (kMaxDigitWidthPx + kColumnPaddingPx);
    return static_cast<double>(pixels - kColumnPaddingPx) / kMaxDigitWidthPx;
}

double storedColumnWidth(int pixels) {
    return std::floor(static_cast<double>(pixels) * 256.0 / kMaxDigitWidthPx) / 256.0;
}

}  // namespace engine::geometry
