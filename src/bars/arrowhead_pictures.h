// Pictures of the six arrowhead styles (1 none .. 6 oval) at either end of a short
// line in the bar's colour, for the bar panel's arrowhead selectors.
#pragma once

#include <QColor>
#include <QPixmap>

namespace bars {

inline constexpr int kArrowheadStyles = 6;

// `atStart`: the head sits on the left end (the bar's start), else on the right; drawn in
// the line's colour.
QPixmap arrowheadPicture(int style, bool atStart, const QColor& colour = Qt::red);

}  // namespace bars
