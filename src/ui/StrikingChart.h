#pragma once

#include "engine/StrikingRecord.h"

#include <QWidget>

namespace tellaby {

// The striking of a Ring attempt: each blow's error from where it should have fallen,
// handstrokes and backstrokes in panels of their own (early above the line, late below,
// the band within 50 ms shaded, the mean dashed), with each stroke's mean, spread and share
// within 50 ms written above; blows in the wrong place and missed ones are marked apart.
// The ringer is measured from the ideal place in the band's rhythm; a band that does not
// strike perfectly has its own scatter drawn apart, a grey bar in each row behind the blow.
// A handbell pair's two bells are drawn side by side, the right hand's in green, with each
// hand's figures.
class StrikingChart : public QWidget {
    Q_OBJECT
public:
    explicit StrikingChart(QWidget* parent = nullptr);

    void setRecord(const StrikingRecord& record);
    // Shows the chart as a window of its own over Anchor's window, wholly on Anchor's
    // screen however small it is, and brings it to the front.
    void showOver(const QWidget* anchor);
    const StrikingRecord& record() const { return m_record; }
    // "mean 12 ms late, spread 20 ms, 80% within 50 ms"; "no blows" when none counted.
    static QString summary(const StrikingFigures& figures);
    // The chart's words, line by line: each stroke, the whole, each hand of a pair, then the
    // blows not counted
    // (in the wrong place, missed) when there were any, and a word on a record kept with
    // its strokes the other way round.
    QStringList lines() const;

    QSize sizeHint() const override { return {440, 320}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintStroke(QPainter& painter, const QRect& area, Stroke stroke, int scaleMs) const;

    StrikingRecord m_record;
};

} // namespace tellaby
