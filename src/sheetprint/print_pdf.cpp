// One page per sheet when fitted, as the chart is set up; without fitting, the area is
// printed at the zoom across as many pages as it needs.
#include "sheetprint/print_pdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "core/atomic_file.h"

#include "engine/geometry.h"
#include "sheetprint/sheet_painter.h"

namespace sheetprint {

QPageSize paperOf(int paperSize) {
    switch (paperSize) {
        case 1: return QPageSize(QPageSize::Letter);
        case 5: return QPageSize(QPageSize::Legal);
        case 8: return QPageSize(QPageSize::A3);
        case 11: return QPageSize(QPageSize::A5);
        case 12: return QPageSize(QPageSize::B4);
        case 13: return QPageSize(QPageSize::B5);
        default: return QPageSize(QPageSize::A4);
    }
}

QByteArray printPdf(const engine::Worksheet& sheet) {
    const engine::PageSetup& setup = sheet.pageSetup();
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&file);
    // One unit is one screen pixel at 96 dpi, so cells keep the window's geometry.
    constexpr int kDpi = 96;
    pdf.setResolution(kDpi);
    pdf.setPageSize(paperOf(setup.paperSize));
    pdf.setPageOrientation(setup.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    pdf.setPageMargins(
        QMarginsF(setup.leftMargin, setup.topMargin, setup.rightMargin, setup.bottomMargin),
        QPageLayout::Point);
    pdf.setCreator(QStringLiteral("Tarvelo"));
    pdf.setTitle(QString::fromStdString(sheet.name()));

    QPainter p;
    if (!p.begin(&pdf)) throw PrintError("PDF を作れません (the PDF painter did not start)");

    const engine::CellRect area = usedArea(sheet);
    const SheetGeometry g(sheet, area.bottom + 1, area.right + 1);
    const QSizeF content(g.x(area.right + 1), g.y(area.bottom + 1));
    const QRectF page = QRectF(pdf.pageLayout().paintRectPixels(kDpi));
    const QSizeF room = page.size();

    double scale = setup.zoom / 100.0;
    if (setup.fitToPage) {
        // Fit never enlarges; 0 pages means "as many as needed" in that direction.
        scale = 1.0;
        if (setup.fitToPagesWide > 0)
            scale = std::min(scale, room.width() * setup.fitToPagesWide / content.width());
        if (setup.fitToPagesTall > 0)
            scale = std::min(scale, room.height() * setup.fitToPagesTall / content.height());
    }
    const QSizeF scaled = content * scale;
    const double dx = setup.centerHorizontally && scaled.width() < room.width()
                          ? (room.width() - scaled.width()) / 2
                          : 0;
    const double dy = setup.centerVertically && scaled.height() < room.height()
                          ? (room.height() - scaled.height()) / 2
                          : 0;
    const int pagesAcross =
        std::max(1, static_cast<int>(std::ceil(scaled.width() / room.width() - 1e-9)));
    const int pagesDown =
        std::max(1, static_cast<int>(std::ceil(scaled.height() / room.height() - 1e-9)));

    for (int down = 0; down < pagesDown; ++down)
        for (int across = 0; across < pagesAcross; ++across) {
            if (down || across) pdf.newPage();
            p.save();
            p.translate(dx - across * room.width(), dy - down * room.height());
            p.scale(scale, scale);
            paintArea(p, sheet, area);
            p.restore();
        }
    if (!p.end()) throw PrintError("PDF を作れません (the PDF painter failed)");
    return bytes;
}

void exportPdf(const engine::Worksheet& sheet, const QString& path) {
    try {
        core::checkReplaceable(path.toStdString());  // before printing, not after
        const QByteArray bytes = printPdf(sheet);
        core::writeFileAtomically(path.toStdString(),
                                  {bytes.constData(), std::size_t(bytes.size())});
    } catch (const core::FileError& e) {
        throw PrintError(e.what());
    }
}

}  // namespace sheetprint
