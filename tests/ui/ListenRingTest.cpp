// Listen and Ring in the game's window, on a fake sound output timed by the test's clock:
// the cursor following what is heard, blows struck with the space bar traced on the grid,
// the striking chart at the end and in Progress, and no sound device at all.
#include "FakeSound.h"
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "engine/Trace.h"
#include "store/MethodDatabase.h"
#include "store/PracticeHistory.h"
#include "ui/DropDownList.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/ProgressDialog.h"
#include "ui/SoundControls.h"
#include "ui/SoundDevice.h"
#include "ui/StrikingChart.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include <array>
#include <cmath>

using namespace tellaby;
using namespace tellaby::test;

namespace {

// The one sound device the game opens, on the test's clock, for as long as it lives.
FakeSound* sound = nullptr;

class Sound {
public:
    Sound()
    {
        sound = &m_sound;
        m_old = setSoundOutputFactory([] { return sound->makeOutput(); });
    }
    ~Sound()
    {
        setSoundOutputFactory(m_old);
        sound = nullptr;
    }
    FakeSound* operator->() { return &m_sound; }

private:
    FakeSound m_sound{{8000, 2}, 30'000'000, 5'000'000'000};
    SoundOutputFactory m_old;
};

// The playback of the window being tested.
const LinePlayback* playing = nullptr;

// The window's sound controls on the test's clock. The tests of what the line does start it
// at once, without the band's rounds (as the companion's default does); Rounds keeps the
// window's own start from rounds.
SoundControls& controlsOf(Game& g, bool rounds = false)
{
    auto* controls = g.part<SoundControls>("soundControls");
    controls->playback().setClock([] { return sound->now(); });
    if (!rounds)
        controls->playback().setRounds(0, RingingEnd::Stand);
    playing = &controls->playback();
    return *controls;
}

// Moves the clock to when the line's Row's blow in Place is heard (plus ErrorMs), rendering
// the blocks the output would have asked for, and lets the window's timer run. Handbells ring
// without the handstroke gap.
void runTo(int row, int place, double errorMs = 0, bool handstrokeGap = true)
{
    const Rhythm rhythm = Rhythm::forPealTime(6, 180 * 60.0, handstrokeGap);
    const Performance& band = playing->performance();
    const double seconds =
        (static_cast<double>(rhythm.slot(band.bandRow(row), place)) - band.startSlot()) *
            rhythm.blowSeconds +
        errorMs / 1000;
    sound->runTo(sound->startedAt() + std::llround(seconds * 1e9));
    QTest::qWait(40);
}

// Moves the clock to when Slot of the band's ringing is heard.
void runToSlot(double slot)
{
    const Rhythm rhythm = Rhythm::forPealTime(6, 180 * 60.0);
    const double seconds = (slot - playing->performance().startSlot()) * rhythm.blowSeconds;
    sound->runTo(sound->startedAt() + std::llround(seconds * 1e9));
    QTest::qWait(40);
}

// The game on the lead the Ring tests ring: Plain Bob Minor from the 3rds place bell, one
// lead, at 3:00, the band keeping time (it follows the ringer unless told otherwise).
std::unique_ptr<Game> aLeadOfPlainBobMinor()
{
    auto g = Game::withBuiltinMethods();
    g->show();
    g->chooseMethod("Plain Bob Minor");
    g->chooseBell(3);
    g->action("oneLeadAction")->setChecked(true);
    g->action("bandKeepsTimeAction")->trigger();
    g->window().startAt(3);
    controlsOf(*g).setPealMinutes(180);
    return g;
}

int placeOf(const Game& g, int row)
{
    const Trace& t = g.trace();
    for (int p = 0; p < t.bells(); ++p)
        if (t.bellAt({p, row}) == t.workingBell())
            return p;
    return -1;
}

// The place (0-based) of Bell in Row.
int rowPlace(const Trace& t, int row, int bell)
{
    for (int p = 0; p < t.bells(); ++p)
        if (t.bellAt({p, row}) == bell)
            return p;
    return -1;
}

} // namespace

class ListenRingTest : public QObject {
    Q_OBJECT
private slots:
    void withoutADeviceListenAndRingAreOffWithTheReason()
    {
        Sound fake;
        fake->setOpens(false);
        auto g = Game::withBuiltinMethods();
        g->show();
        QCOMPARE(fake->outputsMade(), 0); // nothing of sound at start-up
        QVERIFY(g->action("listenAction")->isEnabled());
        g->action("listenAction")->trigger();
        QCOMPARE(fake->outputsMade(), 1);
        QCOMPARE(g->messages.size(), 1);
        QVERIFY(g->messages[0].startsWith("No sound device: the test has none."));
        for (const char* name : {"listenAction", "ringAction"}) {
            QVERIFY(!g->action(name)->isEnabled());
            QCOMPARE(g->action(name)->toolTip(), QString("no sound device: the test has none"));
        }
        QVERIFY(!g->part<QWidget>("listenButton")->isEnabled());
        QCOMPARE(g->part<QWidget>("ringButton")->toolTip(),
                 QString("no sound device: the test has none"));
        // The rest of the game is untouched: tracing goes on.
        QVERIFY(g->action("touchAction")->isEnabled());
        g->ringTo(3);
        QCOMPARE(g->cursor().y(), 3);
        QCOMPARE(g->messages.size(), 1);
    }

