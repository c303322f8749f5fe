// Cell, border and shape painting shared by the window and printing.
#include "sheetprint/sheet_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>
#include <map>
#include <utility>

#include "core/palette.h"
#include "engine/geometry.h"

namespace sheetprint {

using engine::BorderStyle;
using engine::CellStyle;

void installFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
}

int rowPixels(double points) {
    return static_cast<int>(std::lround(points / engine::geometry::kPointsPerPixel));
}

SheetGeometry::SheetGeometry(const engine::Worksheet& sheet, int rows, int columns) {
    x_.reserve(static_cast<std::size_t>(columns) + 1);
    int x = 0;
    for (int c = 1; c <= columns + 1; ++c) {
        x_.push_back(x);
        x += sheet.columnPixels(c);
    }
    int y = 0;
    for (int r = 1; r <= rows + 1; ++r) {
        y_.push_back(y);
        y += rowPixels(sheet.rowHeight(r));
    }
}

QRect SheetGeometry::cellRect(int row, int col) const {
    return QRect(QPoint(x(col), y(row)), QPoint(x(col + 1) - 1, y(row + 1) - 1));
}

QRect SheetGeometry::areaRect(const engine::CellRect& r) const {
    return QRect(QPoint(x(r.left), y(r.top)), QPoint(x(r.right + 1) - 1, y(r.bottom + 1) - 1));
}

