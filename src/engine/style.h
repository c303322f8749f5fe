// Cell formats: font, alignment, number format, four border edges and fill, interned
// per workbook so that every cell carries one small style number.
#pragma once

#include "engine/visibility.h"

#include <array>
#include <optional>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "core/xl_constants.h"

namespace engine {

enum class HAlign : std::uint8_t {
    General,
    Left,
    Center,
    Right,
    Fill,
    Justify,
    CenterAcross,
    Distributed
};
enum class VAlign : std::uint8_t { Top, Center, Bottom, Justify, Distributed };

// The file format's border styles, in their numbered order (0 none .. 13 slantDashDot).
enum class BorderStyle : std::uint8_t {
    None,
    Thin,
    Medium,
    Dashed,
    Dotted,
    Thick,
    Double,
    Hair,
    MediumDashed,
    DashDot,
    MediumDashDot,
    DashDotDot,
    MediumDashDotDot,
    SlantDashDot
};
std::string_view borderStyleName(BorderStyle s);  // "thin", "mediumDashDotDot", ...

enum Edge : int { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

// An edge keeps what automation set, line style and weight; the stored style follows.
struct BorderEdge {
    std::int16_t lineStyle = xl::kNone;
    std::int16_t weight = xl::kThin;
    friend bool operator==(const BorderEdge&, const BorderEdge&) = default;

    void setLineStyle(int style);
    void setWeight(int w);
    BorderStyle style() const;
};

struct CellStyle {
    std::uint16_t fontName = 0;      // index into StyleBook::fontNames(); 0 is the default font
    std::uint16_t numberFormat = 0;  // index into StyleBook::numberFormats(); 0 is General
    double fontSize = 11;
    std::int16_t fontColor = 0;  // palette index 1..56, 0 automatic
    std::int16_t fillColor = 0;  // palette index 1..56, 0 none
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Center;  // the Japanese Normal style centres vertically
    bool shrinkToFit = false;
    std::array<BorderEdge, 4> borders{};
    // 1 + the cell format of the file this style was read from (0: none). The file's
    // format carries what the model does not (theme colours, bold, wrapping...); a
    // changed style is written as that format with the changed fields replaced.
    std::uint32_t origin = 0;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// What a cell format read from a file shows beyond the model's fields: its colours exactly
// (RGB, theme colours with their tint), the font's weight, slant and lines, wrapping,
// rotation and indent. Showing and printing read it; saving keeps the format as read.
struct FormatLook {
    CellStyle asRead;                               // the model's fields as read
    std::optional<std::uint32_t> fontRgb, fillRgb;  // 0xRRGGBB; none: automatic, no fill
    bool bold = false, italic = false, underline = false, strike = false;
    bool wrap = false;
    int rotation = 0;  // as the file gives it: 1..90 up, 91..180 down, 255 stacked
    int indent = 0;    // levels
};

// A conditional format's change of look (the styles' <dxf>): only what it sets.
struct DifferentialLook {
    std::optional<std::uint32_t> fontRgb, fillRgb;
    std::optional<bool> bold, italic, underline, strike;
};

// Distinct strings numbered in order of first use.
class StringPool {
public:
    explicit StringPool(const std::string& first) { intern(first); }
    std::uint16_t intern(const std::string& s);
    const std::string& at(std::uint16_t i) const { return items_[i]; }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<std::string> items_;
    std::unordered_map<std::string, std::uint16_t> index_;
};

inline constexpr std::string_view kDefaultFontName = "ＭＳ Ｐゴシック";
inline constexpr double kDefaultFontSize = 11;
inline constexpr std::string_view kShortDateFormat = "yyyy/m/d";

// All styles of a workbook; style 0 is the default.
class StyleBook {
public:
    StyleBook();
    std::uint32_t intern(const CellStyle& s);
    // A workbook read from a file: style 0 is the file's first cell format.
    void replaceDefault(const CellStyle& s);
    const CellStyle& at(std::uint32_t id) const { return styles_[id]; }
    std::size_t size() const { return styles_.size(); }

    StringPool& fontNames() { return fontNames_; }
    const StringPool& fontNames() const { return fontNames_; }
    std::uint16_t numberFormatId(const std::string& code);
    const std::string& numberFormat(std::uint16_t id) const { return numberFormats_.at(id); }
    bool isDateFormat(std::uint16_t id) const { return isDate_[id]; }
    std::size_t numberFormatCount() const { return numberFormats_.size(); }

    // The look of the file's format a style came from; nullptr for one made here.
    const FormatLook* look(const CellStyle& s) const {
        return s.origin >= 1 && s.origin <= looks_.size() ? &looks_[s.origin - 1] : nullptr;
    }
    void addLook(const FormatLook& look) { looks_.push_back(look); }
    // The conditional formats' looks, by their number in the file.
    const DifferentialLook* differential(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < differentials_.size()
                   ? &differentials_[static_cast<std::size_t>(id)]
                   : nullptr;
    }
    void addDifferential(const DifferentialLook& look) { differentials_.push_back(look); }
    // The workbook theme's colour scheme as a style counts it (light 1, dark 1, light 2,
    // dark 2, accent 1..6, hyperlinks); empty for a workbook made here.
    const std::vector<std::uint32_t>& themeColours() const { return theme_; }
    void setThemeColours(std::vector<std::uint32_t> colours) { theme_ = std::move(colours); }
    // The indexed colours the styles redefine; empty for the default palette.
    const std::vector<std::uint32_t>& indexedColours() const { return indexed_; }
    void setIndexedColours(std::vector<std::uint32_t> colours) { indexed_ = std::move(colours); }

private:
    struct Hash {
        std::size_t operator()(const CellStyle& s) const;
    };
    std::vector<CellStyle> styles_;
    std::unordered_map<CellStyle, std::uint32_t, Hash> index_;
    StringPool fontNames_;
    StringPool numberFormats_;
    std::vector<bool> isDate_;
    std::vector<FormatLook> looks_;  // index: origin - 1
    std::vector<DifferentialLook> differentials_;
    std::vector<std::uint32_t> theme_;
    std::vector<std::uint32_t> indexed_;
};

}  // namespace engine
