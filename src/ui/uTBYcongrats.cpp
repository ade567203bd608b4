/*
 * Builds the fixed-size "The End" dialog: a marquee above a default OK button that closes the
 * window. Announce puts the message into the marquee, then either shows the window or brings one
 * already open to the front. Escape is swallowed, and the window is centred only on its first
 * showing.
 */
#include "uTBYcongrats.h"

#include "MarqueeStatus.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>

namespace tellaby {

TfmTBYcongrats::TfmTBYcongrats(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("The End"));
    setFixedSize(211, 71);
    // Closing this window does not count towards ending the application.
    setAttribute(Qt::WA_QuitOnClose, false);

    QPalette Face = palette();
    Face.setColor(QPalette::Window, Face.color(QPalette::Button));
    setPalette(Face);
    setAutoFillBackground(true);
    QFont Font = QApplication::font();
    Font.setPixelSize(11);
    setFont(Font);

    msCongrats = new TMarqueeStatus(this);
    msCongrats->setObjectName(QStringLiteral("msCongrats"));
    msCongrats->setGeometry(10, 5, 186, 20);

    btnCongrats = new QPushButton(QStringLiteral("OK"), this);
    btnCongrats->setObjectName(QStringLiteral("btnCongrats"));
    btnCongrats->setGeometry(64, 33, 75, 25);
    btnCongrats->setDefault(true);
    connect(btnCongrats, &QPushButton::clicked, this, &TfmTBYcongrats::btnCongratsClick);
}

void TfmTBYcongrats::Announce(const QString& Message)
{
    msCongrats->SetCaption(Message);
    // A window already on screen is raised and activated rather than shown again, so the new
    // caption appears where it already stands.
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        show();
    }
}

void TfmTBYcongrats::btnCongratsClick()
{
    // Closing only hides the window, so the next Announce reuses it.
    close();
}

void TfmTBYcongrats::keyPressEvent(QKeyEvent* Event)
{
    // The window has no cancel button, so Escape does not close it.
    if (Event->matches(QKeySequence::Cancel)) {
        // Accepted here, so QDialog never sees Escape and never rejects the dialog.
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TfmTBYcongrats::showEvent(QShowEvent* Event)
{
    // Centred only the first time; afterwards it opens where the user left it.
    if (!FPlaced) {
        FPlaced = true;
        CentreOnDesktop(this);
    }
    QDialog::showEvent(Event);
}

} // namespace tellaby