    void listeningTheCursorFollowsTheWorkingBellAndTheSpeedShowsAsAnInterval()
    {
        Sound fake;
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(3);
        SoundControls& controls = controlsOf(*g);
        controls.setPealMinutes(180);
        QCOMPARE(g->part<QLabel>("blowInterval")->text(), QString("330 ms"));
        g->action("listenAction")->trigger();
        QVERIFY(controls.isPlaying());
        for (const int row : {1, 4, 9}) {
            runTo(row, placeOf(*g, row), 2);
            QCOMPARE(g->cursor(), QPoint(placeOf(*g, row), row));
        }
        QCOMPARE(g->leadLabel()->text(), QString("Lead 1 of 5, 3rds place bell"));
        QVERIFY(g->window().session().marginText(12).isEmpty());
        // Into the second lead: the lead and its place bell below the grid and in the margin,
        // as tracing shows them.
        runTo(14, placeOf(*g, 14), 2);
        QCOMPARE(g->leadLabel()->text(), QString("Lead 2 of 5, 2nds place bell"));
        QVERIFY(!g->window().session().marginText(12).isEmpty());
        // Listening traces nothing.
        QCOMPARE(g->trace().mistakes(), 0);
        QVERIFY(g->part<QWidget>("pauseButton")->isEnabled());
        g->key(Qt::Key_Escape);
        QVERIFY(!controls.isPlaying());
        // Stopped: back to where the trace is.
        QCOMPARE(g->leadLabel()->text(), QString("Lead 1 of 5, 3rds place bell"));
        QVERIFY(g->window().session().marginText(12).isEmpty());
        QVERIFY(!g->part<QWidget>("pauseButton")->isEnabled());
        // The speed changes the interval shown, as a peal time.
        controls.setPealMinutes(150);
        QCOMPARE(g->part<QLabel>("blowInterval")->text(), QString("275 ms"));
        // And follows the number of bells heard: at 3:00 a row of Doubles, covered, and its
        // share of the handstroke gap take 10,800 s / 5,040 changes, in 6.5 blows; 5.5
        // without the cover.
        controls.setPealMinutes(180);
        g->chooseMethod("Plain Bob Doubles");
        QVERIFY(g->action("coverAction")->isChecked());
        QCOMPARE(g->part<QLabel>("blowInterval")->text(), QString("330 ms"));
        g->action("coverAction")->trigger();
        QCOMPARE(g->part<QLabel>("blowInterval")->text(), QString("390 ms"));
    }

