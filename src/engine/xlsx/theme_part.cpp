// xl/theme/theme1.xml: the colour scheme, read for showing theme colours; and a colour
// element of the styles (rgb, theme with tint, indexed) resolved to 0xRRGGBB.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

#include "core/palette.h"
#include "engine/xlsx/readers.h"

namespace engine::xlsx {

namespace {
// The default theme's scheme, in the order a style's theme number counts.
constexpr std::array<std::uint32_t, 12> kDefaultTheme{0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D,
                                                      0x4F81BD, 0xC0504D, 0x9BBB59, 0x8064A2,
                                                      0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

// The scheme's entries in the order a style's theme number counts them (the part lists
// dark 1 before light 1); the background and text names are the drawings' aliases.
constexpr std::pair<std::string_view, int> kSlots[] = {
    {"lt1", 0},     {"dk1", 1},     {"lt2", 2},     {"dk2", 3},
    {"accent1", 4}, {"accent2", 5}, {"accent3", 6}, {"accent4", 7},
    {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11}};
constexpr std::pair<std::string_view, int> kAliases[] = {
    {"bg1", 0}, {"tx1", 1}, {"bg2", 2}, {"tx2", 3}};

// The tint as the format defines it: the lightness moved towards white (tint > 0) or
// black (tint < 0) by the tint's share, hue and saturation kept.
std::uint32_t tinted(std::uint32_t rgb, double tint) {
    if (tint == 0) return rgb;
    const double r = (rgb >> 16 & 0xFF) / 255.0, g = (rgb >> 8 & 0xFF) / 255.0,
                 b = (rgb & 0xFF) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    double h = 0, s = 0, l = (hi + lo) / 2;
    if (hi != lo) {
        const double d = hi - lo;
        s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
        h = hi == r ? (g - b) / d + (g < b ? 6 : 0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
        h /= 6;
    }
    l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
    const auto channel = [](double p, double q, double t) {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    double ro = l, go = l, bo = l;
    if (s != 0) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
        ro = channel(p, q, h + 1.0 / 3);
        go = channel(p, q, h);
        bo = channel(p, q, h - 1.0 / 3);
    }
    const auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return byte(ro) << 16 | byte(go) << 8 | byte(bo);
}
}  // namespace

std::vector<std::uint32_t> readThemeColours(const pugi::xml_document& doc) {
    std::vector<std::uint32_t> out(kDefaultTheme.begin(), kDefaultTheme.end());
    pugi::xml_node scheme;
    forEachElement(doc.document_element(), [&](pugi::xml_node n) {
        if (!scheme && localName(n) == "clrScheme") scheme = n;
    });
    for (const auto& [name, slot] : kSlots) {
        const auto entry = childNamed(scheme, name);
        if (const auto rgb = childNamed(entry, "srgbClr"))
            out[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(
                std::strtoul(rgb.attribute("val").value(), nullptr, 16) & 0xFFFFFF);
        else if (const auto sys = childNamed(entry, "sysClr"))
            out[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(
                std::strtoul(sys.attribute("lastClr").value(), nullptr, 16) & 0xFFFFFF);
    }
    return out;
}

std::optional<std::uint32_t> schemeColour(std::string_view name,
                                          const std::vector<std::uint32_t>& theme) {
    using Slots = std::span<const std::pair<std::string_view, int>>;
    for (const Slots list : {Slots(kSlots), Slots(kAliases)})
        for (const auto& [slotName, slot] : list)
            if (slotName == name)
                return static_cast<std::size_t>(slot) < theme.size()
                           ? theme[static_cast<std::size_t>(slot)]
                           : kDefaultTheme[static_cast<std::size_t>(slot)];
    return std::nullopt;
}

std::optional<std::uint32_t> colourOf(pugi::xml_node color, const ColourTables& tables) {
    if (!color || pugi::xml_attribute(color.attribute("auto")).as_bool(false)) return std::nullopt;
    const double tint = std::clamp(color.attribute("tint").as_double(0), -1.0, 1.0);
    if (const auto rgb = color.attribute("rgb"))
        return tinted(static_cast<std::uint32_t>(std::strtoul(rgb.value(), nullptr, 16) & 0xFFFFFF),
                      tint);
    if (const auto theme = color.attribute("theme")) {
        const auto i = theme.as_ullong(99);
        if (i >= tables.theme.size()) return std::nullopt;
        return tinted(tables.theme[i], tint);
    }
    if (const auto indexed = color.attribute("indexed")) {
        const auto i = indexed.as_ullong(999);
        if (i < tables.indexed.size()) return tinted(tables.indexed[i], tint);
        // The first eight repeat the palette's first; 64 and 65 are the system's text and
        // window colours.
        static constexpr std::uint32_t kFirstEight[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                                        0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
        if (i < 8) return tinted(kFirstEight[i], tint);
        if (i <= 63) return tinted(core::paletteRgb(static_cast<int>(i) - 7), tint);
        return std::nullopt;  // system colours: automatic
    }
    return std::nullopt;
}

}  // namespace engine::xlsx
