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

QStringList expectedInstructions()
{
    return {
        QStringLiteral("Tellaby"),
        QStringLiteral("by Quenfold Software Ltd"),
        QString(),
        QStringLiteral("This is a game to help Bell Ringers learn new ringing methods whilst"),
        QStringLiteral("they while away the hours in front of their PCs."),
        QString(),
        QStringLiteral("Choose a method and a bell and then trace the path the bell should"),
        QStringLiteral("follow.   As you go you can see how your bell behaves with"),
        QStringLiteral("reference to the treble and the lead ends (the black lines)."),
        QString(),
        QStringLiteral("Arrow Keys"),
        QStringLiteral("LEFT\trun in"),
        QStringLiteral("RIGHT\trun out"),
        QStringLiteral("DOWN\tmake a place"),
        QStringLiteral("UP\tback to the last correct place"),
        QStringLiteral("(press the shift key to operate the arrows normally)"),
        QString(),
        QStringLiteral("Numeric Keys"),
        QStringLiteral("1..8\tgo to that position for the next change"),
        QString(),
        QStringLiteral("Mouse"),
        QStringLiteral("Click on the next square"),
        QString(),
        QStringLiteral("Changes from Version 1.0"),
        QStringLiteral("- doubles or minor"),
        QStringLiteral("- more methods (29)"),
        QStringLiteral("- different levels of difficulty"),
        QStringLiteral("- mistakes highlighted"),
        QStringLiteral("- end of line message"),
        QString(),
        QStringLiteral("Planned Improvements"),
        QStringLiteral("- triples and major"),
        QStringLiteral("- more methods"),
        QStringLiteral("- enter and save your own methods"),
        QStringLiteral("- monkey puzzle"),
        QStringLiteral("- bobs and singles"),
        QStringLiteral("- print the line"),
        QString(),
        QStringLiteral("Your Input"),
        QStringLiteral("If you have any feedback please send it to"),
        QLatin1String(tellaby::SupportEmail),
    };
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
    void pagesBorderTheirContent_data();
    void pagesBorderTheirContent();
    void makerPage_data();
    void makerPage();
    void instructions();
    void closing_data() { addCloseRows(); }
    void closing();
    void execCentresAndReturnsOnOK();
    void reopeningKeepsPageTextAndPlace();
};

void AboutDialogTest::layout()
{
    AboutDialog about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Tellaby"));
    QCOMPARE(about.minimumSize(), QSize(368, 285));
    QCOMPARE(about.maximumSize(), QSize(368, 285));
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!about.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(about.tabs->geometry(), QRect(0, 0, 368, 249));
    QCOMPARE(about.tabs->count(), 2);
    QCOMPARE(about.tabs->widget(0), about.makerPage);
    QCOMPARE(about.tabs->tabText(0), QStringLiteral("Quenfold Software"));
    QCOMPARE(about.tabs->widget(1), about.instructionsPage);
    QCOMPARE(about.tabs->tabText(1), QStringLiteral("Instructions"));
    QCOMPARE(about.tabs->currentWidget(), about.makerPage);
    QCOMPARE(about.versionLabel->text(), QStringLiteral("Version 1.2"));
    QCOMPARE(about.buttonPanel->geometry(), QRect(0, 249, 368, 36));
    QCOMPARE(about.okButton->text(), QStringLiteral("OK"));
    QCOMPARE(about.okButton->geometry(), QRect(287, 6, 75, 25));
    QVERIFY(about.okButton->isDefault());
}

void AboutDialogTest::pagesBorderTheirContent_data()
{
    QTest::addColumn<int>("Page");
    QTest::newRow("maker") << 0;
    QTest::newRow("instructions") << 1;
}

// Each page leaves a 10-px border on every side of its 340 x 201 content, and stands in
// the middle of the tab widget's width, as laid out on screen.
void AboutDialogTest::pagesBorderTheirContent()
{
    QFETCH(int, Page);
    AboutDialog about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    about.tabs->setCurrentIndex(Page);
    QWidget* shown = about.tabs->currentWidget();
    const QWidget* content = Page == 0 ? about.versionLabel->parentWidget() : about.rzRichEdit2;
    QCOMPARE(content->parentWidget(), shown);

    QCOMPARE(content->geometry(), QRect(10, 10, 340, 201));
    QCOMPARE(shown->size(), QSize(360, 221));
    const QRect inTabs(shown->mapTo(about.tabs, QPoint(0, 0)), shown->size());
    QCOMPARE(inTabs.left(), about.tabs->width() - 1 - inTabs.right());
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
// measured from the page's content area inside its 10-px border.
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
    const auto labels = about.makerPage->findChildren<QLabel*>();
    const auto found = std::find_if(labels.begin(), labels.end(),
                                    [&](const QLabel* l) { return l->text() == Text; });
    QVERIFY2(found != labels.end(), qPrintable(Text));
    const QLabel* label = *found;

    const QPoint content = label->parentWidget()->mapTo(about.makerPage, QPoint(0, 0));
    QCOMPARE(content, QPoint(10, 10));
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

void AboutDialogTest::instructions()
{
    AboutDialog about;
    const QStringList lines = about.rzRichEdit2->toPlainText().split(QLatin1Char('\n'));
    const QStringList expected = expectedInstructions();
    QCOMPARE(lines.size(), 41);
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(lines[i] == expected[i],
                 qPrintable(QStringLiteral("line %1: \"%2\"").arg(i + 1).arg(lines[i])));
    QVERIFY(!about.rzRichEdit2->isReadOnly());
    QVERIFY(!about.rzRichEdit2->acceptRichText());
    QCOMPARE(about.rzRichEdit2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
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

void AboutDialogTest::reopeningKeepsPageTextAndPlace()
{
    AboutDialog about;
    about.open();
    QTabBar* tabs = about.tabs->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(about.tabs->currentWidget(), about.instructionsPage);
    QTest::keyClicks(about.rzRichEdit2, QStringLiteral("My notes"));
    about.move(about.pos() + QPoint(13, -17));
    const QPoint moved = about.pos();
    QTest::mouseClick(about.okButton, Qt::LeftButton);
    QVERIFY(!about.isVisible());

    about.open();
    QCOMPARE(about.tabs->currentWidget(), about.instructionsPage);
    QVERIFY(about.rzRichEdit2->toPlainText().startsWith(QStringLiteral("My notesTellaby\n")));
    QCOMPARE(about.pos(), moved);
    about.close();
}

TELLABY_REGISTER_TEST(EndOfLineWindowTest);
TELLABY_REGISTER_TEST(AboutDialogTest);

#include "SecondaryWindowsTest.moc"
