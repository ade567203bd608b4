#pragma once

#include "session/LineSession.h"
#include "session/LineSources.h"
#include "session/PracticeRecorder.h"
#include "settings/GameSettings.h"
#include "ui/WindowGeometry.h"

#include <QMainWindow>

#include <exception>
#include <filesystem>
#include <memory>

namespace tellaby {

class DiagramCommands;
class FindCommand;
class FormulaPanel;
class LineChooser;
class LineGrid;
class MainMenus;
class MethodDatabase;
class OptionsPanel;
class OwnMethodCommands;
class PracticeHistory;
class ProgressDialog;
class SoundControls;
class StatusPanel;
class TouchCommand;
class WorkPanel;
struct ImportReport;
struct PractiseNext;

// The main window: the method, bell and display choices, the grid of the line being
// traced, the status below it, the notation, the Work panel and the menus. It turns the
// ringer's choices into calls on the line session and shows what the session holds; the
// rules of the game are the engine's and the life of a line is the session's.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // MethodsFolder is the folder of Methods.tby: the executable's folder in the game.
    explicit MainWindow(const std::filesystem::path& methodsFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Traces a method of the methods file, the library or the ringer's own, as choosing it
    // does; false, with a message shown, when it cannot be traced.
    bool chooseMethod(const MethodRef& method);
    // Rings a touch of the method being traced, with these calls (null: the ringer's own,
    // else the default); false, with Error, when it cannot be rung.
    bool ringTouch(const QString& calling, const MethodCallTexts& calls, QString* error);
    // Starts the line again from this place bell (0: from its start).
    void startAt(int placeBell);
    // Starts what Progress suggests: the method, the bell, one lead from the place bell.
    void practise(const PractiseNext& next);
    // Replaces the library with File's methods, with a progress dialog and Cancel, then
    // tells the outcome in one message.
    ImportReport importLibraryFile(const QString& file);
    // Shows an error that nothing handled and ends the program.
    void reportError(const std::exception& e);

    // The line being traced.
    const LineSession& session() const { return m_session; }
    // True once the program has been asked to end (a fatal error, or a failed load): no line
    // is built from then on.
    bool terminated() const { return m_terminated; }
    // The window position read from the settings.
    QPoint restoredPosition() const;

signals:
    void aboutRequested();
    // The line reached its end; Words say how it went.
    void lineEnded(const QString& words);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildWindow();
    void wire();
    // Opens the database once, when first needed.
    void ensureDatabase();
    void openDatabase();
    void loadMethods();
    void restoreSettings();
    void saveSettings();
    void placeWindow();
    void requestEnd();

    // Building and starting lines.
    // Builds the line of the list's choice; lineBuilt follows when it is built.
    void buildChosenLine();
    // A line was built: the window takes its stage and starts it.
    void lineBuilt();
    // Starts the line built, for the chosen bell from the start chosen: a new attempt.
    void startBuiltLine();
    // The same, the caption's word on the last line dropped: a touch rung, or started again.
    void startLineAgain();
    // Start Again, and a new bell or start: a touch starts again as it is, a plain course is
    // built again.
    void startAgain();
    // Every change of the line being traced goes through here: the sound stops first, the
    // line left behind is recorded, the session starts the line built or holds none, and the
    // sound hears of the new line.
    enum class LineChange { Start, Clear };
    void changeLine(LineChange change);

    // Following the ringer.
    void moved(const MoveEffects& effects);
    void record(const std::optional<Attempt>& attempt, bool finishedNow);
    void showMistakes(int mistakes);
    // Listen is heard at Row (-1: stopped): the progress and the margin follow it.
    void heard(int row);
    // The window's size from what its parts measure now (WindowGeometry).
    void fitWindow();
    // The grid at Percent of its actual size, the window as wide as it then needs.
    void setZoom(int percent);

    // Commands.
    void showChosen();
    void deleteOwnMethod();
    void ownMethodSaved(const MethodRef& ref);
    void workPanelClicked();
    void progressClicked();

    std::filesystem::path m_methodsFolder;
    LineSources m_sources;
    LineSession m_session;
    PracticeRecorder m_recorder;
    std::unique_ptr<MethodDatabase> m_database;
    std::unique_ptr<PracticeHistory> m_history;

    OptionsPanel* m_options = nullptr;
    LineChooser* m_chooser = nullptr;
    LineGrid* m_grid = nullptr;
    WorkPanel* m_workPanel = nullptr;
    WorkPanel* m_secondWorkPanel = nullptr; // a handbell pair's second bell
    FormulaPanel* m_formula = nullptr;
    StatusPanel* m_status = nullptr;
    MainMenus* m_menus = nullptr;
    FindCommand* m_find = nullptr;
    OwnMethodCommands* m_ownMethods = nullptr;
    TouchCommand* m_touch = nullptr;
    DiagramCommands* m_diagrams = nullptr;
    ProgressDialog* m_progress = nullptr;
    SoundControls* m_sound = nullptr;

    bool m_terminated = false;
    bool m_databaseTried = false;
    // What the settings held at the start: only the values read are written back.
    StoredGameSettings m_stored;
    // The stage's bell to restore once the first line is built, -1 for none: the bell list
    // holds only the stage's bells, and the stage is not known when the settings are read.
    int m_pendingBell = -1;
    std::pair<int, int> m_pendingPair; // the same for the handbell pair; none when {0, 0}
    bool m_placed = false;
    WindowGeometry m_geometry;
    QString m_pendingNotice;    // told below the next line: a line left behind was not kept
    QString m_mistakeTitles[2]; // the caption's "Mistakes : n", written in turn
    int m_lastMistakeTitle = 0;
};

} // namespace tellaby
