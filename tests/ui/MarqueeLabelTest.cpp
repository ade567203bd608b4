// The marquee pane: the arithmetic of a pass, driven step by step through Tick(),
// and what a rendered pane shows.
#include "ui/MarqueeLabel.h"
#include "QtTestRegistry.h"

#include <QApplication>
#include <QImage>
#include <QMetaObject>
#include <QRect>
#include <QtTest>
#include <memory>

using tellaby::MarqueeLabel;

namespace {

const QString ShortText = QStringLiteral("Hi");
const QString LongText =
    QStringLiteral("Congratulations you have made it to the end without any mistakes ... now try "
                   "it the hard way ... with the Hide Bell Exit option");

// The pane as the end-of-line window has it: 186 x 20 in an 11-px font.
std::unique_ptr<MarqueeLabel> makePane(const QString& caption)
{
    auto pane = std::make_unique<MarqueeLabel>();
    QFont font = QApplication::font();
    font.setPixelSize(11);
    pane->setFont(font);
    pane->resize(186, 20);
    pane->setCaption(caption);
    return pane;
}

void tickTo(MarqueeLabel& pane, int step)
{
    while (pane.step() != step)
        pane.tick();
}

int textWidth(const MarqueeLabel& pane)
{
    return pane.fontMetrics().horizontalAdvance(pane.caption());
}

} // namespace

