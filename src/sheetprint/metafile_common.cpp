// What both systems read of a metafile: its kind and, for an EMF, its size.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "sheetprint/metafile.h"
#include "sheetprint/metafile_size.h"

namespace sheetprint {

namespace {
std::uint32_t le32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
}  // namespace

bool isEnhancedMetafile(std::string_view bytes) {
    return bytes.size() >= 88 && le32(bytes, 0) == 1 && le32(bytes, 40) == 0x464D4520;
}

bool isMetafile(std::string_view bytes) {
    return isEnhancedMetafile(bytes) || (bytes.size() >= 22 && le32(bytes, 0) == 0x9AC6CDD7);
}

QSize enhancedMetafileSize(std::string_view bytes) {
    if (!isEnhancedMetafile(bytes)) return {};
    // The frame, in hundredths of a millimetre, inclusive.
    const auto at = [&](std::size_t i) { return static_cast<std::int32_t>(le32(bytes, i)); };
    const double w = (at(32) - at(24) + 1) / 2540.0 * 96, h = (at(36) - at(28) + 1) / 2540.0 * 96;
    if (!(w > 0 && h > 0)) return {};
    const double scale = std::min(1.0, 4096 / std::max(w, h));
    return QSize(std::max(1, static_cast<int>(w * scale)),
                 std::max(1, static_cast<int>(h * scale)));
}

}  // namespace sheetprint
