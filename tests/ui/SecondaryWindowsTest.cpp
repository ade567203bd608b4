// The end-of-line window and the About window, driven as the user and the main
// window drive them: announcing, clicking, keys, closing and opening again.
#include "QtTestRegistry.h"
#include "library/Maker.h"
#include "ui/MarqueeStatus.h"
#include "ui/uTBYAbout.h"
#include "ui/uTBYcongrats.h"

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

using tellaby::TfmTBYAbout;
using tellaby::TfmTBYcongrats;

namespace {

// The ways a user can try to close one of the windows.
enum class TCloseAction { ClickOK, PressEnter, CloseBox, PressEscape };

void CloseBy(TCloseAction Action, QDialog& Window, QPushButton* OK)
{
    switch (Action) {
    case TCloseAction::ClickOK:
        QTest::mouseClick(OK, Qt::LeftButton);
        break;
    case TCloseAction::PressEnter:
        QTest::keyClick(&Window, Qt::Key_Return);
        break;
    case TCloseAction::CloseBox:
        Window.close();
        break;
    case TCloseAction::PressEscape:
        QTest::keyClick(&Window, Qt::Key_Escape);
        break;
    }
}

void AddCloseRows()
{
    QTest::addColumn<TCloseAction>("Action");
    QTest::addColumn<bool>("Closes");
    QTest::addColumn<int>("Result");
    QTest::newRow("OK clicked") << TCloseAction::ClickOK << true << int(QDialog::Accepted);
    QTest::newRow("Enter") << TCloseAction::PressEnter << true << int(QDialog::Accepted);
    QTest::newRow("close box") << TCloseAction::CloseBox << true << int(QDialog::Rejected);
    QTest::newRow("Escape") << TCloseAction::PressEscape << false << -1;
}

// Where a window stands when centred on the desktop of all screens.
QPoint DesktopCentre(const QWidget& Window)
{
    const QRect Desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize Frame = Window.frameGeometry().size();
    return Desktop.topLeft() + QPoint(std::max(0, (Desktop.width() - Frame.width()) / 2),
                                      std::max(0, (Desktop.height() - Frame.height()) / 2));
}

QStringList ExpectedInstructions()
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

Q_DECLARE_METATYPE(TCloseAction)

class TfmTBYcongratsTest : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void announceShowsModelessAndCentred();
    void secondAnnounceKeepsPlaceAndPass();
    void closing_data() { AddCloseRows(); }
    void closing();
};

