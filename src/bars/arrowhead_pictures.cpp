// Drawn with QPainter so that each style reads at a glance.
#include "bars/arrowhead_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace bars {

QPixmap arrowheadPicture(int style, bool atStart) {
    QPixmap pm(40, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(Qt::red);
    p.setPen(QPen(red, 2));
    const double tip = atStart ? 3 : 37;
    const double dir = atStart ? 1 : -1;  // from the tip towards the line
    const double y = 8;
    p.drawLine(QPointF(atStart ? 3 : 0, y), QPointF(atStart ? 40 : 37, y));
    p.setBrush(red);
    switch (style) {
        case 2: {  // triangle
            QPainterPath path;
            path.moveTo(tip, y);
            path.lineTo(tip + dir * 10, y - 5);
            path.lineTo(tip + dir * 10, y + 5);
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        case 3:  // open
            p.drawLine(QPointF(tip, y), QPointF(tip + dir * 9, y - 5));
            p.drawLine(QPointF(tip, y), QPointF(tip + dir * 9, y + 5));
            break;
        case 4: {  // stealth
            QPainterPath path;
            path.moveTo(tip, y);
            path.lineTo(tip + dir * 11, y - 6);
            path.lineTo(tip + dir * 7, y);
            path.lineTo(tip + dir * 11, y + 6);
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        case 5: {  // diamond
            QPainterPath path;
            path.moveTo(tip, y);
            path.lineTo(tip + dir * 5, y - 5);
            path.lineTo(tip + dir * 10, y);
            path.lineTo(tip + dir * 5, y + 5);
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        case 6:  // oval
            p.drawEllipse(QPointF(tip + dir * 4, y), 4, 4);
            break;
        default: break;  // 1: none
    }
    return pm;
}

}  // namespace bars
