#pragma once

class QPoint;
class QWidget;

namespace tellaby {

// Moves a top-level window to the centre of the virtual desktop (all screens):
// left = (desktop width - window width) div 2 and likewise for the top, each
// raised to 0 when negative.
void centreOnDesktop(QWidget* window);

// Whether a point in global coordinates lies on one of the connected screens.
bool onAScreen(const QPoint& point);

} // namespace tellaby
