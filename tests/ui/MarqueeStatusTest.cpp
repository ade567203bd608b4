// The marquee pane: the arithmetic of a pass, driven step by step through Tick(),
// and what a rendered pane shows.
#include "ui/MarqueeStatus.h"
#include "QtTestRegistry.h"

#include <QApplication>
#include <QImage>
#include <QMetaObject>
#include <QRect>
#include <QtTest>
#include <memory>

using tellaby::TMarqueeStatus;

namespace {

const QString ShortText = QStringLiteral("Hi");
const QString LongText =
    QStringLiteral("Congratulations you have made it to the end without any mistakes ... now try "
                   "it the hard way ... with the Hide Bell Exit option");

// The pane as the end-of-line window has it: 186 x 20 in an 11-px font.
std::unique_ptr<TMarqueeStatus> MakePane(const QString& Caption)
{
    auto Pane = std::make_unique<TMarqueeStatus>();
    QFont Font = QApplication::font();
    Font.setPixelSize(11);
    Pane->setFont(Font);
    Pane->resize(186, 20);
    Pane->SetCaption(Caption);
    return Pane;
}

void TickTo(TMarqueeStatus& Pane, int Step)
{
    while (Pane.Step() != Step)
        Pane.Tick();
}

int TextWidth(const TMarqueeStatus& Pane)
{
    return Pane.fontMetrics().horizontalAdvance(Pane.Caption());
}

} // namespace

class MarqueeStatusTest : public QObject {
    Q_OBJECT
private slots:
    void stepsPerPass_data();
    void stepsPerPass();
    void pass_data();
    void pass();
    void longerTextMovesFurtherPerStep();
    void setCaptionKeepsStep();
    void timerRunsFromCreationWhileHidden();
    void resume_data();
    void resume();
    void rendering_data();
    void rendering();
};

void MarqueeStatusTest::stepsPerPass_data()
{
    QTest::addColumn<int>("Width");
    QTest::addColumn<int>("Steps");
    QTest::newRow("end-of-line pane") << 186 << 46;
    QTest::newRow("one pixel short of a step") << 187 << 46;
    QTest::newRow("exact multiple") << 188 << 47;
    QTest::newRow("narrower than one step") << 3 << 1;
}

void MarqueeStatusTest::stepsPerPass()
{
    QFETCH(int, Width);
    QFETCH(int, Steps);
    TMarqueeStatus Pane;
    Pane.resize(Width, 20);
    QCOMPARE(Pane.StepsPerPass(), Steps);
    // A whole pass comes back to the start, whatever the width.
    for (int I = 0; I < Steps; ++I)
        Pane.Tick();
    QCOMPARE(Pane.Step(), 0);
}

void MarqueeStatusTest::pass_data()
{
    QTest::addColumn<QString>("Caption");
    QTest::newRow("short") << ShortText;
    QTest::newRow("longer than the pane") << LongText;
}

void MarqueeStatusTest::pass()
{
    QFETCH(QString, Caption);
    auto Pane = MakePane(Caption);
    const QRect Inside = Pane->contentsRect();
    const int Width = TextWidth(*Pane);
    const int Steps = Pane->StepsPerPass();
    QCOMPARE(Steps, 46);
    // Equal steps: each one moves the text by the pass's distance shared out evenly.
    const double Distance = double(Inside.width() + Width) / Steps;

    QCOMPARE(Pane->Step(), 0);
    QCOMPARE(Pane->TextLeft(), Inside.left() + Inside.width());
    int Previous = Pane->TextLeft();
    for (int Step = 1; Step < Steps; ++Step) {
        Pane->Tick();
        QCOMPARE(Pane->Step(), Step);
        const int Moved = Previous - Pane->TextLeft();
        QVERIFY2(Moved >= int(Distance) && Moved <= int(Distance) + 1,
                 qPrintable(QStringLiteral("step %1 moved %2").arg(Step).arg(Moved)));
        // No drift: the position stays within rounding of the exact one.
        const double Exact = Inside.left() + Inside.width() - Step * Distance;
        QVERIFY2(qAbs(Pane->TextLeft() - Exact) <= 0.5,
                 qPrintable(QStringLiteral("step %1 at %2").arg(Step).arg(Pane->TextLeft())));
        Previous = Pane->TextLeft();
    }
    // The last step still shows the text's end; one more step would take it past the left edge.
    QVERIFY(Pane->TextLeft() + Width > Inside.left());
    QVERIFY(Pane->TextLeft() + Width - Distance <= Inside.left() + 0.5);

    Pane->Tick();
    QCOMPARE(Pane->Step(), 0);
    QCOMPARE(Pane->TextLeft(), Inside.left() + Inside.width());
}

void MarqueeStatusTest::longerTextMovesFurtherPerStep()
{
    auto Short = MakePane(ShortText);
    auto Long = MakePane(LongText);
    Short->Tick();
    Long->Tick();
    const int StartX = Short->contentsRect().left() + Short->contentsRect().width();
    QVERIFY(StartX - Long->TextLeft() > StartX - Short->TextLeft());
}