QColor paletteColour(int index) {
    if (!core::isPaletteIndex(index)) return Qt::black;
    const auto rgb = core::paletteRgb(index);
    return QColor::fromRgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

namespace {
// Fonts and text widths, looked up once: a sheet has few fonts and the same texts (days,
// weekdays) over and over, and a font's look-up by name walks the font database.
class TextCache {
public:
    const QFont& font(const std::string& family, double size) {
        if (fonts_.size() > kMaxEntries) fonts_.clear();
        auto [it, added] = fonts_.try_emplace({family, size});
        if (added) {
            it->second = QFont(QString::fromStdString(family));
            it->second.setPointSizeF(size);
        }
        return it->second;
    }
    double width(const QFont& f, const QString& text) {
        if (widths_.size() > kMaxEntries) widths_.clear();
        auto [it, added] = widths_.try_emplace({f.key(), text});
        if (added) it->second = QFontMetricsF(f).horizontalAdvance(text);
        return it->second;
    }

private:
    static constexpr std::size_t kMaxEntries = 4096;  // a window open for days stays small
    std::map<std::pair<std::string, double>, QFont> fonts_;
    std::map<std::pair<QString, QString>, double> widths_;
};

// Painting happens on the thread that owns the painter; each such thread has its cache.
TextCache& textCache() {
    thread_local TextCache cache;
    return cache;
}
}  // namespace

QFont cellFont(const engine::StyleBook& book, const CellStyle& style) {
    return textCache().font(book.fontNames().at(style.fontName), style.fontSize);
}

const engine::CellRect* mergeAt(const engine::Worksheet& sheet, int row, int col) {
    for (const auto& m : sheet.merges())
        if (m.contains(row, col)) return &m;
    return nullptr;
}

void paintFill(QPainter& p, const QRect& rect, const CellStyle& style) {
    if (style.fillColor) p.fillRect(rect, paletteColour(style.fillColor));
}

namespace {
bool isNumber(const engine::Worksheet& s, int row, int col) {
    const engine::Cell* c = s.find(row, col);
    return c && c->kind == engine::ValueKind::Number;
}

bool isEmptyCell(const engine::Worksheet& s, int row, int col) {
    const engine::Cell* c = s.find(row, col);
    return !c || c->kind == engine::ValueKind::Empty;
}

Qt::Alignment alignmentOf(const CellStyle& s, bool number) {
    Qt::Alignment a;
    switch (s.horizontal) {
        case engine::HAlign::Center:
        case engine::HAlign::CenterAcross:
        case engine::HAlign::Distributed: a = Qt::AlignHCenter; break;
        case engine::HAlign::Right: a = Qt::AlignRight; break;
        case engine::HAlign::General: a = number ? Qt::AlignRight : Qt::AlignLeft; break;
        default: a = Qt::AlignLeft; break;
    }
    switch (s.vertical) {
        case engine::VAlign::Top: a |= Qt::AlignTop; break;
        case engine::VAlign::Bottom: a |= Qt::AlignBottom; break;
        default: a |= Qt::AlignVCenter; break;
    }
    return a;
}

// Text runs on only when it is not a number, not shrunk, and aligned left or right.
bool mayRunOn(const engine::Worksheet& s, const CellStyle& st, int row, int col) {
    if (st.shrinkToFit || isNumber(s, row, col) || mergeAt(s, row, col)) return false;
    return st.horizontal == engine::HAlign::General || st.horizontal == engine::HAlign::Left ||
           st.horizontal == engine::HAlign::Right;
}

double textWidth(const engine::Worksheet& s, int row, int col) {
    const CellStyle& st = s.styleAt(row, col);
    return textCache().width(cellFont(s.styles(), st),
                             QString::fromStdString(s.displayText(row, col)));
}
}  // namespace

QRect textRoom(const engine::Worksheet& s, const SheetGeometry& g, int row, int col,
               int lastColumn) {
    QRect room = g.cellRect(row, col);
    if (isEmptyCell(s, row, col)) return room;
    const CellStyle& st = s.styleAt(row, col);
    if (!mayRunOn(s, st, row, col)) return room;
    const double need = textWidth(s, row, col) + 4;
    if (need <= room.width()) return room;
    if (st.horizontal == engine::HAlign::Right) {
        for (int c = col - 1;
             c >= 1 && room.width() < need && isEmptyCell(s, row, c) && !mergeAt(s, row, c); --c)
            room.setLeft(g.x(c));
    } else {
        for (int c = col + 1; c <= lastColumn && room.width() < need && isEmptyCell(s, row, c) &&
                              !mergeAt(s, row, c);
             ++c)
            room.setRight(g.x(c + 1) - 1);
    }
    return room;
}

int textSource(const engine::Worksheet& s, const SheetGeometry& g, int row, int col,
               int lastColumn) {
    if (!isEmptyCell(s, row, col)) return 0;
    constexpr int kReach = 16;  // how far a label is looked for
    for (int c = col - 1; c >= std::max(1, col - kReach); --c)
        if (!isEmptyCell(s, row, c)) {
            if (textRoom(s, g, row, c, lastColumn).right() >= g.x(col)) return c;
            break;
        }
    for (int c = col + 1; c <= std::min(lastColumn, col + kReach); ++c)
        if (!isEmptyCell(s, row, c)) {
            if (textRoom(s, g, row, c, lastColumn).left() <= g.x(col + 1) - 1) return c;
            break;
        }
    return 0;
}

void paintText(QPainter& p, const engine::Worksheet& s, int row, int col, const QRect& rect,
               const QRect& room) {
    const QString text = QString::fromStdString(s.displayText(row, col));
    if (text.isEmpty()) return;
    const CellStyle& st = s.styleAt(row, col);
    QFont f = cellFont(s.styles(), st);
    const QRectF inner = QRectF(rect).adjusted(2, 0, -2, 0);
    const double width = textCache().width(f, text);
    if (st.shrinkToFit && width > inner.width() && width > 0) {
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * inner.width() / width));
    }
    p.setFont(f);
    p.setPen(st.fontColor ? paletteColour(st.fontColor) : QColor(Qt::black));
    const bool number = isNumber(s, row, col);
    QRectF area = inner;
    if (room != rect) area = QRectF(room).adjusted(2, 0, -2, 0);
    const int flags = static_cast<int>(alignmentOf(st, number)) | Qt::TextSingleLine;
    // A text whose line box lies inside its room needs no clip (a clip costs the page a
    // saved state and a path for each text).
    const QRectF box = QFontMetricsF(f).boundingRect(area, flags, text);
    if (QRectF(room).contains(box)) {
        p.drawText(area, flags, text);
        return;
    }
    p.save();
    p.setClipRect(room);
    p.drawText(area, flags, text);
    p.restore();
}

