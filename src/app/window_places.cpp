// The main window's places and sizes, as numbers (koutei.cpp moves the window).
#include "app/window_places.h"

namespace app {

// Pure arithmetic on positions and sizes. With a 1920x1080 screen and a 608x115 window the start
// is x 960-304=656, y 540-57+130=613.
QPoint startPosition(QSize screen, QSize outer) {
    return {screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2 + 130};
}

StartPlacing startPlacing(QPoint pos, QSize size, QPoint placedAt, QSize normalSize,
                          QSize frameSize) {
    if (pos != placedAt || size != normalSize) return StartPlacing::Done;
    if (frameSize == size) return StartPlacing::Wait;
    return StartPlacing::Again;
}

QPoint enlargedPosition(QPoint normal, int outerHeight, int screenHeight) {
    const int left = normal.x() - 48;
    int top = normal.y() - 127;
    if (top < 0) top = 0;
    // A normal y of 700 gives top 573; 400 high on a 768 screen that would end at 973, so top
    // becomes 368.
    if (top + outerHeight > screenHeight) top = screenHeight - outerHeight;
    return {left, top};
}

QSize keptSize(QSize now) {
    if (now.height() == 115) return {608, 115};
    if (now.height() == 369) return {704, 369};
    return now;
}

}  // namespace app
