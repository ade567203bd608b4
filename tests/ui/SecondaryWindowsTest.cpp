// The end-of-line window and the About window, driven as the user and the main
// window drive them: announcing, clicking, keys, closing and opening again.
#include "QtTestRegistry.h"
#include "library/Maker.h"
#include "ui/AboutDialog.h"
#include "ui/EndOfLineWindow.h"
#include "ui/MarqueeLabel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <algorithm>

using tellaby::AboutDialog;
using tellaby::EndOfLineWindow;

namespace {

// The ways a user can try to close one of the windows.
enum class CloseAction { ClickOK, PressEnter, CloseBox, PressEscape };

void closeBy(CloseAction action, QDialog& window, QPushButton* ok)
{
    switch (action) {
    case CloseAction::ClickOK:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
    case CloseAction::PressEnter:
        QTest::keyClick(&window, Qt::Key_Return);
        break;
    case CloseAction::CloseBox:
        window.close();
        break;
    case CloseAction::PressEscape:
        QTest::keyClick(&window, Qt::Key_Escape);
        break;
    }
}

void addCloseRows()
{
    QTest::addColumn<CloseAction>("Action");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("Result");
    QTest::newRow("OK clicked") << CloseAction::ClickOK << true << int(QDialog::Accepted);
    QTest::newRow("Enter") << CloseAction::PressEnter << true << int(QDialog::Accepted);
    QTest::newRow("close box") << CloseAction::CloseBox << true << int(QDialog::Rejected);
    QTest::newRow("Escape") << CloseAction::PressEscape << false << -1;
}

// Where a window stands when centred on the desktop of all screens.
QPoint desktopCentre(const QWidget& window)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize frame = window.frameGeometry().size();
    return desktop.topLeft() + QPoint(std::max(0, (desktop.width() - frame.width()) / 2),
                                      std::max(0, (desktop.height() - frame.height()) / 2));
}

} // namespace

Q_DECLARE_METATYPE(CloseAction)

class EndOfLineWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void announceShowsModelessAndCentred();
    void secondAnnounceKeepsPlaceAndPass();
    void closing_data() { addCloseRows(); }
    void closing();
};

void EndOfLineWindowTest::layout()
{
    EndOfLineWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("The End"));
    QCOMPARE(window.minimumSize(), QSize(211, 71));
    QCOMPARE(window.maximumSize(), QSize(211, 71));
    QVERIFY(
        !(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!window.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(window.marquee->geometry(), QRect(10, 5, 186, 20));
    QCOMPARE(window.marquee->stepsPerPass(), 46);
    QCOMPARE(window.okButton->geometry(), QRect(64, 33, 75, 25));
    QCOMPARE(window.okButton->text(), QStringLiteral("OK"));
    QVERIFY(window.okButton->isDefault());
    QVERIFY(!window.isVisible());
}

void EndOfLineWindowTest::announceShowsModelessAndCentred()
{
    // Owned by a window in the desktop's corner, as by the main window: centred on the
    // desktop all the same, not over its owner.
    QWidget owner;
    owner.setGeometry(0, 0, 120, 90);
    owner.show();
    EndOfLineWindow window(&owner);
    const QString message = QStringLiteral("You made 3 mistakes ... Better luck next time");
    window.announce(message);
    QVERIFY(window.isVisible());
    QVERIFY(!window.isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(window.marquee->caption(), message);
    QVERIFY(window.isWindow());
    QCOMPARE(window.pos(), desktopCentre(window));
}

void EndOfLineWindowTest::secondAnnounceKeepsPlaceAndPass()
{
    EndOfLineWindow window;
    window.announce(QStringLiteral("first"));
    window.move(window.pos() + QPoint(20, 30));
    const QPoint moved = window.pos();
    for (int i = 0; i < 7; ++i)
        window.marquee->tick();

    window.announce(QStringLiteral("second"));
    QVERIFY(window.isVisible());
    QCOMPARE(window.pos(), moved);
    QCOMPARE(window.marquee->caption(), QStringLiteral("second"));
    QCOMPARE(window.marquee->step(), 7);
}

void EndOfLineWindowTest::closing()
{
    QFETCH(CloseAction, Action);
    QFETCH(bool, closes);
    auto* window = new EndOfLineWindow;
    QPointer<EndOfLineWindow> alive(window);
    window->announce(QStringLiteral("first"));
    window->move(window->pos() + QPoint(-15, 25));
    const QPoint moved = window->pos();

    closeBy(Action, *window, window->okButton);
    QCOMPARE(window->isVisible(), !closes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive.isNull());

    // The next line's end shows it again where it was left, not centred again.
    window->announce(QStringLiteral("again"));
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), moved);
    QCOMPARE(window->marquee->caption(), QStringLiteral("again"));
    delete window;
}

class AboutDialogTest : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void resizes();
    void pagesBorderTheirContent_data();
    void pagesBorderTheirContent();
    void makerPage_data();
    void makerPage();
    void instructions();
    void closing_data() { addCloseRows(); }
    void closing();
    void execCentresAndReturnsOnOK();
    void reopeningKeepsPageSizeScrollAndPlace();
};

