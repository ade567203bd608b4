#include "MarqueeLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <algorithm>

namespace tellaby {

MarqueeLabel::MarqueeLabel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // paintEvent covers every pixel, so Qt need not clear the pane first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_timer.setInterval(ScrollDelay);
    connect(&m_timer, &QTimer::timeout, this, &MarqueeLabel::tick);
    m_timer.start();
}

void MarqueeLabel::setCaption(const QString& value)
{
    m_caption = value;
    update();
}

int MarqueeLabel::stepsPerPass() const
{
    // A pane narrower than one scroll size still needs a pass of one step.
    return std::max(1, width() / ScrollSize);
}

int MarqueeLabel::textLeft() const
{
    // The text travels from the inside's right edge until its right end reaches the
    // left edge. The position comes from the step index each time, so rounding never
    // accumulates over a pass.
    const QRect inside = contentsRect();
    const long long travel = inside.width() + fontMetrics().horizontalAdvance(m_caption);
    const int steps = stepsPerPass();
    const long long moved = (m_step * travel + steps / 2) / steps;
    return inside.left() + inside.width() - static_cast<int>(moved);
}

void MarqueeLabel::resume(qint64 elapsedMs)
{
    elapsedMs = std::max<qint64>(elapsedMs, 0);
    m_step = static_cast<int>(elapsedMs / ScrollDelay % stepsPerPass());
    // The next step comes when it would have: the first wait is the rest of a delay.
    m_timer.start(static_cast<int>(ScrollDelay - elapsedMs % ScrollDelay));
    update();
}

void MarqueeLabel::tick()
{
    // After a shortened first wait the timer goes back to the steady delay.
    if (m_timer.interval() != ScrollDelay)
        m_timer.start(ScrollDelay);
    // Also brings the step back into range after the pane has been narrowed.
    m_step = m_step + 1 >= stepsPerPass() ? 0 : m_step + 1;
    update();
}

void MarqueeLabel::paintEvent(QPaintEvent* /*Event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    drawFrame(&painter);

    if (m_caption.isEmpty())
        return;
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    painter.setPen(palette().color(QPalette::WindowText));
    const int width = fontMetrics().horizontalAdvance(m_caption);
    const QRect textRect(textLeft(), inside.top(), width, inside.height());
    painter.drawText(textRect,
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     m_caption);
}

} // namespace tellaby
