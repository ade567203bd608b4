/*
 * Draws a StrikingRecord: lines() turns its figures into rows of text at the top, and paintEvent
 * paints those rows, then splits the rest of the widget into a handstroke and a backstroke panel,
 * each drawn by paintStroke on one shared vertical scale. setRecord copies the record in and
 * repaints. showOver places the chart as a window of its own, centred over another window and kept
 * on its screen.
 */
#include "ui/StrikingChart.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tellaby {

namespace {

const QColor HandColour(0, 70, 170);
const QColor BackColour(170, 40, 40);
const QColor SecondBellColour(0, 130, 70); // a handbell pair's right hand
const QColor WellBand(215, 240, 215);
const QColor Faint(150, 150, 150);
const QColor BandScatter(200, 200, 200);
// Pixels left around the text and around the panels.
constexpr int Margin = 6;

} // namespace

StrikingChart::StrikingChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("strikingChart"));
    setWindowTitle(QStringLiteral("Striking"));
    setMinimumSize(300, 220);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void StrikingChart::setRecord(const StrikingRecord& record)
{
    m_record = record;
    update();
}

void StrikingChart::showOver(const QWidget* anchor)
{
    // Without an anchor the chart uses its own screen and is centred in that screen's available
    // area.
    const QWidget* over = anchor != nullptr ? anchor->window() : nullptr;
    QScreen* screen = over != nullptr ? over->screen() : this->screen();
    // Size and place are set only while the chart is hidden, so a chart already open stays where
    // the ringer left it.
    if (!isVisible() && screen != nullptr) {
        // The window manager's frame is not known before the first show: leave room for it.
        const QRect room = screen->availableGeometry().adjusted(0, 0, -16, -48);
        // The preferred 440 by 320 shrinks to the room on the screen but never below the 300 by
        // 220 minimum.
        const QSize size = sizeHint().boundedTo(room.size()).expandedTo(minimumSize());
        resize(size);
        QRect frame({}, size);
        frame.moveCenter(over != nullptr ? over->frameGeometry().center() : room.center());
        // Pushes the centred frame back inside the room: with room.right() at 1263 and a width of
        // 440, a left edge of 1000 becomes 823; a frame wider than the room keeps its left edge at
        // the room's.
        frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() - size.width())));
        frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() - size.height())));
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
}

