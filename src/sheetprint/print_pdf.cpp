// One page per sheet when fitted, as the chart is set up; without fitting, the area is
// printed at the zoom across as many pages as it needs (page_plan.h).
#include "sheetprint/print_pdf.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "core/atomic_file.h"

#include "core/clock.h"
#include "engine/geometry.h"
#include "sheetprint/header_footer.h"
#include "sheetprint/headings.h"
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

namespace {
// The cells of `cells` with their top-left corner at `at`; with `cut`, nothing outside.
void paintBlock(QPainter& p, const engine::Worksheet& sheet, const SheetGeometry& g,
                const engine::CellRect& cells, QPointF at, bool cut) {
    p.save();
    p.translate(at);
    p.translate(-g.x(cells.left), -g.y(cells.top));
    if (cut) p.setClipRect(g.areaRect(cells).adjusted(0, 0, 1, 1));
    paintArea(p, sheet, cells, sheet.printSettings().gridLines);
    p.restore();
}

// The pictures of the header (`band` H) or footer (F) sections, LH CH RH or LF CF RF with
// `variant` (FIRST) after them, at their size on the page.
std::array<SectionPicture, 3> sectionPictures(const engine::Worksheet& sheet, char band,
                                              const QString& variant, int dpi) {
    std::array<SectionPicture, 3> out;
    constexpr char kSections[] = {'L', 'C', 'R'};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::string place = std::string{kSections[i], band} + variant.toStdString();
        const engine::HeaderPicture* picture = sheet.headerPicture(place);
        if (!picture || !picture->image) continue;
        QImage image;
        if (!image.loadFromData(reinterpret_cast<const uchar*>(picture->image->data()),
                                static_cast<int>(picture->image->size())))
            continue;
        const double perPoint = dpi / 72.0;
        const QSizeF size = picture->width > 0 && picture->height > 0
                                ? QSizeF(picture->width * perPoint, picture->height * perPoint)
                                : QSizeF(image.size()) * (dpi / 96.0);
        out[i] = {image, size};
    }
    return out;
}

// The print titles of a page: its rows above, its columns at the left.
std::pair<std::optional<engine::CellRect>, std::optional<engine::CellRect>> titleBlocks(
    const PrintedPage& page) {
    std::optional<engine::CellRect> rows, columns;
    if (page.titleRows)
        rows = engine::CellRect{page.titleRows->first, page.cells.left, page.titleRows->second,
                                page.cells.right};
    if (page.titleColumns)
        columns = engine::CellRect{page.cells.top, page.titleColumns->first, page.cells.bottom,
                                   page.titleColumns->second};
    return {rows, columns};
}
}  // namespace

QPageLayout pageLayoutOf(const engine::Worksheet& sheet) {
    const engine::PageSetup& setup = sheet.pageSetup();
    return QPageLayout(
        paperOf(setup.paperSize),
        setup.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(setup.leftMargin, setup.topMargin, setup.rightMargin, setup.bottomMargin),
        QPageLayout::Point);
}

