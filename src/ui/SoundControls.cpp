/*
 * Holds the sound controls under the grid: Listen and Ring, Pause, Stop, the peal speed, the tenor
 * pitch, and the Bells and Band menus, each of which passes its setting to a LinePlayback built on
 * the session. play() starts the playback and a timer. On each tick the cursor follows the heard
 * cell while listening, the call words are shown, and what poll() returns is handled by take(),
 * which emits cursor and move signals; the timer stops once the last bells die away. While a line
 * plays, an application-wide event filter turns Escape into Stop, and a filter on the keys widget
 * sends the strike keys to the playback in Ring and holds back the grid's own keys and mouse. A
 * Ring that ends, is stopped or loses its output opens its striking in a StrikingChart, unless the
 * window is closing.
 */
#include "ui/SoundControls.h"

#include "engine/Cover.h"
#include "session/LineSession.h"
#include "ui/Dialogs.h"
#include "ui/PealTimeBox.h"
#include "ui/SoundDevice.h"
#include "ui/StrikingChart.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tellaby {

namespace {

// How often the cursor and the words follow the line: about a frame.
constexpr int TickMs = 15;

// Makes a tool button with an object name and text, drawn with its frame at all times rather than
// only on hover.
QToolButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus); // the keys stay with the grid
    return b;
}

} // namespace

