// Conversions as the spreadsheet applies them (padding 5 px), and the font table.
#include "engine/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::geometry {

namespace {
struct KnownFont {
    std::string_view name;
    double points;
    int digitPx;
    double rowPt;
};
// The spreadsheet's default column and row of a new sheet in these fonts, measured.
constexpr std::array<KnownFont, 7> kKnownFonts{{
    {"ＭＳ Ｐゴシック", 11, 8, 13.5},
    {"ＭＳ ゴシック", 11, 8, 13.5},
    {"MS PGothic", 11, 8, 13.5},
    {"游ゴシック", 11, 8, 18.75},
    {"Yu Gothic", 11, 8, 18.75},
    {"Calibri", 11, 7, 15},
    {"Arial", 10, 7, 12.75},
}};
}  // namespace

SheetMetrics metricsOfFont(std::string_view fontName, double points) {
    for (const KnownFont& f : kKnownFonts)
        if (f.name == fontName && f.points == points)
            return {f.digitPx, defaultColumnPixels(8, f.digitPx), f.rowPt};
    if (!(points > 0 && points < 410)) return {};
    // A digit is about half an em; a row about 1.36 em, in whole pixels (0.75 pt).
    const int digit = std::max(1, static_cast<int>(std::lround(points * 4.0 / 3.0 * 0.5)));
    const double row = std::max(0.75, std::round(points * 1.36 / 0.75) * 0.75);
    return {digit, defaultColumnPixels(8, digit), row};
}

int defaultColumnPixels(double baseCharacters, int digitPx) {
    const double px = baseCharacters * digitPx + kColumnPaddingPx;
    return static_cast<int>(std::ceil(px / 8 - 1e-9)) * 8;
}

int columnPixels(double characters, int digitPx) {
    if (characters <= 0) return 0;
    if (characters < 1)
        return static_cast<int>(std::lround(characters * (digitPx + kColumnPaddingPx)));
    return static_cast<int>(std::lround(characters * digitPx)) + kColumnPaddingPx;
}

double columnCharacters(int pixels, int digitPx) {
    if (pixels <= 0) return 0;
    if (pixels < digitPx + kColumnPaddingPx)
        return static_cast<double>(pixels) / (digitPx + kColumnPaddingPx);
    return static_cast<double>(pixels - kColumnPaddingPx) / digitPx;
}

double storedColumnWidth(int pixels, int digitPx) {
    return std::floor(static_cast<double>(pixels) * 256.0 / digitPx) / 256.0;
}

int pixelsOfStoredWidth(double width, int digitPx) {
    return static_cast<int>(std::lround(width * digitPx));
}

}  // namespace engine::geometry
