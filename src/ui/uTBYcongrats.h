#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QPushButton;
class QShowEvent;

namespace tellaby {

class TMarqueeStatus;

// The small modeless window "The End" that announces the end of a line in a
// scrolling message. It is created once and closing it only hides it.
class TfmTBYcongrats : public QDialog {
    Q_OBJECT
public:
    explicit TfmTBYcongrats(QWidget* Parent = nullptr);

    // Puts the message into the marquee and shows the window without waiting for it;
    // a window already on screen keeps its place and its pass, and comes to the front.
    void Announce(const QString& Message);

    void btnCongratsClick();

    TMarqueeStatus* msCongrats;
    QPushButton* btnCongrats;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    bool FPlaced = false;
};

} // namespace tellaby
