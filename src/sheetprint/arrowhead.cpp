// Arrowheads sized from the line's weight, as the spreadsheet draws its medium ones.
#include "sheetprint/arrowhead.h"

#include <QPainterPath>
#include <algorithm>

#include "core/xl_constants.h"

namespace sheetprint {

// Works from two unit vectors: u runs from the tip back along the line and n is square to it, so
// one set of offsets serves lines of any direction. With the tip at (100, 50), the line coming
// from (0, 50) and a weight of 1, u is (-1, 0), n is (0, -1), and the triangle's back corners fall
// at (94, 47) and (94, 53).
void drawArrowhead(QPainter& p, int style, QPointF tip, QPointF from, double weightPx,
                   const QColor& colour) {
    if (style <= xl::kArrowheadNone) return;
    const QLineF axis(tip, from);
    // A line without length has no direction, and the division below would be by zero.
    if (axis.length() <= 0) return;
    const QPointF u = (from - tip) / axis.length();  // towards the line
    const QPointF n(-u.y(), u.x());
    // Up to a weight of 2 the minimum of 6 by 3 holds; a weight of 4 gives 12 by 6.
    const double len = std::max(6.0, weightPx * 3), half = std::max(3.0, weightPx * 1.5);
    p.save();
    p.setPen(QPen(colour, weightPx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    QPainterPath path;
    switch (style) {
        case 2:  // triangle
            path.moveTo(tip);
            path.lineTo(tip + u * len + n * half);
            path.lineTo(tip + u * len - n * half);
            path.closeSubpath();
            p.drawPath(path);
            break;
        case 3:  // open
            p.drawLine(tip, tip + u * len + n * half);
            p.drawLine(tip, tip + u * len - n * half);
            break;
        case 4:  // stealth
            path.moveTo(tip);
            path.lineTo(tip + u * len + n * half);
            path.lineTo(tip + u * len * 0.6);
            path.lineTo(tip + u * len - n * half);
            path.closeSubpath();
            p.drawPath(path);
            break;
        case 5:  // diamond
            // The diamond, like the oval, is centred on the tip, so half of it reaches past the
            // line's end.
            path.moveTo(tip - u * len / 2);
            path.lineTo(tip + n * half);
            path.lineTo(tip + u * len / 2);
            path.lineTo(tip - n * half);
            path.closeSubpath();
            p.drawPath(path);
            break;
        default:  // oval
            p.drawEllipse(tip, half, half);
            break;
    }
    p.restore();
}

}  // namespace sheetprint