void StrikingChart::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the chart only when it is a window of its own; set inside another widget, the
    // key passes on.
    if (event->key() == Qt::Key_Escape && isWindow()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString StrikingChart::summary(const StrikingFigures& f)
{
    if (f.blows == 0)
        return QStringLiteral("no blows");
    // The mean is rounded to whole milliseconds before its sign is read, so -0.4 ms reads as on
    // time; the sign picks early or late, and the size is shown without it.
    const long mean = std::lround(f.meanMs);
    const QString side =
        mean == 0 ? QStringLiteral("mean on time")
                  : QStringLiteral("mean %1 ms %2")
                        .arg(std::labs(mean))
                        .arg(mean < 0 ? QStringLiteral("early") : QStringLiteral("late"));
    // wellStruck is a share from 0 to 1, shown as a whole percent: 0.804 reads as 80%.
    return QStringLiteral("%1, spread %2 ms, %3% within %4 ms")
        .arg(side)
        .arg(std::lround(f.spreadMs))
        .arg(std::lround(f.wellStruck * 100))
        .arg(WellStruckMs);
}

QStringList StrikingChart::lines() const
{
    QStringList result;
    result << QStringLiteral("Handstroke: %1").arg(summary(m_record.figures(Stroke::Hand)))
           << QStringLiteral("Backstroke: %1").arg(summary(m_record.figures(Stroke::Back)));
    result << QStringLiteral("All %1 blows: %2")
                  .arg(m_record.figures().blows)
                  .arg(summary(m_record.figures()));
    // Only a handbell pair gets a line for each hand, its first bell as the left hand.
    if (m_record.isPair())
        result << QStringLiteral("Left hand: %1").arg(summary(m_record.bellFigures(0)))
               << QStringLiteral("Right hand: %1").arg(summary(m_record.bellFigures(1)));
    // Beside the striking, not in it: the line's mistakes.
    QStringList apart;
    if (m_record.wrongPlaces() > 0)
        apart << QStringLiteral("%1 in the wrong place (x)").arg(m_record.wrongPlaces());
    if (m_record.missed() > 0)
        apart << QStringLiteral("%1 missed (o)").arg(m_record.missed());
    if (!apart.isEmpty())
        result << QStringLiteral("Not counted: ") + apart.join(QStringLiteral(", "));
    // The band's scatter is reported apart, so the ringer's figures stay the ringer's own.
    if (m_record.hasBand())
        result << QStringLiteral("The band's own striking: %1 ms scatter (grey), not yours")
                      .arg(std::lround(m_record.bandMs()));
    if (m_record.strokesReversed())
        result << QStringLiteral("An older attempt: its strokes were recorded the other way round");
    return result;
}

void StrikingChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int lineHeight = fontMetrics().height();
    int y = Margin;
    painter.setPen(palette().color(QPalette::Text));
    for (const QString& line : lines()) {
        painter.drawText(QRect(Margin, y, width() - 2 * Margin, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
    y += Margin;
    // One scale for both strokes, wide enough for the worst blow in its place, from 150 ms.
    int scaleMs = 150;
    for (const auto* entries : {&m_record.entries(), &m_record.secondEntries()})
        for (const StrikingRecord::Entry& e : *entries)
            if (!e.missed && !e.wrongPlace)
                scaleMs = std::max(scaleMs, std::min(std::abs(e.errorMs) + 20, 500));
    // The height left below the text is halved, one panel for each stroke, with a few pixels kept
    // between them.
    const int panel = (height() - y - Margin) / 2;
    paintStroke(painter, QRect(Margin, y, width() - 2 * Margin, panel - 2), Stroke::Hand, scaleMs);
    paintStroke(painter, QRect(Margin, y + panel + 2, width() - 2 * Margin, panel - 2),
                Stroke::Back, scaleMs);
}

void StrikingChart::paintStroke(QPainter& painter, const QRect& area, Stroke stroke,
                                int scaleMs) const
{
    const QColor colour = stroke == Stroke::Hand ? HandColour : BackColour;
    const int labelWidth = 40;
    // The left 40 pixels hold the stroke's label; the plot takes the rest.
    const QRect plot = area.adjusted(labelWidth, 0, 0, 0);
    painter.setPen(colour);
    painter.drawText(QRect(area.left(), area.top(), labelWidth, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     stroke == Stroke::Hand ? QStringLiteral("Hand") : QStringLiteral("Back"));
    const double middle = plot.center().y();
    // Pixels per millisecond, so that scaleMs reaches from the middle line to the top or bottom
    // edge: a 100-pixel plot at 150 ms gives one third of a pixel per ms.
    const double perMs = plot.height() / 2.0 / scaleMs;
    auto yOf = [&](double ms) { return middle + ms * perMs; }; // late below, early above
    // The shaded band runs from WellStruckMs early to WellStruckMs late around the middle line.
    painter.fillRect(
        QRectF(plot.left(), yOf(-WellStruckMs), plot.width(), 2 * WellStruckMs * perMs), WellBand);
    painter.setPen(QPen(Faint, 1));
    painter.drawRect(plot);
    painter.drawLine(QPointF(plot.left(), middle), QPointF(plot.right(), middle));
    painter.drawText(plot.adjusted(3, 1, -3, 0), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("early"));
    painter.drawText(plot.adjusted(3, 0, -3, -1), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("late"));
    painter.drawText(plot.adjusted(3, 1, -3, 0), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("%1 ms").arg(scaleMs));
    painter.drawText(plot.adjusted(3, 0, -3, -1), Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("%1 ms").arg(scaleMs));

    // Both hands share the columns, so the count is the longer list's; with no entries only the
    // frame, the band and the labels are drawn.
    const int count =
        static_cast<int>(std::max(m_record.entries().size(), m_record.secondEntries().size()));
    if (count == 0)
        return;
    const double step = static_cast<double>(plot.width()) / std::max(count, 1);
    // A pair's second bell (the right hand) beside the first, in a colour of its own.
    for (int bell = 0; bell < (m_record.isPair() ? 2 : 1); ++bell) {
        const auto& entries = bell == 0 ? m_record.entries() : m_record.secondEntries();
        const QColor dot = bell == 0 ? colour : SecondBellColour;
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            // An index belongs to one stroke, so in this panel the other stroke's columns stay
            // empty and the two panels line up blow by blow.
            if (m_record.strokeOf(static_cast<std::size_t>(i)) != stroke)
                continue;
            const StrikingRecord::Entry& e = entries[static_cast<std::size_t>(i)];
            // Column i is centred at i + 0.5 steps, and the second bell sits 0.3 of a step to its
            // right.
            const double x = plot.left() + (i + 0.5 + 0.3 * bell) * step;
            // The band's scatter goes first, behind the blow: a grey bar from bandMs early to
            // bandMs late, capped at the scale and at least 2 pixels wide.
            if (e.bandMs > 0) {
                const double band = std::min<double>(e.bandMs, scaleMs);
                painter.fillRect(QRectF(x - std::max(step / 3, 1.0), yOf(-band),
                                        std::max(2 * step / 3, 2.0), 2 * band * perMs),
                                 BandScatter);
            }
            // A missed blow or one in the wrong place has no error to plot, so it gets only its
            // mark at the foot of the panel.
            if (e.missed || e.wrongPlace) {
                // Beneath the plot: a cross for a blow in the wrong place, a ring for a missed one.
                painter.setPen(QPen(Faint, 1.5));
                const double by = plot.bottom() - 5;
                if (e.missed) {
                    painter.drawEllipse(QPointF(x, by), 3, 3);
                } else {
                    painter.drawLine(QPointF(x - 3, by - 3), QPointF(x + 3, by + 3));
                    painter.drawLine(QPointF(x - 3, by + 3), QPointF(x + 3, by - 3));
                }
                continue;
            }
            // An error beyond the scale is pinned to the panel's edge.
            const double ms = std::clamp<double>(e.errorMs, -scaleMs, scaleMs);
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            painter.drawEllipse(QPointF(x, yOf(ms)), 2.5, 2.5);
        }
    }
    const StrikingFigures f = m_record.figures(stroke);
    // With no counted blows on this stroke there is no mean to dash across it.
    if (f.blows > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, 1, Qt::DashLine));
        const double my = yOf(std::clamp<double>(f.meanMs, -scaleMs, scaleMs));
        painter.drawLine(QPointF(plot.left(), my), QPointF(plot.right(), my));
    }
}

} // namespace tellaby