void AboutDialogTest::layout()
{
    AboutDialog about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Tellaby"));
    // The whole maker page at the least; a 1024 x 768 screen holds it with its frame.
    QCOMPARE(about.minimumSize(), QSize(368, 285));
    QCOMPARE(about.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(about.width() > 368 && about.width() <= 1024 - 16);
    QVERIFY(about.height() > 285 && about.height() <= 768 - 48);
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::MSWindowsFixedSizeDialogHint)));
    QVERIFY(!about.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(about.tabs->count(), 2);
    QCOMPARE(about.tabs->widget(0), about.makerPage);
    QCOMPARE(about.tabs->tabText(0), QStringLiteral("Quenfold Software"));
    QCOMPARE(about.tabs->widget(1), about.instructionsPage);
    QCOMPARE(about.tabs->tabText(1), QStringLiteral("Instructions"));
    QCOMPARE(about.tabs->currentWidget(), about.makerPage);
    QCOMPARE(about.versionLabel->text(), QStringLiteral("Version 1.2"));
    QCOMPARE(about.okButton->text(), QStringLiteral("OK"));
    QVERIFY(about.okButton->isDefault());

    // The tabs take the window above a 36-px strip, OK at its right.
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QSize size = about.size();
    QCOMPARE(about.tabs->geometry(), QRect(0, 0, size.width(), size.height() - 36));
    QCOMPARE(about.buttonPanel->geometry(), QRect(0, size.height() - 36, size.width(), 36));
    QCOMPARE(about.okButton->geometry(), QRect(size.width() - 6 - 75, 6, 75, 25));
    // Shown on a screen smaller than its first size, it shrinks to fit.
    const QRect screen = about.screen()->availableGeometry();
    QVERIFY2(screen.contains(about.frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                            .arg(about.frameGeometry().width())
                            .arg(about.frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height())));
}

// The user drags the window larger or smaller: the instructions follow, down to the size
// that still shows the whole maker page.
void AboutDialogTest::resizes()
{
    AboutDialog about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    about.tabs->setCurrentWidget(about.instructionsPage);
    const int firstWidth = about.instructions->width();
    about.resize(about.width() + 120, about.height() + 80);
    QTRY_COMPARE(about.instructions->width(), firstWidth + 120);
    about.resize(100, 100);
    QCOMPARE(about.size(), QSize(368, 285));
    QCOMPARE(about.buttonPanel->geometry().bottom(), 284);
}

void AboutDialogTest::pagesBorderTheirContent_data()
{
    QTest::addColumn<int>("Page");
    QTest::newRow("maker") << 0;
    QTest::newRow("instructions") << 1;
}

// Each page leaves a 10-px border above its content: the maker's 340 x 201 lines in the
// middle of its width, the instructions filling the page inside the border.
void AboutDialogTest::pagesBorderTheirContent()
{
    QFETCH(int, Page);
    AboutDialog about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    about.tabs->setCurrentIndex(Page);
    QWidget* shown = about.tabs->currentWidget();
    const QWidget* content =
        Page == 0 ? about.versionLabel->parentWidget() : static_cast<QWidget*>(about.instructions);
    QCOMPARE(content->parentWidget(), shown);

    if (Page == 0) {
        QCOMPARE(content->size(), QSize(340, 201));
        QCOMPARE(content->y(), 10);
        const int right = shown->width() - content->geometry().right() - 1;
        QVERIFY2(qAbs(content->x() - right) <= 1,
                 qPrintable(QStringLiteral("left %1, right %2").arg(content->x()).arg(right)));
    } else {
        QCOMPARE(content->geometry(), shown->rect().adjusted(10, 10, -10, -10));
    }
}

void AboutDialogTest::makerPage_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("serif");
    QTest::addColumn<int>("PixelSize");
    QTest::addColumn<bool>("rightAligned");
    QTest::addColumn<int>("X"); // the left edge, or the right edge when right-aligned
    QTest::addColumn<int>("top");
    using namespace tellaby;
    QTest::newRow("product") << "Tellaby" << true << 37 << false << 0 << 0;
    QTest::newRow("version") << "Version 1.2" << true << 19 << false << 0 << 42;
    QTest::newRow("web") << QString(MakerWeb) << false << 19 << true << 284 << 85;
    QTest::newRow("maker") << "Quenfold Software Ltd" << false << 13 << true << 340 << 121;
    for (int i = 0; i < 4; ++i)
        QTest::addRow("address %d", i + 1)
            << QString(MakerAddress[i]) << false << 13 << true << 340 << 137 + 16 * i;
    QTest::newRow("phone") << QStringLiteral("Phone  - ") + MakerPhone << false << 13 << false << 0
                           << 169;
    QTest::newRow("e-mail") << QStringLiteral("eMail    - ") + SupportEmail << false << 13 << false
                            << 0 << 185;
}