void TfmTBYcongratsTest::layout()
{
    TfmTBYcongrats Window;
    QCOMPARE(Window.windowTitle(), QStringLiteral("The End"));
    QCOMPARE(Window.minimumSize(), QSize(211, 71));
    QCOMPARE(Window.maximumSize(), QSize(211, 71));
    QVERIFY(
        !(Window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!Window.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(Window.msCongrats->geometry(), QRect(10, 5, 186, 20));
    QCOMPARE(Window.msCongrats->StepsPerPass(), 46);
    QCOMPARE(Window.btnCongrats->geometry(), QRect(64, 33, 75, 25));
    QCOMPARE(Window.btnCongrats->text(), QStringLiteral("OK"));
    QVERIFY(Window.btnCongrats->isDefault());
    QVERIFY(!Window.isVisible());
}

void TfmTBYcongratsTest::announceShowsModelessAndCentred()
{
    // Owned by a window in the desktop's corner, as by the main window: centred on the
    // desktop all the same, not over its owner.
    QWidget Owner;
    Owner.setGeometry(0, 0, 120, 90);
    Owner.show();
    TfmTBYcongrats Window(&Owner);
    const QString Message = QStringLiteral("You made 3 mistakes ... Better luck next time");
    Window.Announce(Message);
    QVERIFY(Window.isVisible());
    QVERIFY(!Window.isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(Window.msCongrats->Caption(), Message);
    QVERIFY(Window.isWindow());
    QCOMPARE(Window.pos(), DesktopCentre(Window));
}

void TfmTBYcongratsTest::secondAnnounceKeepsPlaceAndPass()
{
    TfmTBYcongrats Window;
    Window.Announce(QStringLiteral("first"));
    Window.move(Window.pos() + QPoint(20, 30));
    const QPoint Moved = Window.pos();
    for (int I = 0; I < 7; ++I)
        Window.msCongrats->Tick();

    Window.Announce(QStringLiteral("second"));
    QVERIFY(Window.isVisible());
    QCOMPARE(Window.pos(), Moved);
    QCOMPARE(Window.msCongrats->Caption(), QStringLiteral("second"));
    QCOMPARE(Window.msCongrats->Step(), 7);
}

void TfmTBYcongratsTest::closing()
{
    QFETCH(TCloseAction, Action);
    QFETCH(bool, Closes);
    auto* Window = new TfmTBYcongrats;
    QPointer<TfmTBYcongrats> Alive(Window);
    Window->Announce(QStringLiteral("first"));
    Window->move(Window->pos() + QPoint(-15, 25));
    const QPoint Moved = Window->pos();

    CloseBy(Action, *Window, Window->btnCongrats);
    QCOMPARE(Window->isVisible(), !Closes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Alive.isNull());

    // The next line's end shows it again where it was left, not centred again.
    Window->Announce(QStringLiteral("again"));
    QVERIFY(Window->isVisible());
    QCOMPARE(Window->pos(), Moved);
    QCOMPARE(Window->msCongrats->Caption(), QStringLiteral("again"));
    delete Window;
}

class TfmTBYAboutTest : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void pagesBorderTheirContent_data();
    void pagesBorderTheirContent();
    void makerPage_data();
    void makerPage();
    void instructions();
    void closing_data() { AddCloseRows(); }
    void closing();
    void execCentresAndReturnsOnOK();
    void reopeningKeepsPageTextAndPlace();
};

void TfmTBYAboutTest::layout()
{
    TfmTBYAbout About;
    QCOMPARE(About.windowTitle(), QStringLiteral("About Tellaby"));
    QCOMPARE(About.minimumSize(), QSize(368, 285));
    QCOMPARE(About.maximumSize(), QSize(368, 285));
    QVERIFY(!(About.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!About.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(About.pcAbout->geometry(), QRect(0, 0, 368, 249));
    QCOMPARE(About.pcAbout->count(), 2);
    QCOMPARE(About.pcAbout->widget(0), About.tsQuenfold);
    QCOMPARE(About.pcAbout->tabText(0), QStringLiteral("Quenfold Software"));
    QCOMPARE(About.pcAbout->widget(1), About.tsInstruct);
    QCOMPARE(About.pcAbout->tabText(1), QStringLiteral("Instructions"));
    QCOMPARE(About.pcAbout->currentWidget(), About.tsQuenfold);
    QCOMPARE(About.lblVersion->text(), QStringLiteral("Version 1.2"));
    QCOMPARE(About.dbtnsAbout->geometry(), QRect(0, 249, 368, 36));
    QCOMPARE(About.btnOK->text(), QStringLiteral("OK"));
    QCOMPARE(About.btnOK->geometry(), QRect(287, 6, 75, 25));
    QVERIFY(About.btnOK->isDefault());
}

void TfmTBYAboutTest::pagesBorderTheirContent_data()
{
    QTest::addColumn<int>("Page");
    QTest::newRow("maker") << 0;
    QTest::newRow("instructions") << 1;
}

// Each page leaves a 10-px border on every side of its 340 x 201 content, and stands in
// the middle of the tab widget's width, as laid out on screen.
void TfmTBYAboutTest::pagesBorderTheirContent()
{
    QFETCH(int, Page);
    TfmTBYAbout About;
    About.show();
    QVERIFY(QTest::qWaitForWindowExposed(&About));
    About.pcAbout->setCurrentIndex(Page);
    QWidget* Shown = About.pcAbout->currentWidget();
    const QWidget* Content = Page == 0 ? About.lblVersion->parentWidget() : About.RzRichEdit2;
    QCOMPARE(Content->parentWidget(), Shown);

    QCOMPARE(Content->geometry(), QRect(10, 10, 340, 201));
    QCOMPARE(Shown->size(), QSize(360, 221));
    const QRect InTabs(Shown->mapTo(About.pcAbout, QPoint(0, 0)), Shown->size());
    QCOMPARE(InTabs.left(), About.pcAbout->width() - 1 - InTabs.right());
}

void TfmTBYAboutTest::makerPage_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Serif");
    QTest::addColumn<int>("PixelSize");
    QTest::addColumn<bool>("RightAligned");
    QTest::addColumn<int>("X"); // the left edge, or the right edge when right-aligned
    QTest::addColumn<int>("Top");
    using namespace tellaby;
    QTest::newRow("product") << "Tellaby" << true << 37 << false << 0 << 0;
    QTest::newRow("version") << "Version 1.2" << true << 19 << false << 0 << 42;
    QTest::newRow("web") << QString(MakerWeb) << false << 19 << true << 284 << 85;
    QTest::newRow("maker") << "Quenfold Software Ltd" << false << 13 << true << 340 << 121;
    for (int I = 0; I < 4; ++I)
        QTest::addRow("address %d", I + 1)
            << QString(MakerAddress[I]) << false << 13 << true << 340 << 137 + 16 * I;
    QTest::newRow("phone") << QStringLiteral("Phone  - ") + MakerPhone << false << 13 << false << 0
                           << 169;
    QTest::newRow("e-mail") << QStringLiteral("eMail    - ") + SupportEmail << false << 13 << false
                            << 0 << 185;
}

// Each line of the maker page, found by its text, stands where the page puts it,
// measured from the page's content area inside its 10-px border.
void TfmTBYAboutTest::makerPage()
{
    QFETCH(QString, Text);
    QFETCH(bool, Serif);
    QFETCH(int, PixelSize);
    QFETCH(bool, RightAligned);
    QFETCH(int, X);
    QFETCH(int, Top);
    TfmTBYAbout About;
    About.show();
    const auto Labels = About.tsQuenfold->findChildren<QLabel*>();
    const auto Found = std::find_if(Labels.begin(), Labels.end(),
                                    [&](const QLabel* L) { return L->text() == Text; });
    QVERIFY2(Found != Labels.end(), qPrintable(Text));
    const QLabel* Label = *Found;

    const QPoint Content = Label->parentWidget()->mapTo(About.tsQuenfold, QPoint(0, 0));
    QCOMPARE(Content, QPoint(10, 10));
    QCOMPARE(Label->y(), Top);
    QCOMPARE(Label->font().pixelSize(), PixelSize);
    QCOMPARE(Label->font().family() == QStringLiteral("Times New Roman"), Serif);
    // The label is anchored at X and wide enough for its whole text.
    const int TextWidth = Label->fontMetrics().horizontalAdvance(Text);
    if (RightAligned) {
        QVERIFY(Label->alignment() & Qt::AlignRight);
        QCOMPARE(Label->geometry().right() + 1, X);
        QVERIFY(Label->width() >= TextWidth);
    } else {
        QVERIFY(Label->alignment() & Qt::AlignLeft);
        QCOMPARE(Label->x(), X);
        QVERIFY(Label->width() >= TextWidth);
    }
}

void TfmTBYAboutTest::instructions()
{
    TfmTBYAbout About;
    const QStringList Lines = About.RzRichEdit2->toPlainText().split(QLatin1Char('\n'));
    const QStringList Expected = ExpectedInstructions();
    QCOMPARE(Lines.size(), 41);
    for (int I = 0; I < Expected.size(); ++I)
        QVERIFY2(Lines[I] == Expected[I],
                 qPrintable(QStringLiteral("line %1: \"%2\"").arg(I + 1).arg(Lines[I])));
    QVERIFY(!About.RzRichEdit2->isReadOnly());
    QVERIFY(!About.RzRichEdit2->acceptRichText());
    QCOMPARE(About.RzRichEdit2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TfmTBYAboutTest::closing()
{
    QFETCH(TCloseAction, Action);
    QFETCH(bool, Closes);
    QFETCH(int, Result);
    auto* About = new TfmTBYAbout;
    QPointer<TfmTBYAbout> Alive(About);
    About->open();
    QVERIFY(About->isVisible());

    CloseBy(Action, *About, About->btnOK);
    QCOMPARE(About->isVisible(), !Closes);
    if (Closes)
        QCOMPARE(About->result(), Result);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Alive.isNull());
    delete About;
}

void TfmTBYAboutTest::execCentresAndReturnsOnOK()
{
    QWidget Owner;
    Owner.setGeometry(0, 0, 120, 90);
    Owner.show();
    TfmTBYAbout About(&Owner);
    // exec() blocks; OK is clicked from inside its loop, as the user would.
    QTimer::singleShot(0, About.btnOK, &QPushButton::click);
    QCOMPARE(About.exec(), int(QDialog::Accepted));
    QVERIFY(!About.isVisible());
    QCOMPARE(About.pos(), DesktopCentre(About));
}

void TfmTBYAboutTest::reopeningKeepsPageTextAndPlace()
{
    TfmTBYAbout About;
    About.open();
    QTabBar* Tabs = About.pcAbout->tabBar();
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(1).center());
    QCOMPARE(About.pcAbout->currentWidget(), About.tsInstruct);
    QTest::keyClicks(About.RzRichEdit2, QStringLiteral("My notes"));
    About.move(About.pos() + QPoint(13, -17));
    const QPoint Moved = About.pos();
    QTest::mouseClick(About.btnOK, Qt::LeftButton);
    QVERIFY(!About.isVisible());

    About.open();
    QCOMPARE(About.pcAbout->currentWidget(), About.tsInstruct);
    QVERIFY(About.RzRichEdit2->toPlainText().startsWith(QStringLiteral("My notesTellaby\n")));
    QCOMPARE(About.pos(), Moved);
    About.close();
}

TELLABY_REGISTER_TEST(TfmTBYcongratsTest);
TELLABY_REGISTER_TEST(TfmTBYAboutTest);

#include "SecondaryWindowsTest.moc"
