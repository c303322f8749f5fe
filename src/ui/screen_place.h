// Where a window the program opens may stand: wholly inside the available area (the screen
// without its panels) of the screen the main window is on, wherever that window was moved.
#pragma once

#include <QRect>
#include <QWidget>

namespace ui {

// `frame` moved the least so that it lies inside `area`; a frame larger than the area keeps
// its top-left corner (title bar and first controls) in sight.
QRect insideArea(QRect frame, const QRect& area);

// The available area of the screen `anchor` is on; null when no screen is known.
QRect availableArea(const QWidget* anchor);

// Moves the window `w` (its frame) inside the available area of `anchor`'s screen.
void keepOnScreen(QWidget* w, const QWidget* anchor);

}  // namespace ui