// Each line of the maker page, found by its text, stands where the page puts it,
// measured from the page's content area, 10 px down and in the middle of the page.
void AboutDialogTest::makerPage()
{
    QFETCH(QString, Text);
    QFETCH(bool, serif);
    QFETCH(int, PixelSize);
    QFETCH(bool, rightAligned);
    QFETCH(int, X);
    QFETCH(int, top);
    AboutDialog about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const auto labels = about.makerPage->findChildren<QLabel*>();
    const auto found = std::find_if(labels.begin(), labels.end(),
                                    [&](const QLabel* l) { return l->text() == Text; });
    QVERIFY2(found != labels.end(), qPrintable(Text));
    const QLabel* label = *found;

    const QPoint content = label->parentWidget()->mapTo(about.makerPage, QPoint(0, 0));
    QCOMPARE(content, QPoint((about.makerPage->width() - 340) / 2, 10));
    QCOMPARE(label->y(), top);
    QCOMPARE(label->font().pixelSize(), PixelSize);
    QCOMPARE(label->font().family() == QStringLiteral("Times New Roman"), serif);
    // The label is anchored at X and wide enough for its whole text.
    const int textWidth = label->fontMetrics().horizontalAdvance(Text);
    if (rightAligned) {
        QVERIFY(label->alignment() & Qt::AlignRight);
        QCOMPARE(label->geometry().right() + 1, X);
        QVERIFY(label->width() >= textWidth);
    } else {
        QVERIFY(label->alignment() & Qt::AlignLeft);
        QCOMPARE(label->x(), X);
        QVERIFY(label->width() >= textWidth);
    }
}

// The instructions are read, not written: they wrap to the window and scroll down, and
// the ringer's keys change nothing. What they say is checked against the menus in
// HelpAndMenusTest.
void AboutDialogTest::instructions()
{
    AboutDialog about;
    QTextEdit* text = about.instructions;
    const QString before = text->toPlainText();
    QVERIFY2(before.startsWith(QStringLiteral("Tellaby\nby Quenfold Software Ltd\n")),
             qPrintable(before.left(60)));
    const QString ending =
        QStringLiteral("Your Input\nIf you have any feedback please send it to\n") +
        QLatin1String(tellaby::SupportEmail);
    QVERIFY2(before.endsWith(ending), qPrintable(before.right(ending.size() + 20)));
    QVERIFY(text->isReadOnly());

    about.resize(about.minimumSize());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    about.tabs->setCurrentWidget(about.instructionsPage);
    QTRY_VERIFY(text->verticalScrollBar()->maximum() > 0);
    QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("My notes"));
    QTest::keyClick(text, Qt::Key_Delete);
    QCOMPARE(text->toPlainText(), before);
    // Page Down reads on.
    QTest::keyClick(text, Qt::Key_PageDown);
    QVERIFY(text->verticalScrollBar()->value() > 0);
}

void AboutDialogTest::closing()
{
    QFETCH(CloseAction, Action);
    QFETCH(bool, closes);
    QFETCH(int, Result);
    auto* about = new AboutDialog;
    QPointer<AboutDialog> alive(about);
    about->open();
    QVERIFY(about->isVisible());

    closeBy(Action, *about, about->okButton);
    QCOMPARE(about->isVisible(), !closes);
    if (closes)
        QCOMPARE(about->result(), Result);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive.isNull());
    delete about;
}

void AboutDialogTest::execCentresAndReturnsOnOK()
{
    QWidget owner;
    owner.setGeometry(0, 0, 120, 90);
    owner.show();
    AboutDialog about(&owner);
    // exec() blocks; OK is clicked from inside its loop, as the user would.
    QTimer::singleShot(0, about.okButton, &QPushButton::click);
    QCOMPARE(about.exec(), int(QDialog::Accepted));
    QVERIFY(!about.isVisible());
    QCOMPARE(about.pos(), desktopCentre(about));
}

void AboutDialogTest::reopeningKeepsPageSizeScrollAndPlace()
{
    AboutDialog about;
    about.open();
    QTabBar* tabs = about.tabs->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(about.tabs->currentWidget(), about.instructionsPage);
    about.resize(about.minimumSize() + QSize(40, 30));
    const QSize resized = about.size();
    QScrollBar* scroll = about.instructions->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > 0);
    scroll->setValue(scroll->maximum() / 2);
    const int scrolled = scroll->value();
    about.move(about.pos() + QPoint(13, -17));
    const QPoint moved = about.pos();
    QTest::mouseClick(about.okButton, Qt::LeftButton);
    QVERIFY(!about.isVisible());

    about.open();
    QCOMPARE(about.tabs->currentWidget(), about.instructionsPage);
    QCOMPARE(about.size(), resized);
    QCOMPARE(scroll->value(), scrolled);
    QCOMPARE(about.pos(), moved);
    about.close();
}

TELLABY_REGISTER_TEST(EndOfLineWindowTest);
TELLABY_REGISTER_TEST(AboutDialogTest);

#include "SecondaryWindowsTest.moc"
