#pragma once

#include "session/LinePlayback.h"

#include <QTimer>
#include <QWidget>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;

namespace tellaby {

class LineSession;
class PealTimeBox;
class StrikingChart;
struct Cell;
struct MoveEffects;

// Going through the line by ear, below the grid: Listen and Ring (also offered as actions
// for the Method menu), Pause and Stop while a line rings, the speed as a peal time with
// the interval between blows, the tenor's pitch, and the conductor's words as they are
// heard; the ring's size and the room are chosen in a menu of their own (bellsMenu). In
// Ring the keys on the grid strike the ringer's bell (Space or either strike key, F and J
// unless chosen otherwise; on handbells the left key rings the pair's lower bell and the
// right key the higher; Escape stops) and the other keys wait; at the end, or on Stop, the striking
// chart is shown.
//
// The sound output is opened on the first Listen or Ring; without one the ringer is told
// once, and Listen and Ring are disabled with the reason as their tooltip.
class SoundControls : public QWidget {
    Q_OBJECT
public:
    SoundControls(LineSession& session, QWidget* keys, QWidget* parent = nullptr);
    ~SoundControls() override;

    QAction* listenAction() const { return m_listenAction; }
    QAction* ringAction() const { return m_ringAction; }
    // The Bells menu, for the Method menu: the ring's size (Light, Medium, Heavy Ring) and
    // the Room, heard from the next line rung.
    QMenu* bellsMenu() const { return m_bellsMenu; }
    // The Band menu, for the Method menu: the whole pulls of rounds before and after the
    // line, and whether the band stands or stops at rounds, from the next line rung.
    QMenu* bandMenu() const { return m_bandMenu; }

    // The stored speed (a peal time in minutes) and the tenor's nominal in hertz; values
    // outside their ranges are brought inside.
    void setPealMinutes(int minutes);
    int pealMinutes() const;
    void setTenorHz(int hz);
    int tenorHz() const;
    // The ring's size and the room around the bells.
    void setRingSize(RingSize ring);
    RingSize ringSize() const;
    void setRoom(bool on);
    bool room() const;
    // Odd stages rung with a covering tenor, from the next line rung; the interval shown
    // counts it.
    void setCover(bool on);
    // The pulls of rounds (brought within MinRoundsPulls..MaxRoundsPulls) and the end.
    void setRoundsPulls(int pulls);
    int roundsPulls() const;
    void setRingingEnd(RingingEnd end);
    RingingEnd ringingEnd() const;
    // Handbells: their voice, and no handstroke gap unless Handstroke Gap on Handbells (in
    // the Bells menu) is checked; from the next line rung.
    void setHandbells(bool on);
    void setHandbellGap(bool on);
    bool handbellGap() const;
    // The strike keys, the left hand's then the right's: "FJ" (the default), "DK", "SL" or
    // "ZM"; another choice keeps the one made.
    QString strikeKeys() const;
    void setStrikeKeys(const QString& keys);

    bool isPlaying() const { return m_playback.isPlaying(); }
    // Stops the line ringing, as Stop does.
    void stop();
    // The window is going: the line stops and a Ring's attempt is kept (ringOver), and no
    // chart is shown.
    void windowClosing();
    // The line was built anew: the interval shown follows its number of bells.
    void lineChanged() { showInterval(); }
    // The striking chart of the last Ring, once shown.
    StrikingChart* chart() const { return m_chart; }
    // For tests: the clock the line is timed on.
    LinePlayback& playback() { return m_playback; }

    static constexpr int LowestTenorHz = 100;
    static constexpr int HighestTenorHz = 1600;

signals:
    // Before Ring starts: the line is started afresh, a new attempt.
    void ringStarting();
    // Before Listen starts.
    void listenStarting();
    // A line has started or stopped being followed by ear.
    void playingChanged(bool playing);
    // A blow judged in Ring and the move it made on the line.
    void moved(const tellaby::MoveEffects& effects);
    // Where the cursor goes: the working bell as heard, or the ringer's blow.
    void cursorTo(tellaby::Cell cell);
    // A Ring attempt is over (rung to its end, or stopped): it can be recorded.
    void ringOver();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void play(PlaybackMode mode);
    void tick();
    void take(const PlaybackStep& step);
    void ended();
    void noSound();
    void showState();
    void showInterval();
    void makeBandMenu();
    void applyRounds();

    LineSession& m_session;
    LinePlayback m_playback;
    QWidget* m_keys;
    QAction* m_listenAction;
    QAction* m_ringAction;
    QToolButton* m_listen;
    QToolButton* m_ring;
    QToolButton* m_pause;
    QToolButton* m_stop;
    PealTimeBox* m_speed;
    QLabel* m_interval;
    QSpinBox* m_tenor;
    QMenu* m_bellsMenu;
    QActionGroup* m_ringSizes;
    QAction* m_room;
    QMenu* m_bandMenu = nullptr;
    QActionGroup* m_pulls = nullptr;   // 2 to 10 pulls, in order
    QActionGroup* m_endings = nullptr; // Stand, Stop at Rounds
    QString m_speechNotice;            // why the calls are tones, until the first is shown
    QActionGroup* m_strikeKeys;
    QAction* m_handbellGap;
    QLabel* m_words;
    QTimer m_timer;
    StrikingChart* m_chart = nullptr;
    bool m_closing = false;
    bool m_watchingWindow = false; // the application's events, for Escape, while playing
};

} // namespace tellaby
