/*
 * Builds the small fixed-size "The End" dialog, with a marquee label and a default OK button, and
 * shows it without blocking through announce. Each announce sets the caption, then either brings a
 * window already on screen to the front or shows a hidden one. showEvent centres the window only
 * the first time it is shown, which m_placed records. Escape is swallowed, so only OK or the
 * title-bar close button closes it.
 */
#include "EndOfLineWindow.h"

#include "MarqueeLabel.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>

namespace tellaby {

EndOfLineWindow::EndOfLineWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("The End"));
    setFixedSize(211, 71);
    // Closing this window, even when it is the last one on screen, does not quit the application.
    setAttribute(Qt::WA_QuitOnClose, false);

    QPalette face = palette();
    // The background takes the button colour; autoFillBackground is what makes the widget paint
    // it.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    setFont(font);

    marquee = new MarqueeLabel(this);
    marquee->setObjectName(QStringLiteral("msCongrats"));
    marquee->setGeometry(10, 5, 186, 20);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("btnCongrats"));
    okButton->setGeometry(64, 33, 75, 25);
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &EndOfLineWindow::okClicked);
}

void EndOfLineWindow::announce(const QString& message)
{
    marquee->setCaption(message);
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        show();
    }
}

void EndOfLineWindow::okClicked()
{
    // Goes through close(), as the title-bar button does, so both ways of dismissing the window
    // end the same.
    close();
}

void EndOfLineWindow::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel button, so Escape does not close it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    // Every other key, Enter for the default button among them, gets the dialog's usual handling.
    QDialog::keyPressEvent(event);
}

void EndOfLineWindow::showEvent(QShowEvent* event)
{
    // Centred only the first time; afterwards it opens where the user left it.
    if (!m_placed) {
        // Set before centring, so every later show skips the centring.
        m_placed = true;
        centreOnDesktop(this);
    }
    QDialog::showEvent(event);
}

} // namespace tellaby
