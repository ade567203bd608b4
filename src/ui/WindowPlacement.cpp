#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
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
    moveFrameTo(window, QPoint(desktop.left() + left, desktop.top() + top));
}

namespace {

// Looks at a window until the window manager has framed it, then moves it by as much as
// the frame is away from where it was asked for, and goes. (Qt asks an X11 window manager
// to put the frame there, but openbox, for one, puts the window's inside there; and the
// frame may come without any event to the window, so it is looked at, not waited for.)
class FrameKeeper : public QObject {
public:
    FrameKeeper(QWidget* window, const QPoint& topLeft)
        : QObject(window), m_window(window), m_topLeft(topLeft)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &FrameKeeper::look);
        timer->start(LookInterval);
    }

private:
    static constexpr int LookInterval = 20; // ms
    static constexpr int Looks = 500;       // 10 s, for a busy machine: a window never framed

    void look()
    {
        const QRect frame = m_window->frameGeometry();
        const QRect inside = m_window->geometry();
        if (++m_looks < Looks && (!m_window->testAttribute(Qt::WA_Mapped) || frame == inside))
            return;
        if (frame != inside && frame.topLeft() != m_topLeft)
            if (QWindow* handle = m_window->windowHandle())
                handle->setPosition(inside.topLeft() + m_topLeft - frame.topLeft());
        deleteLater();
    }

    QWidget* m_window;
    QPoint m_topLeft;
    int m_looks = 0;
};

} // namespace

void moveFrameTo(QWidget* window, const QPoint& topLeft)
{
    if (window->testAttribute(Qt::WA_Mapped) && window->frameGeometry() != window->geometry()) {
        // Framed already: the inside goes where the frame's thickness says.
        window->windowHandle()->setPosition(window->geometry().topLeft() + topLeft -
                                            window->frameGeometry().topLeft());
        return;
    }
    window->move(topLeft);
    new FrameKeeper(window, topLeft);
}

bool onAScreen(const QPoint& point)
{
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* s) { return s->geometry().contains(point); });
}

} // namespace tellaby
