// A short line with the head of one style at one end.
#include "bars/arrowhead_pictures.h"

#include "sheetprint/arrowhead.h"

#include <QPainter>

namespace bars {

QPixmap arrowheadPicture(int style, bool atStart, const QColor& colour) {
    QPixmap pm(40, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    const double tip = atStart ? 3 : 37;
    const double dir = atStart ? 1 : -1;  // from the tip towards the line
    const double y = 8;
    p.drawLine(QPointF(atStart ? 3 : 0, y), QPointF(atStart ? 40 : 37, y));
    // The same heads the sheet draws, so the panel previews what "書込" will put there.
    sheetprint::drawArrowhead(p, style, QPointF(tip, y), QPointF(tip + dir * 20, y), 2, colour);
    return pm;
}

}  // namespace bars
