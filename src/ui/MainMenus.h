#pragma once

#include <QObject>

#include <array>

class QAction;
class QMenu;
class QMenuBar;

namespace tellaby {

class StartAtMenu;

// The main window's commands, each an action of its menus.
enum class Command {
    StartAgain,
    FindMethod,
    ImportLibrary,
    Print,
    ExportDiagram,
    SoundOff, // checkable, like the four below
    ShowFormula,
    HideBellExit,
    Exit,
    NewMethod,
    EditMethod,
    DeleteMethod,
    Touch,
    OneLeadOnly,
    BandFollows, // Method > Band: checkable, one of the two
    BandKeepsTime,
    Cover,           // checkable
    PerfectStriking, // checkable, one of the three
    GoodStriking,
    LearnersStriking,
    WorkPanel,
    ZoomIn,
    ZoomOut,
    ActualSize,
    Progress,
    Handbells, // checkable: a pair of bells traced and rung
    About,
};

// The menus of the main window (File, Method, View, Help) and their actions, with their
// captions, shortcuts and status tips. Each action is named for tests ("touchAction").
class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(QMenuBar* bar, QObject* parent);

    QAction* action(Command command) const { return m_actions[static_cast<std::size_t>(command)]; }
    bool isChecked(Command command) const;
    StartAtMenu* startAtMenu() const { return m_startAt; }

    // Method > Band (the sound's menu of how the band starts and ends): how the band rings
    // with the ringer, its pace, cover and striking, after what Band already holds.
    void addBandActions(QMenu* band);

private:
    std::array<QAction*, static_cast<std::size_t>(Command::About) + 1> m_actions{};
    StartAtMenu* m_startAt = nullptr;
};

} // namespace tellaby