// keys is the widget whose key and mouse events are filtered while a line plays; if it is a scroll
// area, its viewport is watched as well.
SoundControls::SoundControls(LineSession& session, QWidget* keys, QWidget* parent)
    : QWidget(parent), m_session(session), m_playback(session, makeSoundOutput), m_keys(keys)
{
    setObjectName(QStringLiteral("soundControls"));
    m_playback.setVoice(makeSpeechVoice);
    m_listenAction = new QAction(QStringLiteral("&Listen"), this);
    m_listenAction->setObjectName(QStringLiteral("listenAction"));
    m_listenAction->setStatusTip(
        QStringLiteral("Hear the line rung, the cursor following your bell"));
    m_listenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_ringAction = new QAction(QStringLiteral("&Ring"), this);
    m_ringAction->setObjectName(QStringLiteral("ringAction"));
    m_ringAction->setStatusTip(QStringLiteral(
        "Ring your bell with the space bar (or F or J) while the others ring; on handbells, "
        "F rings the left hand's bell and J the right's"));
    m_ringAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    m_listen = button(this, "listenButton", QStringLiteral("Listen"));
    m_ring = button(this, "ringButton", QStringLiteral("Ring"));
    m_pause = button(this, "pauseButton", QStringLiteral("Pause"));
    m_pause->setCheckable(true);
    m_stop = button(this, "stopButton", QStringLiteral("Stop"));
    m_speed = new PealTimeBox(this);
    m_speed->setObjectName(QStringLiteral("pealSpeed"));
    // Click focus only, so Tab never carries the focus away from the grid onto the box.
    m_speed->setFocusPolicy(Qt::ClickFocus);
    m_interval = new QLabel(this);
    m_interval->setObjectName(QStringLiteral("blowInterval"));
    m_tenor = new QSpinBox(this);
    m_tenor->setObjectName(QStringLiteral("tenorPitch"));
    m_tenor->setRange(LowestTenorHz, HighestTenorHz);
    m_tenor->setSuffix(QStringLiteral(" Hz"));
    m_tenor->setValue(static_cast<int>(DefaultTenorHz));
    m_tenor->setFocusPolicy(Qt::ClickFocus);
    m_tenor->setToolTip(QStringLiteral("The tenor's pitch (its nominal), from the next line rung"));
    m_bellsMenu = new QMenu(QStringLiteral("&Bells"), this);
    m_bellsMenu->setObjectName(QStringLiteral("bellsMenu"));
    m_ringSizes = new QActionGroup(this);
    // In RingSize's order.
    const std::pair<QString, QString> sizes[] = {
        {QStringLiteral("&Light Ring"), QStringLiteral("Small bells that die away quickly")},
        {QStringLiteral("&Medium Ring"), QStringLiteral("Bells of a middling weight")},
        {QStringLiteral("&Heavy Ring"),
         QStringLiteral("Heavy bells, the tenor's hum hanging on for many seconds")}};
    for (const auto& [text, tip] : sizes) {
        QAction* size = m_bellsMenu->addAction(text);
        size->setCheckable(true);
        size->setStatusTip(tip);
        m_ringSizes->addAction(size);
    }
    m_ringSizes->actions().at(static_cast<int>(RingSize::Medium))->setChecked(true);
    m_bellsMenu->addSeparator();
    m_room = m_bellsMenu->addAction(QStringLiteral("&Room"));
    m_room->setObjectName(QStringLiteral("roomAction"));
    m_room->setCheckable(true);
    m_room->setChecked(true);
    m_room->setStatusTip(
        QStringLiteral("Hear the bells from the ringing chamber, with its short reverberation"));
    makeBandMenu();
    m_handbellGap = m_bellsMenu->addAction(QStringLiteral("Handstroke &Gap on Handbells"));
    m_handbellGap->setObjectName(QStringLiteral("handbellGapAction"));
    m_handbellGap->setCheckable(true);
    m_handbellGap->setStatusTip(
        QStringLiteral("Leave the handstroke gap when ringing handbells, as on tower bells"));
    // The strike keys: the left hand's, then the right's.
    QMenu* keysMenu = m_bellsMenu->addMenu(QStringLiteral("Strike &Keys"));
    keysMenu->setObjectName(QStringLiteral("strikeKeysMenu"));
    m_strikeKeys = new QActionGroup(this);
    // Each pair names the left hand's key, then the right's; its data, in upper case, is what
    // strikeKeys() returns and eventFilter() compares with Qt key codes, which for letters are the
    // upper-case codes.
    for (const char* pair : {"FJ", "DK", "SL", "ZM"}) {
        QAction* keys = keysMenu->addAction(QStringLiteral("%1 and %2").arg(pair[0]).arg(pair[1]));
        keys->setCheckable(true);
        keys->setData(QString::fromLatin1(pair));
        keys->setStatusTip(QStringLiteral("Strike with %1 (the left hand on handbells) and %2 "
                                          "(the right)")
                               .arg(pair[0])
                               .arg(pair[1]));
        m_strikeKeys->addAction(keys);
    }
    // F and J are the keys at start; the group is exclusive, so one pair is always checked from
    // here on.
    m_strikeKeys->actions().constFirst()->setChecked(true);
    m_words = new QLabel(this);
    m_words->setObjectName(QStringLiteral("callWords"));
    QFont bold = m_words->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    m_words->setFont(bold);
    m_words->setAlignment(Qt::AlignCenter);
    // One line's height is reserved, so the layout does not jump as call words appear and clear.
    m_words->setMinimumHeight(QFontMetrics(bold).height());

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QToolButton* b : {m_listen, m_ring, m_pause, m_stop})
        buttons->addWidget(b);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 0, 1, 3);
    grid->addWidget(m_speed, 1, 0);
    grid->addWidget(m_interval, 1, 1);
    grid->addWidget(m_tenor, 1, 2);
    grid->addWidget(m_words, 2, 0, 1, 3);
    // The interval label's column takes the spare width.
    grid->setColumnStretch(1, 1);

    connect(m_listenAction, &QAction::triggered, this, [this] { play(PlaybackMode::Listen); });
    connect(m_ringAction, &QAction::triggered, this, [this] { play(PlaybackMode::Ring); });
    // The buttons trigger the actions, so shortcuts, menus and buttons all start playback the same
    // way.
    connect(m_listen, &QToolButton::clicked, m_listenAction, &QAction::trigger);
    connect(m_ring, &QToolButton::clicked, m_ringAction, &QAction::trigger);
    // stop() and take() uncheck Pause, which also comes through here and unpauses the playback.
    connect(m_pause, &QToolButton::toggled, this, [this](bool on) {
        m_playback.setPaused(on);
        showState();
    });
    connect(m_stop, &QToolButton::clicked, this, &SoundControls::stop);
    // The speed applies at once while listening; showState() disables the box during Ring.
    connect(m_speed, &QSpinBox::valueChanged, this, [this](int minutes) {
        m_playback.setPealMinutes(minutes);
        showInterval();
    });
    connect(m_tenor, &QSpinBox::valueChanged, this, [this](int hz) { m_playback.setTenorHz(hz); });
    connect(m_ringSizes, &QActionGroup::triggered, this,
            [this](QAction*) { m_playback.setRingSize(ringSize()); });
    connect(m_room, &QAction::toggled, this, [this](bool on) { m_playback.setRoom(on); });
    // The gap changes the blow interval, so the label is redone.
    connect(m_handbellGap, &QAction::toggled, this, [this](bool on) {
        m_playback.setHandbellGap(on);
        showInterval();
    });
    connect(&m_timer, &QTimer::timeout, this, &SoundControls::tick);

    // The filters are installed once here; eventFilter() passes everything through until a line
    // plays.
    m_keys->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_keys))
        area->viewport()->installEventFilter(this);
    showInterval();
    showState();
}

