#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QPushButton;
class QShowEvent;

namespace tellaby {

class MarqueeLabel;

// The small modeless window "The End" that announces the end of a line in a
// scrolling message. It is created once and closing it only hides it.
class EndOfLineWindow : public QDialog {
    Q_OBJECT
public:
    explicit EndOfLineWindow(QWidget* parent = nullptr);

    // Puts the message into the marquee and shows the window without waiting for it;
    // a window already on screen keeps its place and its pass, and comes to the front.
    void announce(const QString& message);

    void okClicked();

    MarqueeLabel* marquee;
    QPushButton* okButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
};

} // namespace tellaby