    void ringingALeadShowsTheStrikingAndKeepsItInProgress()
    {
        Sound fake;
        // Measured against a metronome: the band keeps time and strikes perfectly.
        auto g = aLeadOfPlainBobMinor();
        g->action("perfectStrikingAction")->trigger();
        SoundControls& controls = controlsOf(*g);
        g->action("ringAction")->trigger();
        QVERIFY(controls.isPlaying());
        QVERIFY(!controls.playback().bandFollows());
        QCOMPARE(controls.playback().bandStriking(), BandStriking::Perfect);
        const int last = g->trace().lastRow();
        QCOMPARE(last, 12);
        // Every row on time but row 2, struck late, and row 5, struck in the wrong place: a
        // little beyond the next bell's blow, so that it has struck over it.
        for (int row = 0; row <= last; ++row) {
            const int over = placeOf(*g, row) > 0 ? -1 : 1;
            const int place = row == 5 ? placeOf(*g, row) + over : placeOf(*g, row);
            runTo(row, place, row == 2 ? 80 : row == 5 ? 20 * over : 10);
            g->key(Qt::Key_Space);
        }
        QTest::qWait(40);
        QVERIFY(!controls.isPlaying());
        QCOMPARE(g->trace().mistakes(), 1);
        QVERIFY(g->trace().isMistake({placeOf(*g, 5) + (placeOf(*g, 5) > 0 ? -1 : 1), 5}));
        StrikingChart* chart = controls.chart();
        QVERIFY(chart != nullptr);
        QVERIFY(chart->isVisible());
        QCOMPARE(chart->record().entries().size(), 13u);
        QCOMPARE(chart->record().wrongPlaces(), 1);
        const QStringList lines = chart->lines();
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[2].startsWith("All 12 blows: mean 16 ms late"), qPrintable(lines[2]));
        QVERIFY2(lines[2].contains("92% within 50 ms"), qPrintable(lines[2]));
        QCOMPARE(lines[3], QString("Not counted: 1 in the wrong place (x)"));

        // Kept with the attempt, finished, and shown in Progress.
        QTRY_VERIFY(!g->history().attempts({MethodSource::File, "Plain Bob Minor"}).empty());
        const Attempt kept = g->history().attempts({MethodSource::File, "Plain Bob Minor"}).back();
        QVERIFY(kept.finished);
        QCOMPARE(kept.mistakes, 1);
        QCOMPARE(StrikingRecord::fromText(kept.striking.toStdString()), chart->record());
        g->action("progressAction")->trigger();
        auto* progress = g->dialog<ProgressDialog>();
        QVERIFY(progress != nullptr);
        QVERIFY2(progress->strikingLabel()->text().contains("mean 16 ms late"),
                 qPrintable(progress->strikingLabel()->text()));
        QVERIFY(progress->strikingButton()->isEnabled());
    }

    // However a Ring ends, the ringer sees how it went: rung to the end with the last blow
    // missed, the end window says the line is over and the attempt is finished; stopped by
    // Start Again (F2), the chart shows and the attempt is kept unfinished. The chart closes
    // with Escape and, opened from Progress, stands wholly on the screen.
    void everyEndOfARingIsShown_data()
    {
        QTest::addColumn<bool>("missLast");
        QTest::newRow("last blow missed") << true;
        QTest::newRow("stopped by F2") << false;
    }

    void everyEndOfARingIsShown()
    {
        QFETCH(bool, missLast);
        Sound fake;
        auto g = aLeadOfPlainBobMinor();
        SoundControls& controls = controlsOf(*g);
        g->action("ringAction")->trigger();
        const int last = g->trace().lastRow();
        const int rung = missLast ? last - 1 : 5;
        for (int row = 0; row <= rung; ++row) {
            runTo(row, placeOf(*g, row), 5);
            g->key(Qt::Key_Space);
        }
        if (missLast)
            runTo(last + 2, 0);
        else
            g->key(Qt::Key_F2);
        QTRY_VERIFY(!controls.isPlaying());
        QCOMPARE(g->congratsShown(), missLast);
        StrikingChart* chart = controls.chart();
        QVERIFY(chart != nullptr);
        QVERIFY(chart->isVisible());
        QTRY_VERIFY(!g->history().attempts({MethodSource::File, "Plain Bob Minor"}).empty());
        const Attempt kept = g->history().attempts({MethodSource::File, "Plain Bob Minor"}).back();
        QCOMPARE(kept.finished, missLast);
        QCOMPARE(kept.mistakes, missLast ? 1 : 0);

        QTest::keyClick(chart, Qt::Key_Escape);
        QVERIFY(!chart->isVisible());

        g->action("progressAction")->trigger();
        auto* progress = g->dialog<ProgressDialog>();
        QVERIFY(progress != nullptr);
        progress->move(progress->screen()->availableGeometry().topRight() - QPoint(100, -20));
        QVERIFY(progress->strikingButton()->isEnabled());
        progress->strikingButton()->click();
        StrikingChart* opened = progress->findChild<StrikingChart*>();
        QVERIFY(opened != nullptr);
        QVERIFY(opened->isVisible());
        const QRect screen = opened->screen()->availableGeometry();
        QVERIFY2(screen.contains(opened->geometry()),
                 qPrintable(QString("%1,%2 %3x%4 off the screen")
                                .arg(opened->x())
                                .arg(opened->y())
                                .arg(opened->width())
                                .arg(opened->height())));
    }

