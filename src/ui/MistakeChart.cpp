/*
 * Draws a line chart in a widget, one point per entry in order, and shows a point's detail as a
 * tool tip when the pointer is near it. setPoints stores the points and recomputes the cached axis
 * top, which plotArea, pointPosition and painting then read. axisStep is worked out again from the
 * points each time it is called. Because plotArea depends on the font and the widget's size, every
 * point position is derived afresh on each paint and tool-tip event rather than stored.
 */
#include "MistakeChart.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tellaby {

namespace {

constexpr int AxisLabels = 4; // at most this many steps up the value axis
constexpr double PointRadius = 3.5;
// Pixels of space between the axis figures, the plot area and the widget's edges.
constexpr int Gap = 6;

QString axisText(double value)
{
    // Up to four significant figures, so 0.5 shows as "0.5" and 1000 as "1000". With 'g', figures
    // of 10000 or more turn to exponent form.
    return QString::number(value, 'g', 4);
}

} // namespace

MistakeChart::MistakeChart(QWidget* parent) : QWidget(parent), m_emptyText(tr("No attempts yet"))
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With no points yet this gives 1: top 1 gives step 0.5 and an axis of 0, 0.5 and 1.
    m_axisMaximum = findAxisMaximum();
}

void MistakeChart::setPoints(std::vector<Point> points)
{
    m_points = std::move(points);
    // Once per set of points: painting asks for it at every point.
    m_axisMaximum = findAxisMaximum();
    update();
}

void MistakeChart::setEmptyText(const QString& text)
{
    m_emptyText = text;
    update();
}

QColor MistakeChart::lineColour()
{
    // The blue of a blue line.
    return QColor(0x1f, 0x5f, 0xbf);
}

QSize MistakeChart::sizeHint() const
{
    return {400, 160};
}

QSize MistakeChart::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QLatin1Char('0')) * 30, metrics.height() * 6};
}

double MistakeChart::axisStep() const
{
    double top = 1;
    for (const Point& p : m_points)
        top = std::max(top, p.value);
    // The smallest of 1, 2 or 5 times a power of ten that reaches the top in AxisLabels steps.
    const double magnitude = std::pow(10.0, std::floor(std::log10(top / AxisLabels)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * magnitude * AxisLabels >= top)
            return factor * magnitude;
    return 10 * magnitude;
}

double MistakeChart::axisMaximum() const
{
    return m_axisMaximum;
}

double MistakeChart::findAxisMaximum() const
{
    double top = 1;
    for (const Point& p : m_points)
        top = std::max(top, p.value);
    const double step = axisStep();
    // The tiny subtraction keeps a quotient that rounding lifted a hair above a whole number from
    // being carried up a step. For top 37 and step 10 this gives ceil(3.7) steps, an axis top of
    // 40.
    return std::ceil(top / step - 1e-9) * step;
}

QRectF MistakeChart::plotArea() const
{
    const QFontMetrics metrics(font());
    // The widest figure of the axis ("0.5" is wider than the "1" at the top).
    int labelWidth = 0;
    const double step = axisStep();
    // Half a step of slack lets the figure at the axis top be reached even when adding the step
    // again and again leaves v slightly above it.
    for (double v = 0; v <= axisMaximum() + step / 2; v += step)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(axisText(v)));
    const double left = Gap + labelWidth + Gap;
    const double top = Gap + metrics.height() / 2.0;
    const double right = width() - Gap - metrics.horizontalAdvance(QLatin1Char('0')) * 2;
    const double bottom = height() - Gap - metrics.height() - 2;
    return QRectF(QPointF(left, top),
                  QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
}

QPointF MistakeChart::pointPosition(int index) const
{
    const QRectF area = plotArea();
    const int count = static_cast<int>(m_points.size());
    if (index < 0 || index >= count)
        return {};
    // Points keep clear of the axes by their radius.
    const double inset = PointRadius + 2;
    // A single point sits at the middle. Otherwise the first and last points sit inset from the
    // edges and the rest are spaced evenly, so with three points the second is halfway.
    const double x = count == 1
                         ? area.center().x()
                         : area.left() + inset + (area.width() - 2 * inset) * index / (count - 1);
    // Value 0 lies on the bottom edge and axisMaximum on the top edge. axisMaximum is at least 1,
    // so the division is never by zero.
    const double y = area.bottom() - area.height() * (m_points[index].value / axisMaximum());
    return {x, y};
}

bool MistakeChart::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    int nearest = -1;
    // Only a point within its radius plus 4 pixels counts. Each closer one found shrinks the
    // distance, so the nearest wins.
    double distance = PointRadius + 4;
    for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
        const QPointF d = pointPosition(i) - QPointF(at);
        const double length = std::hypot(d.x(), d.y());
        if (length <= distance) {
            distance = length;
            nearest = i;
        }
    }
    if (nearest >= 0 && !m_points[std::size_t(nearest)].detail.isEmpty())
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           m_points[std::size_t(nearest)].detail, this);
    else
        QToolTip::hideText();
    // The tool-tip event counts as handled whether or not a tip was shown. With no point near, or
    // a point with empty detail, any tip showing is hidden.
    return true;
}

void MistakeChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    if (m_points.empty()) {
        painter.setPen(pal.color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        return;
    }
    const QRectF area = plotArea();
    const QFontMetrics metrics(font());

    // The value axis: gridlines and their figures.
    const double step = axisStep();
    const double top = axisMaximum();
    QColor grid = pal.color(QPalette::Text);
    grid.setAlpha(40);
    // Gridlines run at 0, step, 2 steps and so on up to the axis top.
    for (double v = 0; v <= top + step / 2; v += step) {
        const double y = area.bottom() - area.height() * (v / top);
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(pal.color(QPalette::Text));
        const QRectF label(0, y - metrics.height() / 2.0, area.left() - Gap, metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, axisText(v));
    }
    painter.setPen(QPen(pal.color(QPalette::Text), 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());

    // The attempts' labels: first and last, and the middle one where there is room.
    const int count = static_cast<int>(m_points.size());
    const double labelTop = area.bottom() + 2;
    auto label = [&](int index, Qt::Alignment align) {
        const QString text = m_points[index].label;
        const double w = metrics.horizontalAdvance(text) + 2;
        const double x = pointPosition(index).x();
        // Left-aligned text starts a radius left of the point, right-aligned text ends a radius
        // right of it, and centred text is centred on it.
        const double left = align == Qt::AlignLeft    ? x - PointRadius
                            : align == Qt::AlignRight ? x - w + PointRadius
                                                      : x - w / 2;
        painter.drawText(QRectF(left, labelTop, w, metrics.height()), align, text);
        return QRectF(left, labelTop, w, metrics.height());
    };
    const QRectF first = label(0, count == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
    if (count > 1) {
        const QRectF last = label(count - 1, Qt::AlignRight);
        // The middle index is (count - 1) / 2: 5 points give 2, while 2 points give 0, so a middle
        // label needs at least 3 points.
        const int middle = (count - 1) / 2;
        if (middle > 0) {
            const double w = metrics.horizontalAdvance(m_points[middle].label) + 2;
            const double x = pointPosition(middle).x();
            // The middle label is drawn only if it clears both end labels by Gap.
            if (x - w / 2 > first.right() + Gap && x + w / 2 < last.left() - Gap)
                label(middle, Qt::AlignHCenter);
        }
    }

    // The line, then the points over it.
    const QColor line = lineColour();
    if (count > 1) {
        QPainterPath path(pointPosition(0));
        for (int i = 1; i < count; ++i)
            path.lineTo(pointPosition(i));
        painter.setPen(QPen(line, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    // Points are drawn after the line so they cover it. A hollow point is filled with the base
    // colour so the line does not show through.
    for (int i = 0; i < count; ++i) {
        painter.setPen(QPen(line, 1.5));
        painter.setBrush(m_points[i].filled ? QBrush(line) : QBrush(pal.color(QPalette::Base)));
        painter.drawEllipse(pointPosition(i), PointRadius, PointRadius);
    }
}

} // namespace tellaby
