// Shared by the metafile drawers: an EMF's kind and its frame's size in pixels.
#pragma once

#include <QSize>
#include <string_view>

namespace sheetprint {

bool isEnhancedMetafile(std::string_view bytes);
// The frame at 96 dpi, at most 4096 pixels a side; empty when the header gives none.
QSize enhancedMetafileSize(std::string_view bytes);

}  // namespace sheetprint