// Builds the Rounds submenu of pulls and the two endings, then sets the defaults through the
// setters, which also pass them to the playback.
void SoundControls::makeBandMenu()
{
    // No access key: every letter of "Band" is taken in the Method menu.
    m_bandMenu = new QMenu(QStringLiteral("Band"), this);
    m_bandMenu->setObjectName(QStringLiteral("bandMenu"));
    QMenu* rounds = m_bandMenu->addMenu(QStringLiteral("&Rounds"));
    rounds->setObjectName(QStringLiteral("roundsMenu"));
    m_pulls = new QActionGroup(this);
    // The action at index i in the group stands for MinRoundsPulls + i; roundsPulls() and
    // setRoundsPulls() rely on that.
    for (int pulls = MinRoundsPulls; pulls <= MaxRoundsPulls; ++pulls) {
        QAction* action = rounds->addAction(QStringLiteral("%1 Pulls").arg(pulls));
        action->setObjectName(QStringLiteral("roundsPulls%1").arg(pulls));
        action->setCheckable(true);
        action->setStatusTip(
            QStringLiteral("%1 whole pulls of rounds before the method and after it").arg(pulls));
        m_pulls->addAction(action);
    }
    m_bandMenu->addSeparator();
    m_endings = new QActionGroup(this);
    // In RingingEnd's order.
    const std::pair<QString, QString> endings[] = {
        {QStringLiteral("&Stand"),
         QStringLiteral("After the method comes round, rounds again, then \"Stand\"")},
        {QStringLiteral("Stop at R&ounds"),
         QStringLiteral("The ringing ends when the method comes round")}};
    for (const auto& [text, tip] : endings) {
        QAction* action = m_bandMenu->addAction(text);
        action->setCheckable(true);
        action->setStatusTip(tip);
        m_endings->addAction(action);
    }
    // Named by position: index 0 is Stand and 1 is Stop at Rounds, the order that the RingingEnd
    // casts rely on.
    m_endings->actions().at(0)->setObjectName(QStringLiteral("standAction"));
    m_endings->actions().at(1)->setObjectName(QStringLiteral("stopAtRoundsAction"));
    setRoundsPulls(DefaultRoundsPulls);
    setRingingEnd(RingingEnd::Stand);
    connect(m_pulls, &QActionGroup::triggered, this, &SoundControls::applyRounds);
    connect(m_endings, &QActionGroup::triggered, this, &SoundControls::applyRounds);
}

void SoundControls::applyRounds()
{
    // Both groups lead here, so the playback always gets the pulls and the ending together.
    m_playback.setRounds(roundsPulls(), ringingEnd());
}