void MarqueeStatusTest::setCaptionKeepsStep()
{
    auto Pane = MakePane(ShortText);
    TickTo(*Pane, 10);
    Pane->SetCaption(LongText);
    QCOMPARE(Pane->Caption(), LongText);
    QCOMPARE(Pane->Step(), 10);
    // The new text stands where its own pass puts it at step 10.
    const QRect Inside = Pane->contentsRect();
    const double Exact =
        Inside.left() + Inside.width() - 10.0 * (Inside.width() + TextWidth(*Pane)) / 46;
    QVERIFY(qAbs(Pane->TextLeft() - Exact) <= 0.5);
}

void MarqueeStatusTest::timerRunsFromCreationWhileHidden()
{
    auto Pane = MakePane(ShortText);
    QVERIFY(!Pane->isVisible());
    QCOMPARE(Pane->Timer().interval(), TMarqueeStatus::ScrollDelay);
    QCOMPARE(Pane->Timer().interval(), 200);
    QVERIFY(Pane->Timer().isActive());
    QVERIFY(!Pane->Timer().isSingleShot());
    // The timer's signal drives the scroll (raised here by hand rather than waited for).
    QVERIFY(QMetaObject::invokeMethod(&Pane->Timer(), "timeout"));
    QVERIFY(QMetaObject::invokeMethod(&Pane->Timer(), "timeout"));
    QCOMPARE(Pane->Step(), 2);
}

void MarqueeStatusTest::resume_data()
{
    QTest::addColumn<qint64>("Elapsed"); // ms the pane would have been scrolling
    QTest::addColumn<int>("Step");
    QTest::addColumn<int>("FirstWait"); // ms to the next step
    QTest::newRow("just created") << qint64(0) << 0 << 200;
    QTest::newRow("a step due") << qint64(199) << 0 << 1;
    QTest::newRow("one step") << qint64(200) << 1 << 200;
    QTest::newRow("inside a pass") << qint64(7 * 200 + 50) << 7 << 150;
    QTest::newRow("one whole pass") << qint64(46 * 200) << 0 << 200;
    QTest::newRow("last step of a later pass") << qint64(3 * 46 * 200 + 45 * 200 + 10) << 45 << 190;
    QTest::newRow("a clock gone back") << qint64(-5) << 0 << 200;
}

// A pane made late stands where one scrolling all along would, and then goes on at
// the steady pace.
void MarqueeStatusTest::resume()
{
    QFETCH(qint64, Elapsed);
    QFETCH(int, Step);
    QFETCH(int, FirstWait);
    auto Pane = MakePane(LongText);
    Pane->Resume(Elapsed);
    QCOMPARE(Pane->Step(), Step);
    QVERIFY(Pane->Timer().isActive());
    QCOMPARE(Pane->Timer().interval(), FirstWait);
    // The text stands where a pane ticked to the same step shows it.
    auto Ticked = MakePane(LongText);
    TickTo(*Ticked, Step);
    QCOMPARE(Pane->TextLeft(), Ticked->TextLeft());

    QVERIFY(QMetaObject::invokeMethod(&Pane->Timer(), "timeout"));
    QCOMPARE(Pane->Step(), (Step + 1) % 46);
    QVERIFY(Pane->Timer().isActive());
    QCOMPARE(Pane->Timer().interval(), TMarqueeStatus::ScrollDelay);
}

void MarqueeStatusTest::rendering_data()
{
    QTest::addColumn<int>("Step");
    QTest::addColumn<bool>("TextShown");
    QTest::newRow("step 0: just beyond the right edge") << 0 << false;
    QTest::newRow("entering at the right edge") << 3 << true;
    QTest::newRow("middle of the pass") << 23 << true;
    QTest::newRow("leaving at the left edge") << 45 << true;
}

// The text's pixels are those that differ from the same pane with no caption: all
// of them lie inside the frame, and they are centred vertically.
void MarqueeStatusTest::rendering()
{
    QFETCH(int, Step);
    QFETCH(bool, TextShown);
    auto Pane = MakePane(LongText);
    TickTo(*Pane, Step);
    const QImage WithText = Pane->grab().toImage();
    Pane->SetCaption(QString());
    const QImage Blank = Pane->grab().toImage();
    QCOMPARE(WithText.size(), QSize(186, 20));

    const QRect Inside = Pane->contentsRect();
    QRect TextPixels;
    for (int Y = 0; Y < Blank.height(); ++Y)
        for (int X = 0; X < Blank.width(); ++X)
            if (WithText.pixel(X, Y) != Blank.pixel(X, Y)) {
                QVERIFY2(Inside.contains(X, Y),
                         qPrintable(QStringLiteral("text pixel at %1,%2").arg(X).arg(Y)));
                TextPixels |= QRect(X, Y, 1, 1);
            }
    QCOMPARE(!TextPixels.isEmpty(), TextShown);
    if (TextShown) {
        // Ascenders and descenders make the ink a little uneven; allow two pixels.
        QVERIFY(qAbs(TextPixels.center().y() - Inside.center().y()) <= 2);
    }
    // The inside is filled with the button face.
    QCOMPARE(QColor(Blank.pixel(Inside.center())), Pane->palette().color(QPalette::Button));
}

TELLABY_REGISTER_TEST(MarqueeStatusTest);

#include "MarqueeStatusTest.moc"
