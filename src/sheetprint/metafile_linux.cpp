// Linux: libemf2svg turns an EMF into SVG, Qt's SVG renderer draws it. A WMF has no such
// library here: it stays the framed placeholder.
#include <emf2svg.h>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <string>

#include "sheetprint/metafile.h"
#include "sheetprint/metafile_size.h"

namespace sheetprint {

QImage metafileImage(std::string_view bytes) {
    const QSize size = enhancedMetafileSize(bytes);
    if (size.isEmpty()) return {};
    std::string copy(bytes);  // the library takes a mutable buffer
    char* svg = nullptr;
    std::size_t length = 0;
    generatorOptions options{};
    options.svgDelimiter = true;
    options.emfplus = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    const int done = emf2svg(copy.data(), copy.size(), &svg, &length, &options);
    const QByteArray document(svg ? svg : "", svg ? static_cast<qsizetype>(length) : 0);
    std::free(svg);
    if (!done || document.isEmpty()) return {};
    QSvgRenderer renderer(document);
    if (!renderer.isValid()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p);
    return image;
}

}  // namespace sheetprint