void SoundControls::setRoundsPulls(int pulls)
{
    // An out-of-range count is clamped, so a value above MaxRoundsPulls checks the last entry.
    pulls = std::clamp(pulls, MinRoundsPulls, MaxRoundsPulls);
    m_pulls->actions().at(pulls - MinRoundsPulls)->setChecked(true);
    applyRounds();
}

int SoundControls::roundsPulls() const
{
    return MinRoundsPulls + static_cast<int>(m_pulls->actions().indexOf(m_pulls->checkedAction()));
}

void SoundControls::setRingingEnd(RingingEnd end)
{
    m_endings->actions().at(static_cast<int>(end))->setChecked(true);
    applyRounds();
}

RingingEnd SoundControls::ringingEnd() const
{
    return static_cast<RingingEnd>(m_endings->actions().indexOf(m_endings->checkedAction()));
}

// Qt drops the filters when this goes, whichever of it and the grid goes first.
SoundControls::~SoundControls() = default;

void SoundControls::setPealMinutes(int minutes)
{
    // The spin box keeps the value within its range, so the playback is given the value read back
    // rather than the raw argument; it is passed on directly because valueChanged is not emitted
    // when the value is unchanged.
    m_speed->setValue(minutes);
    m_playback.setPealMinutes(m_speed->value());
    showInterval();
}

int SoundControls::pealMinutes() const
{
    return m_speed->value();
}

void SoundControls::setTenorHz(int hz)
{
    // As with the speed, the playback gets the value as the box kept it.
    m_tenor->setValue(hz);
    m_playback.setTenorHz(m_tenor->value());
}

int SoundControls::tenorHz() const
{
    return m_tenor->value();
}

void SoundControls::setRingSize(RingSize ring)
{
    // setChecked() does not emit triggered, so the playback is told directly.
    m_ringSizes->actions().at(static_cast<int>(ring))->setChecked(true);
    m_playback.setRingSize(ring);
}

RingSize SoundControls::ringSize() const
{
    return static_cast<RingSize>(m_ringSizes->actions().indexOf(m_ringSizes->checkedAction()));
}

void SoundControls::setCover(bool on)
{
    // A covering tenor changes the number of bells heard, and with it the interval shown.
    m_playback.setCover(on);
    showInterval();
}

void SoundControls::setHandbells(bool on)
{
    m_playback.setHandbells(on);
    showInterval();
}

void SoundControls::setHandbellGap(bool on)
{
    // setChecked() emits toggled when the state changes, and that connection passes it to the
    // playback and redoes the interval.
    m_handbellGap->setChecked(on);
}

bool SoundControls::handbellGap() const
{
    return m_handbellGap->isChecked();
}

void SoundControls::setRoom(bool on)
{
    // The toggled connection passes the change to the playback.
    m_room->setChecked(on);
}

bool SoundControls::room() const
{
    return m_room->isChecked();
}

void SoundControls::play(PlaybackMode mode)
{
    // Does nothing until the session has a line.
    if (!m_session.hasLine())
        return;
    // Ends whatever is playing first; a Ring in progress ends and shows its striking.
    stop();
    // Ring is a new attempt at the line, traced by the blows from its start.
    if (mode == PlaybackMode::Ring)
        emit ringStarting();
    else
        emit listenStarting();
    // ringStarting or listenStarting has already been emitted by now. If an output was tried and
    // none is open, noSound() explains once and showState() turns Listen and Ring off; otherwise
    // the playback's own error is shown.
    if (!m_playback.start(mode)) {
        if (m_playback.outputTried() && !m_playback.hasOutput())
            noSound();
        else
            showMessage(m_playback.error());
        return;
    }
    // Said once, under the grid where the calls are shown, until the first call shows.
    if (const QString speech = m_playback.takeSpeechError(); !speech.isEmpty()) {
        // Kept until the first call words arrive; tick() clears it then.
        m_speechNotice = speech;
        m_words->setToolTip(speech);
    }
    showInterval();
    showState();
    // The focus goes to the keys, so the strike keys reach the filter.
    m_keys->setFocus();
    // Escape stops the line wherever the focus is in the window.
    if (!m_watchingWindow) {
        // m_watchingWindow keeps the application filter from being installed twice across repeated
        // plays; showState() removes it once playing stops.
        qApp->installEventFilter(this);
        m_watchingWindow = true;
        emit playingChanged(true);
    }
    m_timer.start(TickMs);
    // Runs one tick at once, so the first state shows without waiting for the timer.
    tick();
}