void printSheet(QPagedPaintDevice& device, const engine::Worksheet& sheet,
                const std::string& filePath, std::size_t maxPages) {
    const engine::PageSetup& setup = sheet.pageSetup();
    device.setPageLayout(pageLayoutOf(sheet));
    // One unit is one screen pixel at 96 dpi, so cells keep the window's geometry (fonts are
    // sized in points for the device's resolution: a painter scaled instead would size them
    // twice).
    constexpr int kDpi = 96;
    if (device.logicalDpiX() != kDpi || device.logicalDpiY() != kDpi)
        throw PrintError("印刷先の解像度が 96 dpi ではありません (the device must be at 96 dpi)");
    const QRectF inside = QRectF(device.pageLayout().paintRectPixels(kDpi));
    const SheetGeometry g(sheet, 1, 1);  // edges summed as far as the pages reach
    PagePlan plan;
    try {
        plan = planPages(sheet, g, inside.size(), maxPages);
    } catch (const TooManyPages& e) {
        throw PrintError(e.what());
    }
    QPainter p;
    if (!p.begin(&device)) throw PrintError("印刷を始められません (the painter did not start)");
    const engine::PrintSettings& print = sheet.printSettings();
    const core::CivilDate today = core::today();
    const QFileInfo workbookFile(QString::fromStdString(filePath));
    PageFields fields{0,
                      static_cast<int>(plan.pages.size()),
                      QDate(today.year, today.month, today.day),
                      QTime::currentTime(),
                      QString::fromStdString(sheet.name()),
                      workbookFile.fileName(),
                      filePath.empty() ? QString() : workbookFile.absolutePath()};
    const QFont font = cellFont(sheet.styles(), sheet.styles().at(0));
    // The header from its margin down, the footer up to its margin, across the printed width
    // (the painter's origin is the top-left corner inside the margins).
    constexpr double kPixelsPerPoint = kDpi / 72.0;
    const QRectF headerBand(0, (setup.headerMargin - setup.topMargin) * kPixelsPerPoint,
                            inside.width(), setup.topMargin * kPixelsPerPoint);
    const QRectF footerBand(0, inside.height(), inside.width(),
                            (setup.bottomMargin - setup.footerMargin) * kPixelsPerPoint);
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        const PrintedPage& page = plan.pages[i];
        if (i) device.newPage();
        p.save();
        p.translate(page.at);
        p.scale(plan.scale, plan.scale);
        // One page holds everything: nothing to cut. Across pages, or with titles, each
        // block shows its own cells and the parts of lines over them.
        const bool cut = plan.pages.size() > 1 || page.titleRows || page.titleColumns ||
                         !plan.headings.isEmpty();
        const engine::CellRect& c = page.cells;
        const auto [rows, columns] = titleBlocks(page);
        const QPointF corner(plan.headings.width(), plan.headings.height());
        const double left =
            corner.x() + (columns ? g.x(columns->right + 1) - g.x(columns->left) : 0);
        const double top = corner.y() + (rows ? g.y(rows->bottom + 1) - g.y(rows->top) : 0);
        if (!plan.headings.isEmpty()) {
            std::vector<std::pair<int, int>> across, down;
            if (columns) across.emplace_back(columns->left, columns->right);
            across.emplace_back(c.left, c.right);
            if (rows) down.emplace_back(rows->top, rows->bottom);
            down.emplace_back(c.top, c.bottom);
            paintHeadings(p, sheet, g, across, down, plan.headings);
        }
        if (rows && columns)
            paintBlock(p, sheet, g, {rows->top, columns->left, rows->bottom, columns->right},
                       corner, true);
        if (rows) paintBlock(p, sheet, g, *rows, {left, corner.y()}, true);
        if (columns) paintBlock(p, sheet, g, *columns, {corner.x(), top}, true);
        paintBlock(p, sheet, g, c, {left, top}, cut);
        p.restore();
        fields.page = page.number;
        const bool first = i == 0 && print.differentFirst;
        const std::string& header = first ? print.firstHeader : print.header;
        const std::string& footer = first ? print.firstFooter : print.footer;
        const QString variant = first ? QStringLiteral("FIRST") : QString();
        if (!header.empty())
            paintHeaderFooter(
                p, headerSections(header, fields, sectionPictures(sheet, 'H', variant, kDpi)),
                headerBand, false, font);
        if (!footer.empty())
            paintHeaderFooter(
                p, headerSections(footer, fields, sectionPictures(sheet, 'F', variant, kDpi)),
                footerBand, true, font);
    }
    if (!p.end()) throw PrintError("印刷できませんでした (the painter failed)");
}

QByteArray printPdf(const engine::Worksheet& sheet, const std::string& filePath,
                    std::size_t maxPages) {
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&file);
    pdf.setResolution(96);
    pdf.setCreator(QStringLiteral("Tarvelo"));
    pdf.setTitle(QString::fromStdString(sheet.name()));
    printSheet(pdf, sheet, filePath, maxPages);
    return bytes;
}

void exportPdf(const engine::Worksheet& sheet, const QString& path, const std::string& filePath) {
    try {
        core::checkReplaceable(path.toStdString());  // before printing, not after
        const QByteArray bytes = printPdf(sheet, filePath);
        core::writeFileAtomically(path.toStdString(),
                                  {bytes.constData(), std::size_t(bytes.size())});
    } catch (const core::FileError& e) {
        throw PrintError(e.what());
    }
}

}  // namespace sheetprint