    // Escape stops Listen and Ring wherever the focus is in the window, and the cursor is
    // marked on the grid while a line plays whatever has the focus.
    void escapeStopsTheLineWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("focus");
        // Ring keeps its speed: the speed box is off while it rings.
        QTest::newRow("listen, speed") << QString("listenAction") << QString("pealSpeed");
        QTest::newRow("listen, pitch") << QString("listenAction") << QString("tenorPitch");
        QTest::newRow("ring, pitch") << QString("ringAction") << QString("tenorPitch");
    }

    void escapeStopsTheLineWhereverTheFocusIs()
    {
        QFETCH(QString, verb);
        QFETCH(QString, focus);
        Sound fake;
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(3);
        SoundControls& controls = controlsOf(*g);
        controls.setPealMinutes(180);
        g->action(verb.toLatin1().constData())->trigger();
        QVERIFY(controls.isPlaying());
        runTo(1, placeOf(*g, 1), 2);
        auto* box = g->part<QWidget>(focus.toLatin1().constData());
        box->setFocus();
        QVERIFY(box->hasFocus());
        const QPoint cursor = g->cursor();
        const QRect r = g->cellRect(cursor.x(), cursor.y());
        const QImage playing = g->grid();
        QVERIFY2(playing.pixel(r.topLeft()) != playing.pixel(r.topLeft() + QPoint(1, 0)),
                 "the cursor is marked");
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!controls.isPlaying());
        const QImage stopped = g->grid();
        QVERIFY2(stopped.pixel(r.topLeft()) == stopped.pixel(r.topLeft() + QPoint(1, 0)),
                 "no mark once stopped, the focus elsewhere");
    }

    // The title counts the mistakes of this Ring or Listen, never the last one's.
    void eachRingCountsItsMistakesAfresh()
    {
        Sound fake;
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(3);
        SoundControls& controls = controlsOf(*g);
        controls.setPealMinutes(180);
        g->action("ringAction")->trigger();
        runTo(4, 0); // rows 0 to 2 go by without a blow
        QVERIFY(g->trace().mistakes() >= 3);
        QVERIFY(g->window().windowTitle().startsWith("Mistakes : "));
        g->key(Qt::Key_Escape);
        for (const char* verb : {"ringAction", "listenAction"}) {
            g->action(verb)->trigger();
            QVERIFY(controls.isPlaying());
            QCOMPARE(g->window().windowTitle(), QString("Tellaby"));
            g->key(Qt::Key_Escape);
            g->window().setWindowTitle("Mistakes : 13");
        }
    }

    // Closing the window during Ring keeps the attempt, and shows no striking chart as the
    // window goes.
    void closingDuringRingKeepsTheAttemptAndShowsNoChart()
    {
        Sound fake;
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(3);
        SoundControls& controls = controlsOf(*g);
        controls.setPealMinutes(180);
        g->action("ringAction")->trigger();
        for (int row = 0; row < 4; ++row) {
            runTo(row, placeOf(*g, row), 5);
            g->key(Qt::Key_Space);
        }
        QVERIFY(controls.isPlaying());
        struct ChartShown : QObject {
            bool shown = false;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                shown = shown || (event->type() == QEvent::Show &&
                                  qobject_cast<StrikingChart*>(watched) != nullptr);
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        g->destroyWindows();
        qApp->removeEventFilter(&watch);
        QVERIFY(!watch.shown);
        const std::vector<Attempt> kept =
            g->history().attempts({MethodSource::File, "Plain Bob Minor"});
        QCOMPARE(kept.size(), std::size_t{1});
        QVERIFY(!kept.back().finished);
        QCOMPARE(StrikingRecord::fromText(kept.back().striking.toStdString())->figures().blows, 4);
    }

    // Whatever changes the line, what is heard stops first: the playback's copy is of the
    // line left behind.
    void everyChangeOfLineStopsTheSound_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change :
             {"method", "bell", "start again", "touch", "start at", "own method deleted"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    void everyChangeOfLineStopsTheSound()
    {
        QFETCH(QString, change);
        Sound fake;
        auto g = Game::withBuiltinMethods();
        if (change == "own method deleted") {
            QString error;
            QVERIFY2(g->database().addOwnMethod("Mine", 6, "x16x16x16,12", &error),
                     qPrintable(error));
            QVERIFY(g->window().chooseMethod({MethodSource::Own, "Mine"}));
        } else {
            g->chooseMethod("Plain Bob Minor");
        }
        g->chooseBell(2);
        SoundControls& controls = controlsOf(*g);
        g->action("listenAction")->trigger();
        QVERIFY(controls.isPlaying());

        if (change == "method") {
            g->chooseMethod("Plain Bob Doubles");
        } else if (change == "bell") {
            g->chooseBell(3);
        } else if (change == "start again") {
            g->action("startAgainAction")->trigger();
        } else if (change == "touch") {
            QString error;
            QVERIFY2(g->window().ringTouch("H H H", {}, &error), qPrintable(error));
        } else if (change == "start at") {
            chooseStartAt(*g, "4ths place bell");
        } else {
            const QuestionFunction old = setQuestionFunction([](const QString&) { return true; });
            g->action("deleteMethodAction")->trigger();
            setQuestionFunction(old);
            QCOMPARE(g->lineMethod().source, MethodSource::File);
        }
        QVERIFY(!controls.isPlaying());
        QVERIFY(g->window().session().hasLine());
    }

    // Method > Bells chooses the ring's size and the room for the next line rung; the room
    // is on and the ring medium to begin with.
    void theBellsMenuChoosesTheRingAndTheRoom()
    {
        Sound fake;
        auto g = Game::withBuiltinMethods();
        g->show();
        SoundControls& controls = controlsOf(*g);
        QCOMPARE(controls.playback().ringSize(), RingSize::Medium);
        QVERIFY(controls.playback().room());
        QAction* room = g->action("roomAction");
        QVERIFY(room->isChecked());
        room->trigger();
        QVERIFY(!controls.playback().room());
        QVERIFY(!controls.room());
        for (QAction* a : controls.bellsMenu()->actions())
            if (a->text() == "&Heavy Ring")
                a->trigger();
        QCOMPARE(controls.playback().ringSize(), RingSize::Heavy);
        QCOMPARE(controls.ringSize(), RingSize::Heavy);
        controls.setRingSize(RingSize::Light);
        QCOMPARE(controls.playback().ringSize(), RingSize::Light);
    }

    // The band starts from rounds as Method > Band says (two pulls and Stand to begin with):
    // the conductor's words under the grid as they are said, and without speech a word of
    // why, until the first call shows.
    void theBandStartsFromRoundsWithTheWordsShown()
    {
        Sound fake;
        const SpeechVoiceFactory oldVoice = setSpeechVoiceFactory({});
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(3);
        SoundControls& controls = controlsOf(*g, true);
        controls.setPealMinutes(180);
        QVERIFY(g->action("roundsPulls2")->isChecked());
        QVERIFY(g->action("standAction")->isChecked());
        QVERIFY(g->action("bandFollowsAction")->isChecked());
        QCOMPARE(controls.playback().roundsPulls(), 2);
        g->action("listenAction")->trigger();
        QVERIFY(controls.isPlaying());
        auto* words = g->part<QLabel>("callWords");
        QVERIFY2(words->text().startsWith("no speech"), qPrintable(words->text()));
        const Performance& band = controls.playback().performance();
        const QStringList said{"Look to",      "Treble's going", "She's gone",
                               "Go Plain Bob", "That's all",     "Stand"};
        QCOMPARE(band.calls().size(), std::size_t(said.size()));
        for (std::size_t i = 0; i < band.calls().size(); ++i) {
            runToSlot(band.calls()[i].slot + 0.5);
            QCOMPARE(words->text(), said[static_cast<int>(i)]);
            if (i < 4) // the band rings rounds: the cursor waits at the line's start
                QCOMPARE(g->cursor(), QPoint(placeOf(*g, 0), 0));
        }
        runToSlot(band.endSlot() + 1);
        QVERIFY(!controls.isPlaying());
        // The next line rung takes the menu's choice.
        g->action("roundsPulls4")->trigger();
        g->action("stopAtRoundsAction")->trigger();
        QCOMPARE(controls.playback().roundsPulls(), 4);
        QCOMPARE(controls.playback().ringingEnd(), RingingEnd::StopAtRounds);
        setSpeechVoiceFactory(oldVoice);
    }

    // Handbells: a lead of Plain Bob Minor on 3-4, F ringing 3 (the left hand) and J ringing
    // 4 (the right), each blow judged for its own bell, without the handstroke gap; Space
    // rings nothing.
    void ringingALeadOnHandbellsWithFAndJ()
    {
        Sound fake;
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->action("handbellsAction")->setChecked(true);
        const int pair = g->bellList()->findText("3-4");
        g->bellList()->setCurrentIndex(pair);
        emit g->bellList()->activated(pair);
        g->action("oneLeadAction")->setChecked(true);
        SoundControls& controls = controlsOf(*g);
        controls.setPealMinutes(180);
        g->action("ringAction")->trigger();
        QVERIFY(controls.isPlaying());
        QCOMPARE(g->trace().lastRow(), 12);
        auto placeOfBell = [&](int row, int bell) { return rowPlace(g->trace(), row, bell); };
        // Every blow on time but 3's in row 7, which the left hand misses.
        for (int row = 0; row <= 12; ++row) {
            const bool threeFirst = placeOfBell(row, 3) < placeOfBell(row, 4);
            for (const int bell : threeFirst ? std::array{3, 4} : std::array{4, 3}) {
                if (row == 7 && bell == 3)
                    continue;
                runTo(row, placeOfBell(row, bell), 0, false);
                if (row == 2)
                    g->key(Qt::Key_Space);
                g->key(bell == 3 ? Qt::Key_F : Qt::Key_J);
            }
        }
        QTest::qWait(40);
        QVERIFY(!controls.isPlaying());
        QCOMPARE(g->trace().mistakes(), 1);
        QVERIFY(g->trace().isMistake({placeOfBell(7, 3), 7}));
        QVERIFY(g->trace().isShown({placeOfBell(7, 4), 7}));
        StrikingChart* chart = controls.chart();
        QVERIFY(chart != nullptr);
        const StrikingRecord& record = chart->record();
        QVERIFY(record.isPair());
        QCOMPARE(record.entries().size(), 13u);
        QCOMPARE(record.secondEntries().size(), 13u);
        QCOMPARE(record.bellFigures(0).blows, 12);
        QCOMPARE(record.bellFigures(1).blows, 13);
        QCOMPARE(record.extras(), 0);
        const QStringList lines = chart->lines();
        QCOMPARE(
            lines.filter(QRegularExpression("^(Left|Right) hand: .*100% within 50 ms$")).size(), 2);
        QTRY_VERIFY(!g->history().attempts({MethodSource::File, "Plain Bob Minor"}).empty());
        const Attempt kept = g->history().attempts({MethodSource::File, "Plain Bob Minor"}).back();
        QCOMPARE(StrikingRecord::fromText(kept.striking.toStdString()), record);
        // One attempt with both bells.
        QCOMPARE(g->history().attempts({MethodSource::File, "Plain Bob Minor"}).size(), 1u);
        QCOMPARE(kept.bell, 3);
        QCOMPARE(kept.secondBell, 4);
    }

    // Striking kept before rounds was taken as a backstroke is shown as it was kept, with a
    // word that its strokes were recorded the other way round.
    void anOlderStrikingSaysItsStrokesAreTheOtherWayRound()
    {
        StrikingChart chart;
        chart.setRecord(*StrikingRecord::fromText("s1 H 10 -20 m"));
        QVERIFY2(chart.lines().last().contains("recorded the other way round"),
                 qPrintable(chart.lines().join('\n')));
        chart.setRecord(*StrikingRecord::fromText("s2 H 10 -20 m"));
        for (const QString& line : chart.lines())
            QVERIFY2(!line.contains("other way round") && !line.contains("band"), qPrintable(line));
        // The band's own scatter is told apart from the ringer's.
        chart.setRecord(*StrikingRecord::fromText("s3 H 10~4 -20~6 m~5"));
        QVERIFY2(chart.lines().last().contains("The band's own striking: 5 ms scatter"),
                 qPrintable(chart.lines().join('\n')));
    }
};

TELLABY_REGISTER_TEST(ListenRingTest);

#include "ListenRingTest.moc"