void SoundControls::stop()
{
    // Does nothing when nothing plays, so play() and windowClosing() can call it freely.
    if (!m_playback.isPlaying())
        return;
    // Whether this was a Ring is read before stopping, so its striking can still be shown
    // afterwards.
    const bool ring = m_playback.mode() == PlaybackMode::Ring;
    m_playback.stop();
    if (ring)
        ended();
    // Unchecking Pause emits toggled, which unpauses the playback.
    m_pause->setChecked(false);
    m_words->clear();
    showState();
}

void SoundControls::tick()
{
    const bool wasPlaying = m_playback.isPlaying();
    // The cursor follows the heard cell only in Listen; in Ring the user's own strikes move it
    // through take().
    if (wasPlaying && m_playback.mode() == PlaybackMode::Listen)
        if (const std::optional<Cell> cell = m_playback.heardCell())
            emit cursorTo(*cell);
    if (wasPlaying) {
        const QString words = m_playback.callWords();
        // Until the first call words arrive, empty words leave the speech notice in their place.
        if (!words.isEmpty())
            m_speechNotice.clear();
        m_words->setText(words.isEmpty() ? m_speechNotice : words);
    }
    // poll() is taken on every tick, even after the line has stopped, while the bells still sound.
    take(m_playback.poll());
    // The timer runs on while the last bells die away, then rests.
    if (!m_playback.isPlaying() && !m_playback.isSounding())
        m_timer.stop();
}

void SoundControls::take(const PlaybackStep& step)
{
    // Lost output ends the line like a normal end, a Ring still showing its striking, and then the
    // playback's error is shown.
    if (step.outputLost) {
        const bool ring = m_playback.mode() == PlaybackMode::Ring;
        m_words->clear();
        m_pause->setChecked(false);
        if (ring)
            ended();
        showState();
        showMessage(m_playback.error());
        return;
    }
    for (const PlaybackMove& move : step.moves) {
        // Ignored moves neither move the cursor nor are reported; every other move sends the
        // cursor to its repaint cell and emits its effects.
        if (move.effects.result.outcome == MoveOutcome::Ignored)
            continue;
        emit cursorTo(move.effects.result.repaint);
        emit moved(move.effects);
    }
    if (!step.ended)
        return;
    m_words->clear();
    if (m_playback.mode() == PlaybackMode::Ring)
        ended();
    m_pause->setChecked(false);
    showState();
}

void SoundControls::windowClosing()
{
    // Setting m_closing stops ended() from opening a chart over a window that is going; ringOver
    // is still emitted.
    m_closing = true;
    stop();
}

void SoundControls::ended()
{
    emit ringOver();
    if (m_closing)
        return;
    // The chart is made once, parented to the window, and reused for every later Ring.
    if (m_chart == nullptr) {
        m_chart = new StrikingChart(window());
        m_chart->setWindowFlag(Qt::Tool);
    }
    m_chart->setRecord(m_playback.striking());
    m_chart->showOver(this);
}

void SoundControls::noSound()
{
    // Told once; from then on Listen and Ring say why they are off.
    const QString reason = m_playback.error();
    // The first letter is upper-cased and one trailing full stop dropped before the format adds
    // its own: "device not found." becomes "Device not found." above the second line.
    QString sentence = reason;
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    showMessage(QStringLiteral("%1.\nListen and Ring are off; the rest of the game goes on.")
                    .arg(sentence.endsWith(QLatin1Char('.')) ? sentence.chopped(1) : sentence));
    showState();
}