class MarqueeLabelTest : public QObject {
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

void MarqueeLabelTest::stepsPerPass_data()
{
    QTest::addColumn<int>("Width");
    QTest::addColumn<int>("Steps");
    QTest::newRow("end-of-line pane") << 186 << 46;
    QTest::newRow("one pixel short of a step") << 187 << 46;
    QTest::newRow("exact multiple") << 188 << 47;
    QTest::newRow("narrower than one step") << 3 << 1;
}

void MarqueeLabelTest::stepsPerPass()
{
    QFETCH(int, Width);
    QFETCH(int, Steps);
    MarqueeLabel pane;
    pane.resize(Width, 20);
    QCOMPARE(pane.stepsPerPass(), Steps);
    // A whole pass comes back to the start, whatever the width.
    for (int i = 0; i < Steps; ++i)
        pane.tick();
    QCOMPARE(pane.step(), 0);
}

void MarqueeLabelTest::pass_data()
{
    QTest::addColumn<QString>("Caption");
    QTest::newRow("short") << ShortText;
    QTest::newRow("longer than the pane") << LongText;
}

void MarqueeLabelTest::pass()
{
    QFETCH(QString, Caption);
    auto pane = makePane(Caption);
    const QRect inside = pane->contentsRect();
    const int width = textWidth(*pane);
    const int steps = pane->stepsPerPass();
    QCOMPARE(steps, 46);
    // Equal steps: each one moves the text by the pass's distance shared out evenly.
    const double distance = double(inside.width() + width) / steps;

    QCOMPARE(pane->step(), 0);
    QCOMPARE(pane->textLeft(), inside.left() + inside.width());
    int previous = pane->textLeft();
    for (int step = 1; step < steps; ++step) {
        pane->tick();
        QCOMPARE(pane->step(), step);
        const int moved = previous - pane->textLeft();
        QVERIFY2(moved >= int(distance) && moved <= int(distance) + 1,
                 qPrintable(QStringLiteral("step %1 moved %2").arg(step).arg(moved)));
        // No drift: the position stays within rounding of the exact one.
        const double exact = inside.left() + inside.width() - step * distance;
        QVERIFY2(qAbs(pane->textLeft() - exact) <= 0.5,
                 qPrintable(QStringLiteral("step %1 at %2").arg(step).arg(pane->textLeft())));
        previous = pane->textLeft();
    }
    // The last step still shows the text's end; one more step would take it past the left edge.
    QVERIFY(pane->textLeft() + width > inside.left());
    QVERIFY(pane->textLeft() + width - distance <= inside.left() + 0.5);

    pane->tick();
    QCOMPARE(pane->step(), 0);
    QCOMPARE(pane->textLeft(), inside.left() + inside.width());
}

void MarqueeLabelTest::longerTextMovesFurtherPerStep()
{
    auto Short = makePane(ShortText);
    auto Long = makePane(LongText);
    Short->tick();
    Long->tick();
    const int startX = Short->contentsRect().left() + Short->contentsRect().width();
    QVERIFY(startX - Long->textLeft() > startX - Short->textLeft());
}

void MarqueeLabelTest::setCaptionKeepsStep()
{
    auto pane = makePane(ShortText);
    tickTo(*pane, 10);
    pane->setCaption(LongText);
    QCOMPARE(pane->caption(), LongText);
    QCOMPARE(pane->step(), 10);
    // The new text stands where its own pass puts it at step 10.
    const QRect inside = pane->contentsRect();
    const double exact =
        inside.left() + inside.width() - 10.0 * (inside.width() + textWidth(*pane)) / 46;
    QVERIFY(qAbs(pane->textLeft() - exact) <= 0.5);
}

void MarqueeLabelTest::timerRunsFromCreationWhileHidden()
{
    auto pane = makePane(ShortText);
    QVERIFY(!pane->isVisible());
    QCOMPARE(pane->timer().interval(), MarqueeLabel::ScrollDelay);
    QCOMPARE(pane->timer().interval(), 200);
    QVERIFY(pane->timer().isActive());
    QVERIFY(!pane->timer().isSingleShot());
    // The timer's signal drives the scroll (raised here by hand rather than waited for).
    QVERIFY(QMetaObject::invokeMethod(&pane->timer(), "timeout"));
    QVERIFY(QMetaObject::invokeMethod(&pane->timer(), "timeout"));
    QCOMPARE(pane->step(), 2);
}

void MarqueeLabelTest::resume_data()
{
    QTest::addColumn<qint64>("elapsed"); // ms the pane would have been scrolling
    QTest::addColumn<int>("Step");
    QTest::addColumn<int>("firstWait"); // ms to the next step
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
void MarqueeLabelTest::resume()
{
    QFETCH(qint64, elapsed);
    QFETCH(int, Step);
    QFETCH(int, firstWait);
    auto pane = makePane(LongText);
    pane->resume(elapsed);
    QCOMPARE(pane->step(), Step);
    QVERIFY(pane->timer().isActive());
    QCOMPARE(pane->timer().interval(), firstWait);
    // The text stands where a pane ticked to the same step shows it.
    auto ticked = makePane(LongText);
    tickTo(*ticked, Step);
    QCOMPARE(pane->textLeft(), ticked->textLeft());

    QVERIFY(QMetaObject::invokeMethod(&pane->timer(), "timeout"));
    QCOMPARE(pane->step(), (Step + 1) % 46);
    QVERIFY(pane->timer().isActive());
    QCOMPARE(pane->timer().interval(), MarqueeLabel::ScrollDelay);
}

void MarqueeLabelTest::rendering_data()
{
    QTest::addColumn<int>("Step");
    QTest::addColumn<bool>("textShown");
    QTest::newRow("step 0: just beyond the right edge") << 0 << false;
    QTest::newRow("entering at the right edge") << 3 << true;
    QTest::newRow("middle of the pass") << 23 << true;
    QTest::newRow("leaving at the left edge") << 45 << true;
}

// The text's pixels are those that differ from the same pane with no caption: all
// of them lie inside the frame, and they are centred vertically.
void MarqueeLabelTest::rendering()
{
    QFETCH(int, Step);
    QFETCH(bool, textShown);
    auto pane = makePane(LongText);
    tickTo(*pane, Step);
    const QImage withText = pane->grab().toImage();
    pane->setCaption(QString());
    const QImage blank = pane->grab().toImage();
    QCOMPARE(withText.size(), QSize(186, 20));

    const QRect inside = pane->contentsRect();
    QRect textPixels;
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            if (withText.pixel(x, y) != blank.pixel(x, y)) {
                QVERIFY2(inside.contains(x, y),
                         qPrintable(QStringLiteral("text pixel at %1,%2").arg(x).arg(y)));
                textPixels |= QRect(x, y, 1, 1);
            }
    QCOMPARE(!textPixels.isEmpty(), textShown);
    if (textShown) {
        // Ascenders and descenders make the ink a little uneven; allow two pixels.
        QVERIFY(qAbs(textPixels.center().y() - inside.center().y()) <= 2);
    }
    // The inside is filled with the button face.
    QCOMPARE(QColor(blank.pixel(inside.center())), pane->palette().color(QPalette::Button));
}

TELLABY_REGISTER_TEST(MarqueeLabelTest);

#include "MarqueeLabelTest.moc"
