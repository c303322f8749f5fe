// Where the main window goes and how big it is: its start position (taken again when the
// window manager's frame arrives late), its place when it grows for the work item editor.
#pragma once

#include <QPoint>
#include <QSize>

namespace app {

// The start position of a window of `outer` size (its frame included) on a screen:
// centred across, 130 px below the vertical centre.
QPoint startPosition(QSize screen, QSize outer);

// What to do with the start position when the window moved or was shown: the frame, which
// the window manager adds some time after the window is shown, changes the outer size.
enum class StartPlacing {
    Wait,   // no frame yet: the start position stands for now
    Again,  // the frame came: place the window again, then it is done
    Done    // the user moved or resized the window meanwhile: leave it there
};
StartPlacing startPlacing(QPoint pos, QSize size, QPoint placedAt, QSize normalSize,
                          QSize frameSize);

// The top-left corner of the enlarged window (editor, column picker) of `outerHeight`
// when the normal one stood at `normal`: up and to the left, kept on a screen
// `screenHeight` high.
QPoint enlargedPosition(QPoint normal, int outerHeight, int screenHeight);

// The size the window keeps after a resize to `now`: the width that belongs to each of
// its two design heights.
QSize keptSize(QSize now);

}  // namespace app
