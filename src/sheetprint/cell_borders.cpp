// Cell borders, as the window and printing paint them: each edge the stronger of the two
// cells' styles that meet there, runs of equal edges drawn as one line with one pen.
#include "sheetprint/cell_borders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace sheetprint {

using engine::BorderStyle;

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

// An edge of a cell, or a run of equal edges along one line: its style and where it lies
// before the half-width shift that puts it on the cell side of the line.
struct EdgeRun {
    BorderStyle style;
    QPointF a, z;
    bool vertical;
};

// The edges of cell (row, col): left and top, each the stronger of the two cells' styles
// that meet there; the closing right and bottom edges (of the last column and row) lie
// inside the cell by their own width.
EdgeRun leftEdge(const engine::Worksheet& s, const SheetGeometry& g, int row, int col) {
    return {
        stronger(edgeStyle(s, row, col, engine::kLeft), edgeStyle(s, row, col - 1, engine::kRight)),
        QPointF(g.x(col), g.y(row)), QPointF(g.x(col), g.y(row + 1)), true};
}
EdgeRun topEdge(const engine::Worksheet& s, const SheetGeometry& g, int row, int col) {
    return {
        stronger(edgeStyle(s, row, col, engine::kTop), edgeStyle(s, row - 1, col, engine::kBottom)),
        QPointF(g.x(col), g.y(row)), QPointF(g.x(col + 1), g.y(row)), false};
}
EdgeRun rightEdge(const engine::Worksheet& s, const SheetGeometry& g, int row, int col) {
    const BorderStyle b =
        stronger(edgeStyle(s, row, col, engine::kRight), edgeStyle(s, row, col + 1, engine::kLeft));
    const double x = g.x(col + 1) - borderPen(b).widthF();
    return {b, QPointF(x, g.y(row)), QPointF(x, g.y(row + 1)), true};
}
EdgeRun bottomEdge(const engine::Worksheet& s, const SheetGeometry& g, int row, int col) {
    const BorderStyle b =
        stronger(edgeStyle(s, row, col, engine::kBottom), edgeStyle(s, row + 1, col, engine::kTop));
    const double y = g.y(row + 1) - borderPen(b).widthF();
    return {b, QPointF(g.x(col), y), QPointF(g.x(col + 1), y), false};
}

// Where the dash pattern of an edge starts, in pen widths: dashes continue from cell to
// cell, the pattern starting from the sheet's origin.
double dashStart(const EdgeRun& e) {
    const QPen pen = borderPen(e.style);
    if (pen.style() != Qt::CustomDashLine) return 0;
    return (e.vertical ? e.a.y() : e.a.x()) / pen.widthF();
}

QPen edgePen(const EdgeRun& e) {
    QPen pen = borderPen(e.style);
    if (pen.style() == Qt::CustomDashLine) pen.setDashOffset(dashStart(e));
    return pen;
}

// The lines of an edge, on the cell side of its line (two for a double edge).
void appendLines(const EdgeRun& e, std::vector<QLineF>& lines) {
    const double w = borderPen(e.style).widthF();
    const QPointF shift = e.vertical ? QPointF(w / 2, 0) : QPointF(0, w / 2);
    lines.emplace_back(e.a + shift, e.z + shift);
    if (e.style == BorderStyle::Double) {
        const QPointF step = e.vertical ? QPointF(2, 0) : QPointF(0, 2);
        lines.emplace_back(e.a + shift + step, e.z + shift + step);
    }
}

void drawEdge(QPainter& p, const EdgeRun& e) {
    if (e.style == BorderStyle::None) return;
    p.setPen(edgePen(e));
    std::vector<QLineF> lines;
    appendLines(e, lines);
    for (const QLineF& line : lines) p.drawLine(line);
}
// Every edge paintEdges draws for the cells of `area`, neighbours of the same style along
// one line joined into runs.
std::vector<EdgeRun> edgeRuns(const engine::Worksheet& s, const SheetGeometry& g,
                              const engine::CellRect& area) {
    std::vector<EdgeRun> runs;
    const auto add = [&](const EdgeRun& e) {
        if (e.style == BorderStyle::None) return;
        if (!runs.empty()) {
            EdgeRun& last = runs.back();
            if (last.style == e.style && last.vertical == e.vertical && last.z == e.a) {
                last.z = e.z;
                return;
            }
        }
        runs.push_back(e);
    };
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) add(topEdge(s, g, r, c));
    for (int c = area.left; c <= area.right; ++c) add(bottomEdge(s, g, area.bottom, c));
    for (int c = area.left; c <= area.right; ++c)
        for (int r = area.top; r <= area.bottom; ++r) add(leftEdge(s, g, r, c));
    for (int r = area.top; r <= area.bottom; ++r) add(rightEdge(s, g, r, area.right));
    return runs;
}

// The runs drawn with one pen for each style and dash start, every run of a group in one
// call. Edges are all black and opaque, so the order in which they are laid on one
// another does not change the page.
void paintEdgeRuns(QPainter& p, std::vector<EdgeRun> runs) {
    std::stable_sort(runs.begin(), runs.end(), [](const EdgeRun& x, const EdgeRun& y) {
        if (x.style != y.style) return x.style < y.style;
        return dashStart(x) < dashStart(y);
    });
    std::vector<QLineF> lines;
    for (std::size_t i = 0; i < runs.size();) {
        const double start = dashStart(runs[i]);
        lines.clear();
        std::size_t j = i;
        for (; j < runs.size() && runs[j].style == runs[i].style && dashStart(runs[j]) == start;
             ++j)
            appendLines(runs[j], lines);
        p.setPen(edgePen(runs[i]));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
        i = j;
    }
}
}  // namespace

void paintEdges(QPainter& p, const engine::Worksheet& s, const SheetGeometry& g, int row, int col,
                bool closeRight, bool closeBottom) {
    drawEdge(p, leftEdge(s, g, row, col));
    drawEdge(p, topEdge(s, g, row, col));
    if (closeRight) drawEdge(p, rightEdge(s, g, row, col));
    if (closeBottom) drawEdge(p, bottomEdge(s, g, row, col));
}

void paintAreaEdges(QPainter& p, const engine::Worksheet& s, const SheetGeometry& g,
                    const engine::CellRect& area) {
    paintEdgeRuns(p, edgeRuns(s, g, area));
}

}  // namespace sheetprint
