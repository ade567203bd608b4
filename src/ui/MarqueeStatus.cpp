#include "MarqueeStatus.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <algorithm>

namespace tellaby {

TMarqueeStatus::TMarqueeStatus(QWidget* Parent) : QFrame(Parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // paintEvent covers every pixel, so Qt need not clear the pane first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    FTimer.setInterval(ScrollDelay);
    connect(&FTimer, &QTimer::timeout, this, &TMarqueeStatus::Tick);
    FTimer.start();
}

void TMarqueeStatus::SetCaption(const QString& Value)
{
    FCaption = Value;
    update();
}

int TMarqueeStatus::StepsPerPass() const
{
    // A pane narrower than one scroll size still needs a pass of one step.
    return std::max(1, width() / ScrollSize);
}

int TMarqueeStatus::TextLeft() const
{
    // The text travels from the inside's right edge until its right end reaches the
    // left edge. The position comes from the step index each time, so rounding never
    // accumulates over a pass.
    const QRect Inside = contentsRect();
    const long long Travel = Inside.width() + fontMetrics().horizontalAdvance(FCaption);
    const int Steps = StepsPerPass();
    const long long Moved = (FStep * Travel + Steps / 2) / Steps;
    return Inside.left() + Inside.width() - static_cast<int>(Moved);
}

void TMarqueeStatus::Resume(qint64 ElapsedMs)
{
    ElapsedMs = std::max<qint64>(ElapsedMs, 0);
    FStep = static_cast<int>(ElapsedMs / ScrollDelay % StepsPerPass());
    // The next step comes when it would have: the first wait is the rest of a delay.
    FTimer.start(static_cast<int>(ScrollDelay - ElapsedMs % ScrollDelay));
    update();
}

void TMarqueeStatus::Tick()
{
    // After a shortened first wait the timer goes back to the steady delay.
    if (FTimer.interval() != ScrollDelay)
        FTimer.start(ScrollDelay);
    // Also brings the step back into range after the pane has been narrowed.
    FStep = FStep + 1 >= StepsPerPass() ? 0 : FStep + 1;
    update();
}

void TMarqueeStatus::paintEvent(QPaintEvent* /*Event*/)
{
    QPainter Painter(this);
    Painter.fillRect(rect(), palette().color(QPalette::Button));
    drawFrame(&Painter);

    if (FCaption.isEmpty())
        return;
    const QRect Inside = contentsRect();
    Painter.setClipRect(Inside);
    Painter.setPen(palette().color(QPalette::WindowText));
    const int Width = fontMetrics().horizontalAdvance(FCaption);
    const QRect TextRect(TextLeft(), Inside.top(), Width, Inside.height());
    Painter.drawText(TextRect,
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     FCaption);
}

} // namespace tellaby