void SoundControls::showState()
{
    const bool playing = m_playback.isPlaying();
    // The application filter is removed, and playingChanged(false) emitted, only once after
    // playing stops.
    if (!playing && m_watchingWindow) {
        qApp->removeEventFilter(this);
        m_watchingWindow = false;
        emit playingChanged(false);
    }
    // Output counts as missing only after an attempt to open it, so Listen and Ring stay on until
    // one fails.
    const bool noOutput = m_playback.outputTried() && !m_playback.hasOutput();
    for (QAction* action : {m_listenAction, m_ringAction}) {
        action->setEnabled(!noOutput);
        // While they are off, the tooltip gives the reason; otherwise it repeats the status tip.
        action->setToolTip(noOutput ? m_playback.error() : action->statusTip());
    }
    m_listen->setEnabled(!noOutput);
    m_ring->setEnabled(!noOutput);
    m_listen->setToolTip(m_listenAction->toolTip());
    m_ring->setToolTip(m_ringAction->toolTip());
    const bool listening = playing && m_playback.mode() == PlaybackMode::Listen;
    // Pause works only while listening.
    m_pause->setEnabled(listening);
    m_stop->setEnabled(playing);
    // Ring keeps its rhythm for the attempt.
    m_speed->setEnabled(!playing || listening);
}

QString SoundControls::strikeKeys() const
{
    // The group is exclusive and a pair is checked in the constructor, so checkedAction() is never
    // null here.
    return m_strikeKeys->checkedAction()->data().toString();
}

void SoundControls::setStrikeKeys(const QString& keys)
{
    // Compared in upper case; a string matching no pair leaves the current keys checked.
    for (QAction* action : m_strikeKeys->actions())
        if (action->data().toString() == keys.toUpper())
            action->setChecked(true);
}

void SoundControls::showInterval()
{
    // The bells heard: a covering tenor counts.
    const int stage =
        m_session.rows().stage > 0 ? bellsHeard(m_session.rows().stage, m_playback.cover()) : 6;
    // The interval is rounded to whole milliseconds.
    m_interval->setText(QStringLiteral("%1 ms").arg(std::lround(
        LinePlayback::blowMilliseconds(stage, pealMinutes(), m_playback.handstrokeGap()))));
    m_interval->setToolTip(QStringLiteral("The interval between blows on %1 bells").arg(stage));
}

bool SoundControls::eventFilter(QObject* watched, QEvent* event)
{
    // When nothing plays, every event passes through untouched.
    if (!m_playback.isPlaying())
        return QWidget::eventFilter(watched, event);
    // Escape, from whatever has the focus in the window (this watches the application's
    // events while a line plays).
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window()) {
        stop();
        return true;
    }
    const auto* area = qobject_cast<QAbstractScrollArea*>(m_keys);
    // Other objects seen through the application filter pass on untouched.
    if (watched != m_keys && (area == nullptr || watched != area->viewport()))
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeats are swallowed, so holding a key down strikes only once.
        if (key->isAutoRepeat())
            return true;
        if (m_playback.mode() == PlaybackMode::Ring) {
            const QString keys = strikeKeys();
            const int pressed = key->key();
            std::optional<StrikeHand> hand;
            // Space strikes with either hand; the letters are matched against the upper-case codes
            // that Qt gives letter keys.
            if (pressed == Qt::Key_Space)
                hand = StrikeHand::Either;
            else if (pressed == keys[0].unicode())
                hand = StrikeHand::Left;
            else if (pressed == keys[1].unicode())
                hand = StrikeHand::Right;
            if (hand) {
                // The key event's timestamp goes with the strike.
                take(m_playback.strike(*hand, key->timestamp()));
                return true;
            }
        }
        // While the line rings, the grid's own keys wait; commands still work.
        return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Mouse and wheel events on the grid are swallowed, so a click cannot move the cursor
        // while a line plays.
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace tellaby
