#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tellaby {

void centreOnDesktop(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect desktop = screen->virtualGeometry();
    const QRect frame = window->frameGeometry();
    const int left = std::max(0, (desktop.width() - frame.width()) / 2);
    const int top = std::max(0, (desktop.height() - frame.height()) / 2);
    window->move(desktop.left() + left, desktop.top() + top);
}

bool onAScreen(const QPoint& point)
{
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* s) { return s->geometry().contains(point); });
}

} // namespace tellaby