namespace {
int strength(BorderStyle b) {
    static constexpr int kOrder[] = {0, 6, 11, 5, 2, 13, 12, 1, 10, 4, 9, 3, 7, 8};
    return kOrder[static_cast<int>(b)];
}

BorderStyle edgeStyle(const engine::Worksheet& s, int row, int col, engine::Edge e) {
    if (row < 1 || col < 1) return BorderStyle::None;
    return s.styleAt(row, col).borders[static_cast<std::size_t>(e)].style();
}

BorderStyle stronger(BorderStyle a, BorderStyle b) { return strength(a) >= strength(b) ? a : b; }

QPen borderPen(BorderStyle b) {
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap);
    auto dashes = [&](double width, QList<qreal> pattern) {
        pen.setWidthF(width);
        for (auto& d : pattern) d /= width;  // Qt counts dashes in pen widths
        pen.setDashPattern(pattern);
    };
    switch (b) {
        case BorderStyle::Hair: dashes(1, {1, 1}); break;
        case BorderStyle::Dotted: dashes(1, {1, 2}); break;
        case BorderStyle::Dashed: dashes(1, {3, 1}); break;
        case BorderStyle::DashDot: dashes(1, {6, 2, 2, 2}); break;
        case BorderStyle::DashDotDot: dashes(1, {6, 2, 2, 2, 2, 2}); break;
        case BorderStyle::Medium: pen.setWidthF(2); break;
        case BorderStyle::MediumDashed: dashes(2, {8, 3}); break;
        case BorderStyle::MediumDashDot: dashes(2, {9, 3, 3, 3}); break;
        case BorderStyle::MediumDashDotDot: dashes(2, {9, 3, 3, 3, 3, 3}); break;
        case BorderStyle::SlantDashDot: dashes(2, {11, 1, 5, 1}); break;
        case BorderStyle::Thick: pen.setWidthF(3); break;
        default: break;
    }
    return pen;
}

// An edge from `a` to `b` (horizontal or vertical), lying on the cell side of the line.
void drawEdge(QPainter& p, BorderStyle b, QPointF a, QPointF z, bool vertical) {
    if (b == BorderStyle::None) return;
    QPen pen = borderPen(b);
    const double w = pen.widthF();
    const QPointF shift = vertical ? QPointF(w / 2, 0) : QPointF(0, w / 2);
    // Dashes continue from cell to cell: the pattern starts from the sheet's origin.
    const double along = vertical ? a.y() : a.x();
    if (pen.style() == Qt::CustomDashLine) pen.setDashOffset(along / w);
    p.setPen(pen);
    if (b == BorderStyle::Double) {
        const QPointF step = vertical ? QPointF(2, 0) : QPointF(0, 2);
        p.drawLine(a + shift, z + shift);
        p.drawLine(a + shift + step, z + shift + step);
        return;
    }
    p.drawLine(a + shift, z + shift);
}
}  // namespace

void paintEdges(QPainter& p, const engine::Worksheet& s, const SheetGeometry& g, int row, int col,
                bool closeRight, bool closeBottom) {
    const QRect r = g.cellRect(row, col);
    const QPointF tl(r.left(), r.top()), tr(r.right() + 1, r.top()), bl(r.left(), r.bottom() + 1),
        br(r.right() + 1, r.bottom() + 1);
    drawEdge(
        p,
        stronger(edgeStyle(s, row, col, engine::kLeft), edgeStyle(s, row, col - 1, engine::kRight)),
        tl, bl, true);
    drawEdge(
        p,
        stronger(edgeStyle(s, row, col, engine::kTop), edgeStyle(s, row - 1, col, engine::kBottom)),
        tl, tr, false);
    if (closeRight) {
        const BorderStyle b = stronger(edgeStyle(s, row, col, engine::kRight),
                                       edgeStyle(s, row, col + 1, engine::kLeft));
        const double w = borderPen(b).widthF();
        drawEdge(p, b, tr - QPointF(w, 0), br - QPointF(w, 0), true);
    }
    if (closeBottom) {
        const BorderStyle b = stronger(edgeStyle(s, row, col, engine::kBottom),
                                       edgeStyle(s, row + 1, col, engine::kTop));
        const double w = borderPen(b).widthF();
        drawEdge(p, b, bl - QPointF(0, w), br - QPointF(0, w), false);
    }
}

