// Pictures of the six arrowhead styles (1 none .. 6 oval) at either end of a short
// line, for the bar panel's arrowhead selectors.
#pragma once

#include <QPixmap>

namespace bars {

inline constexpr int kArrowheadStyles = 6;

// `atStart`: the head sits on the left end (the bar's start), else on the right.
QPixmap arrowheadPicture(int style, bool atStart);

}  // namespace bars
