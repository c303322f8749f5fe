// Headings as the spreadsheets print them: a letter or number centred in a ruled box the
// size of its column or row, in the workbook's default font.
#include "sheetprint/headings.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/column_name.h"
#include "sheetprint/sheet_painter.h"

namespace sheetprint {

namespace {
QFont headingFont(const engine::Worksheet& sheet) {
    return cellFont(sheet.styles(), sheet.styles().at(0));
}
}  // namespace

QSizeF headingSize(const engine::Worksheet& sheet, int lastRow) {
    if (!sheet.printSettings().headings) return {0, 0};
    const QFontMetricsF metrics(headingFont(sheet));
    // Room for the widest number and a margin on each side; never narrower than three digits.
    const int digits = std::max(3, static_cast<int>(std::to_string(std::max(1, lastRow)).size()));
    const double width = metrics.horizontalAdvance(QString(digits, u'0')) + 12;
    return {std::ceil(width), static_cast<double>(rowPixels(sheet.metrics().defaultRowPt))};
}

void paintHeadings(QPainter& p, const engine::Worksheet& sheet, const SheetGeometry& g,
                   const std::vector<std::pair<int, int>>& columns,
                   const std::vector<std::pair<int, int>>& rows, QSizeF size) {
    p.save();
    p.setFont(headingFont(sheet));
    p.setPen(QPen(Qt::black, 0));
    const auto box = [&p](const QRectF& r, const QString& text) {
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    };
    double x = size.width();
    for (const auto& [first, last] : columns)
        for (int c = first; c <= last; ++c) {
            const int w = g.x(c + 1) - g.x(c);
            if (w > 0)
                box(QRectF(x, 0, w, size.height()), QString::fromStdString(core::columnName(c)));
            x += w;
        }
    double y = size.height();
    for (const auto& [first, last] : rows)
        for (int r = first; r <= last; ++r) {
            const int h = g.y(r + 1) - g.y(r);
            if (h > 0) box(QRectF(0, y, size.width(), h), QString::number(r));
            y += h;
        }
    p.drawRect(QRectF(0, 0, size.width(), size.height()));
    p.restore();
}

}  // namespace sheetprint
