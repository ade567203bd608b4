#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tellaby {

void CentreOnDesktop(QWidget* Window)
{
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (Screen == nullptr)
        return;
    const QRect Desktop = Screen->virtualGeometry();
    const QRect Frame = Window->frameGeometry();
    const int Left = std::max(0, (Desktop.width() - Frame.width()) / 2);
    const int Top = std::max(0, (Desktop.height() - Frame.height()) / 2);
    Window->move(Desktop.left() + Left, Desktop.top() + Top);
}

bool OnAScreen(const QPoint& Point)
{
    const auto Screens = QGuiApplication::screens();
    return std::any_of(Screens.begin(), Screens.end(),
                       [&](const QScreen* S) { return S->geometry().contains(Point); });
}

} // namespace tellaby
