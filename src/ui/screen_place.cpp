// Keeping windows on the screen.
#include "ui/screen_place.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

// Shifts window frames into a screen's available area: keepOnScreen() gets the area from
// availableArea() and the place from here. Left and top are corrected last, so they win for an
// oversized frame: 900 wide at x 50 in an area 800 wide from 0 goes to -100, then to 0.
QRect insideArea(QRect frame, const QRect& area) {
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    if (frame.top() < area.top()) frame.moveTop(area.top());
    return frame;
}

QRect availableArea(const QWidget* anchor) {
    const QScreen* s = anchor && anchor->window()->screen() ? anchor->window()->screen()
                                                            : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

void keepOnScreen(QWidget* w, const QWidget* anchor) {
    const QRect area = availableArea(anchor ? anchor : w);
    if (area.isEmpty()) return;
    const QRect frame = w->frameGeometry();
    const QRect placed = insideArea(frame, area);
    // move() places the frame's corner, title bar included, so it matches frameGeometry().
    if (placed.topLeft() != frame.topLeft()) w->move(placed.topLeft());
}

}  // namespace ui