QPointF shapePoint(double xPoints, double yPoints) {
    return {xPoints / engine::geometry::kPointsPerPixel,
            yPoints / engine::geometry::kPointsPerPixel};
}

void paintShapes(QPainter& p, const engine::Worksheet& s, QPointF origin, int selectedId) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& shape : s.shapes()) {
        const QColor colour =
            QColor::fromRgb(shape.rgb >> 16 & 0xFF, shape.rgb >> 8 & 0xFF, shape.rgb & 0xFF);
        const double w = std::max(1.0, shape.weight / engine::geometry::kPointsPerPixel);
        const QPointF a = origin + shapePoint(shape.x1, shape.y1);
        const QPointF b = origin + shapePoint(shape.x2, shape.y2);
        if (shape.id == selectedId) {
            p.setPen(QPen(QColor(0x33, 0x99, 0xFF, 120), w + 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(a, b);
        }
        p.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
        drawArrowhead(p, shape.beginArrowhead, a, b, w, colour);
        drawArrowhead(p, shape.endArrowhead, b, a, w, colour);
    }
    p.restore();
}

engine::CellRect usedArea(const engine::Worksheet& s) {
    int lastRow = 1, lastCol = 1;
    for (int r = 1; r <= s.lastRow(); ++r)
        for (int c = 1; c <= s.lastColumnInRow(r); ++c) {
            // Printing covers what shows on paper: values, fills and borders, not a font alone.
            const engine::Cell* cell = s.find(r, c);
            const CellStyle& st = s.styles().at(cell->style);
            const bool visible =
                !cell->isBlank() || st.fillColor != 0 ||
                std::any_of(st.borders.begin(), st.borders.end(),
                            [](const auto& b) { return b.style() != BorderStyle::None; });
            if (visible) {
                lastRow = std::max(lastRow, r);
                lastCol = std::max(lastCol, c);
            }
        }
    for (const auto& m : s.merges()) {
        lastRow = std::max(lastRow, m.bottom);
        lastCol = std::max(lastCol, m.right);
    }
    // Shapes widen the area to the cells under them.
    for (const auto& shape : s.shapes()) {
        const double right = std::max(shape.x1, shape.x2), bottom = std::max(shape.y1, shape.y2);
        while (s.columnLeft(lastCol + 1) < right) ++lastCol;
        while (s.rowTop(lastRow + 1) < bottom) ++lastRow;
    }
    return {1, 1, lastRow, lastCol};
}

namespace {
// A straight run of equal edges (the cells' edges of one boundary, neighbours of the same
// style joined), where paintEdges would draw them one cell at a time.
struct EdgeRun {
    BorderStyle style;
    QPointF a, z;
    bool vertical;
};

// Every edge paintEdges draws for the cells of `area`, joined into runs.
std::vector<EdgeRun> edgeRuns(const engine::Worksheet& s, const SheetGeometry& g,
                              const engine::CellRect& area) {
    std::vector<EdgeRun> runs;
    // Adds the edge of one cell, joining it to the run before when it continues it.
    const auto add = [&](BorderStyle b, QPointF a, QPointF z, bool vertical) {
        if (b == BorderStyle::None) return;
        if (!runs.empty()) {
            EdgeRun& last = runs.back();
            if (last.style == b && last.vertical == vertical && last.z == a) {
                last.z = z;
                return;
            }
        }
        runs.push_back({b, a, z, vertical});
    };
    const auto width = [](BorderStyle b) { return borderPen(b).widthF(); };
    for (int r = area.top; r <= area.bottom; ++r) {
        for (int c = area.left; c <= area.right; ++c)
            add(stronger(edgeStyle(s, r, c, engine::kTop), edgeStyle(s, r - 1, c, engine::kBottom)),
                QPointF(g.x(c), g.y(r)), QPointF(g.x(c + 1), g.y(r)), false);
    }
    for (int c = area.left; c <= area.right; ++c) {
        const int r = area.bottom;
        const BorderStyle b =
            stronger(edgeStyle(s, r, c, engine::kBottom), edgeStyle(s, r + 1, c, engine::kTop));
        const double up = width(b);
        add(b, QPointF(g.x(c), g.y(r + 1) - up), QPointF(g.x(c + 1), g.y(r + 1) - up), false);
    }
    for (int c = area.left; c <= area.right; ++c) {
        for (int r = area.top; r <= area.bottom; ++r)
            add(stronger(edgeStyle(s, r, c, engine::kLeft), edgeStyle(s, r, c - 1, engine::kRight)),
                QPointF(g.x(c), g.y(r)), QPointF(g.x(c), g.y(r + 1)), true);
    }
    for (int r = area.top; r <= area.bottom; ++r) {
        const int c = area.right;
        const BorderStyle b =
            stronger(edgeStyle(s, r, c, engine::kRight), edgeStyle(s, r, c + 1, engine::kLeft));
        const double left = width(b);
        add(b, QPointF(g.x(c + 1) - left, g.y(r)), QPointF(g.x(c + 1) - left, g.y(r + 1)), true);
    }
    return runs;
}

// The runs drawn as drawEdge draws an edge, with one pen for each style and dash start:
// every run of a group in one call. Edges are all black and opaque, so the order in which
// they are laid on one another does not change the page.
void paintEdgeRuns(QPainter& p, std::vector<EdgeRun> runs) {
    const auto dashStart = [](const EdgeRun& run) {
        const QPen pen = borderPen(run.style);
        if (pen.style() != Qt::CustomDashLine) return 0.0;
        return (run.vertical ? run.a.y() : run.a.x()) / pen.widthF();
    };
    std::stable_sort(runs.begin(), runs.end(), [&](const EdgeRun& x, const EdgeRun& y) {
        if (x.style != y.style) return x.style < y.style;
        return dashStart(x) < dashStart(y);
    });
    std::vector<QLineF> lines;
    for (std::size_t i = 0; i < runs.size();) {
        QPen pen = borderPen(runs[i].style);
        const double w = pen.widthF();
        const double start = dashStart(runs[i]);
        if (pen.style() == Qt::CustomDashLine) pen.setDashOffset(start);
        lines.clear();
        std::size_t j = i;
        for (; j < runs.size() && runs[j].style == runs[i].style && dashStart(runs[j]) == start;
             ++j) {
            const EdgeRun& run = runs[j];
            const QPointF shift = run.vertical ? QPointF(w / 2, 0) : QPointF(0, w / 2);
            lines.emplace_back(run.a + shift, run.z + shift);
            if (run.style == BorderStyle::Double) {
                const QPointF step = run.vertical ? QPointF(2, 0) : QPointF(0, 2);
                lines.emplace_back(run.a + shift + step, run.z + shift + step);
            }
        }
        p.setPen(pen);
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
        i = j;
    }
}
}  // namespace

void paintArea(QPainter& p, const engine::Worksheet& s, const engine::CellRect& area) {
    const SheetGeometry g(s, area.bottom + 1, area.right + 1);
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) {
            const engine::CellRect* m = mergeAt(s, r, c);
            if (m && (m->top != r || m->left != c)) continue;
            const QRect rect = m ? g.areaRect(*m) : g.cellRect(r, c);
            paintFill(p, rect, s.styleAt(r, c));
        }
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) {
            const engine::CellRect* m = mergeAt(s, r, c);
            if (m && (m->top != r || m->left != c)) continue;
            const QRect rect = m ? g.areaRect(*m) : g.cellRect(r, c);
            paintText(p, s, r, c, rect, m ? rect : textRoom(s, g, r, c, area.right));
        }
    paintEdgeRuns(p, edgeRuns(s, g, area));
    paintShapes(p, s, QPointF(0, 0));
}

}  // namespace sheetprint
