#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace tellaby {

// A small line chart of mistakes per 100 changes, one point per attempt in order: the
// value axis from 0 to a round figure with a few labels, the first and last attempts'
// labels under the ends (and the middle one where there is room), a filled point for a
// line rung to its end and a hollow one for a line abandoned. With no points it shows
// the empty text instead. It paints only from what it was given; a point's detail is its
// tool tip.
class MistakeChart : public QWidget {
    Q_OBJECT
public:
    struct Point {
        double value = 0;   // mistakes per 100 changes
        QString label;      // under the axis, e.g. the date
        bool filled = true; // false: the line was abandoned
        QString detail;     // the point's tool tip
    };

    explicit MistakeChart(QWidget* parent = nullptr);

    void setPoints(std::vector<Point> points);
    const std::vector<Point>& points() const { return m_points; }
    void setEmptyText(const QString& text);
    QString emptyText() const { return m_emptyText; }

    // The top of the value axis: a round figure (1, 2 or 5 times a power of ten) at or
    // above every value, at least 1.
    double axisMaximum() const;
    // Where the plot area lies and where point Index is drawn, in widget coordinates.
    QRectF plotArea() const;
    QPointF pointPosition(int index) const;

    static QColor lineColour();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double axisStep() const;
    double findAxisMaximum() const;

    std::vector<Point> m_points;
    double m_axisMaximum = 1;
    QString m_emptyText;
};

} // namespace tellaby
