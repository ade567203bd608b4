/*
 * A frame whose subclass places its children by hand on every resize. It can also paint a
 * two-pixel groove along its top edge: a dark line on the top row with a light line beneath it.
 */
#include "ui/AnchoredPanel.h"

#include <QPainter>
#include <QResizeEvent>

namespace tellaby {

AnchoredPanel::AnchoredPanel(QWidget* parent, bool topGroove)
    : QFrame(parent), m_topGroove(topGroove)
{
}

void AnchoredPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Runs after the base handling, so the subclass lays out its children for the new width.
    placeChildren(width());
}

void AnchoredPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_topGroove)
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 1, width() - 1, 1);
}

} // namespace tellaby
