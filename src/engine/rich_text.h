// A cell's rich text: runs of text, each with the font changes it makes to the cell's own
// font. Shown and printed; the file keeps the cell as read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    // Each unset field is the cell's own.
    std::optional<std::string> fontName;
    std::optional<double> size;
    std::optional<std::uint32_t> rgb;  // 0xRRGGBB
    std::optional<bool> bold, italic, underline, strike;
};
using RichText = std::vector<TextRun>;

}  // namespace engine
