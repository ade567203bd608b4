#pragma once

#include <QFrame>
#include <QString>
#include <QTimer>

namespace tellaby {

// A one-line pane whose text scrolls from right to left like a marquee. A pass
// always takes StepsPerPass() steps (the pane's width divided by ScrollSize),
// whatever the text's length: the text enters at the right edge and leaves past the
// left one, so a longer text moves further at each step. It scrolls from creation,
// also while hidden; a pane created late can take up the pass where it would stand.
class MarqueeLabel : public QFrame {
    Q_OBJECT
public:
    explicit MarqueeLabel(QWidget* parent = nullptr);

    static constexpr int ScrollSize = 4;    // pixels of pane width per step of a pass
    static constexpr int ScrollDelay = 200; // milliseconds between steps

    QString caption() const { return m_caption; }
    // Redraws at once without restarting the pass.
    void setCaption(const QString& value);

    int stepsPerPass() const;
    // The step of the current pass, 0 .. StepsPerPass() - 1.
    int step() const { return m_step; }
    // The x of the text's left edge, in the pane's coordinates, at the current step.
    int textLeft() const;

    // Puts the pass where it would stand had the pane been scrolling for ElapsedMs: the
    // step, and the wait for the next one.
    void resume(qint64 elapsedMs);

    // One step of the scroll: the timer calls it every ScrollDelay ms.
    void tick();
    QTimer& timer() { return m_timer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    int m_step = 0;
    QTimer m_timer;
};

} // namespace tellaby
