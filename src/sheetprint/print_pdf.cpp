// One page per sheet when fitted, as the chart is set up; without fitting, the area is
// printed at the zoom across as many pages as it needs (page_plan.h).
#include "sheetprint/print_pdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "core/atomic_file.h"

#include "engine/geometry.h"
#include "sheetprint/page_plan.h"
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

    const QRectF page = QRectF(pdf.pageLayout().paintRectPixels(kDpi));
    const SheetGeometry g(sheet, 1, 1);  // edges summed as far as the pages reach
    const PagePlan plan = planPages(sheet, g, page.size());
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        const PrintedPage& at = plan.pages[i];
        if (i) pdf.newPage();
        p.save();
        p.translate(at.at);
        p.scale(plan.scale, plan.scale);
        p.translate(-g.x(at.cells.left), -g.y(at.cells.top));
        // One page holds everything: nothing to cut. Across pages, each shows its own cells
        // and the parts of lines over them.
        if (plan.pages.size() > 1) p.setClipRect(g.areaRect(at.cells).adjusted(0, 0, 1, 1));
        paintArea(p, sheet, at.cells);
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
