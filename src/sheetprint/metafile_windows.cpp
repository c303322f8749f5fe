// Windows: GDI plays the metafile into a bitmap of its size (a WMF through the EMF GDI makes
// of it).
#include <windows.h>

#include <cstring>

#include "sheetprint/metafile.h"
#include "sheetprint/metafile_size.h"

namespace sheetprint {

// Plays an EMF or placeable WMF over a white background and returns an opaque image that owns its
// pixels; the image is null if the bytes are neither kind, the size is unusable or the bitmap
// cannot be made.
QImage metafileImage(std::string_view bytes) {
    HENHMETAFILE emf = nullptr;
    QSize size = enhancedMetafileSize(bytes);
    if (isEnhancedMetafile(bytes)) {
        emf = ::SetEnhMetaFileBits(static_cast<UINT>(bytes.size()),
                                   reinterpret_cast<const BYTE*>(bytes.data()));
    } else if (isMetafile(bytes)) {
        // A placeable WMF: its 22-byte header, then the metafile; its box in its own units.
        const auto word = [&](std::size_t at) {
            // Little-endian: the unsigned casts stop a low byte of 0x80 or more from
            // sign-extending over the high one, and the outer cast restores the sign, so FF FF
            // gives -1.
            return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                             static_cast<unsigned char>(bytes[at + 1]) << 8);
        };
        // Units per inch, read back as unsigned. A box 2880 units wide at 1440 per inch gives 2880
        // * 96 / 1440 = 192 pixels.
        const int perInch = static_cast<unsigned short>(word(14));
        if (perInch > 0)
            size = QSize(std::abs(word(10) - word(6)) * 96 / perInch,
                         std::abs(word(12) - word(8)) * 96 / perInch);
        emf = ::SetWinMetaFileBits(static_cast<UINT>(bytes.size() - 22),
                                   reinterpret_cast<const BYTE*>(bytes.data() + 22), nullptr,
                                   nullptr);
    }
    // The WMF size computed above has not been through enhancedMetafileSize's 4096 cap, so the
    // limit is checked here.
    if (!emf || size.isEmpty() || size.width() > 4096 || size.height() > 4096) {
        if (emf) ::DeleteEnhMetaFile(emf);
        return {};
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.width();
    info.bmiHeader.biHeight = -size.height();  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    QImage image;
    if (bitmap && bits) {
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        RECT whole{0, 0, size.width(), size.height()};
        ::FillRect(dc, &whole, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::PlayEnhMetaFile(dc, emf, &whole);
        ::GdiFlush();
        // This QImage only borrows the bitmap's memory, so copy() must run before DeleteObject
        // frees it. Rows of 32-bit pixels need no padding, so both sides agree on the stride.
        image = QImage(static_cast<const uchar*>(bits), size.width(), size.height(),
                       QImage::Format_RGB32)
                    .copy();
        ::SelectObject(dc, old);
    }
    if (bitmap) ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::DeleteEnhMetaFile(emf);
    return image;
}

}  // namespace sheetprint
