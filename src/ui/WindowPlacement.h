#pragma once

class QPoint;
class QWidget;

namespace tellaby {

// Moves a top-level window to the centre of the virtual desktop (all screens):
// left = (desktop width - window width) div 2 and likewise for the top, each
// raised to 0 when negative.
void centreOnDesktop(QWidget* window);

// Moves a top-level window so that its frame (the title bar's top-left corner under a
// window manager) is at TopLeft: where frameGeometry() said it was when it was saved. A
// window not yet on the screen is moved again once the window manager has framed it,
// should it have put the window's inside there instead, as X11 window managers do with a
// window Qt has already created; within a few seconds, once.
void moveFrameTo(QWidget* window, const QPoint& topLeft);

// Whether a point in global coordinates lies on one of the connected screens.
bool onAScreen(const QPoint& point);

} // namespace tellaby
