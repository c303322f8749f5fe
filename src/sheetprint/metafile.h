// Pictures in the Windows metafile formats that office programs paste (EMF, and WMF where
// the system can play it), drawn into an image: through libemf2svg and Qt's SVG renderer on
// Linux, through GDI on Windows.
#pragma once

#include <QImage>
#include <string_view>

namespace sheetprint {

// Whether `bytes` hold an enhanced metafile (its header's " EMF" signature) or a placeable
// Windows metafile.
bool isMetafile(std::string_view bytes);

// The metafile drawn at its own size (96 dpi, at most 4096 pixels a side); a null image when
// it cannot be drawn here.
QImage metafileImage(std::string_view bytes);

}  // namespace sheetprint
