#pragma once

#include "diagram/DiagramLine.h"
#include "engine/Calls.h"
#include "engine/Leads.h"
#include "engine/Touch.h"
#include "engine/Trace.h"
#include "engine/WorkInWords.h"
#include "library/Method.h"
#include "store/LibraryImport.h"
#include "store/PracticeHistory.h"
#include "store/StoredMethod.h"
#include "ui/DrawGrid.h"
#include "ui/GlyphImages.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QWidget;

namespace tellaby {

class SettingsStore;
class DropDownList;
class AboutDialog;
class EndOfLineWindow;
class FindMethodDialog;
class MethodDatabase;
class MethodEditorDialog;
class MethodFinder;
class TouchDialog;
class WorkPanel;
class ProgressDialog;
class DiagramDialog;

// The main window: the method, bell and display choices, the tracing grid, the
// notation panel and the menu. It owns the method table and the trace of the line, and
// turns the grid's events into calls on the trace and paints from it; the rules of the
// game live in the trace. Nothing is allocated per move or per paint.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // MethodsFolder is the folder of Methods.tby: the executable's folder in the game.
    explicit MainWindow(const std::filesystem::path& methodsFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The secondary windows, null until first needed: then made by OnCreateAbout and
    // OnCreateCongrats, which whoever owns the windows sets, and kept.
    AboutDialog* aboutDialog = nullptr;
    EndOfLineWindow* endOfLineWindow = nullptr;
    std::function<AboutDialog*()> onCreateAbout;
    std::function<EndOfLineWindow*()> onCreateCongrats;

    // True once the program has been asked to end (a fatal error, or a failed load):
    // no line is built from then on.
    bool terminated() const { return m_terminated; }

    // Components.
    QFrame* optionsPanel = nullptr;
    DropDownList* methodList = nullptr;
    QLabel* bellLabel = nullptr;
    DropDownList* bellList = nullptr;
    DropDownList* showList = nullptr;
    DrawGrid* grid = nullptr;
    QWidget* formulaPanel = nullptr;
    QLineEdit* formulaEdit = nullptr;
    // Below the grid: the lead and place bell being traced, and after a mistake the work
    // that was due.
    QFrame* statusPanel = nullptr;
    QLabel* leadLabel = nullptr;
    QLabel* hintLabel = nullptr;
    // Beside the grid when View > Work is checked: the working bell's work in words.
    WorkPanel* workPanel = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* startAgainAction = nullptr;
    QAction* findMethodAction = nullptr;
    QAction* importLibraryAction = nullptr;
    QAction* printAction = nullptr;
    QAction* exportDiagramAction = nullptr;
    QAction* soundOffAction = nullptr;
    QAction* showFormulaAction = nullptr;
    QAction* hideBellExitAction = nullptr;
    QAction* exitAction = nullptr;
    QMenu* methodMenu = nullptr;
    QAction* newMethodAction = nullptr;
    QAction* editMethodAction = nullptr;
    QAction* deleteMethodAction = nullptr;
    QAction* touchAction = nullptr;
    QMenu* startAtMenu = nullptr;
    QAction* oneLeadAction = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* workPanelAction = nullptr;
    QAction* progressAction = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* aboutAction = nullptr;
    GlyphImages trebleGlyphs;
    GlyphImages bellGlyphs;
    SettingsStore* settingsStore = nullptr;

    // Event handlers.
    void initialise();
    void onShown();
    void onDestroyed();
    void methodChosen();
    void bellChosen();
    void listClosed();
    void showChosen();
    void formulaChanged();
    void soundOffClicked();
    void showFormulaClicked();
    void hideBellExitClicked();
    void exitClicked();
    void aboutClicked();
    void findMethodClicked();
    void importLibraryClicked();
    void newMethodClicked();
    void editMethodClicked();
    void deleteMethodClicked();
    void touchClicked();
    void drawCell(DrawGrid* sender, int col, int row, const QRect& rect, GridDrawState state,
                  QPainter& painter);
    void selectCell(DrawGrid* sender, int col, int row, bool& canSelect);
    void gridKeyDown(DrawGrid* sender, int& key, Qt::KeyboardModifiers modifiers);
    void gridKeyPress(DrawGrid* sender, QChar& key, Qt::KeyboardModifiers modifiers);
    void gridKeyUp(DrawGrid* sender, int& key, Qt::KeyboardModifiers modifiers);
    void gridMouseUp(DrawGrid* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                     int x, int y);
    void reportError(QObject* sender, const std::exception& e);

    // Operations.
    void loadMethods();
    void newLine();
    // Starts the built line again from rounds, for the chosen bell.
    void resetLine();
    void showTreble();
    void centreRow();

    // The library and the ringer's own methods (MainWindowLibrary.cpp).
    // Replaces the library with File's methods, with a progress dialog and Cancel, then
    // tells the outcome in one message.
    ImportReport importLibraryFile(const QString& file);
    // Traces a library or own method, and puts it first in the recent list below the
    // methods file's methods. False, with a message shown, when it cannot be traced.
    bool chooseStoredMethod(const MethodRef& ref);
    // Null when the database could not be opened (the game then has the methods file only).
    MethodDatabase* database() const { return m_database.get(); }
    // The Find and method dialogs, null until first opened.
    FindMethodDialog* findDialog() const { return m_findDialog; }
    MethodEditorDialog* methodEditor() const { return m_methodEditor; }
    // The method of the line: the methods file's (source File) or a stored one.
    MethodRef lineMethod() const;

    // Touches (MainWindowTouch.cpp). Rings a touch of the method being traced, with these
    // calls (empty: the method's default); false, with Error, when it cannot be rung.
    bool ringTouch(const QString& calling, const QString& bob, const QString& single,
                   QString& error);
    // The touch being traced ("W H H"), empty for a plain course.
    QString touchCalling() const { return m_touchActive ? m_touchCalling : QString(); }
    const Touch& touch() const { return m_touch; }
    TouchDialog* touchDialog() const { return m_touchDialog; }
    // The recent methods as listed below the methods file's, newest first.
    const std::vector<MethodRef>& recentMethods() const { return m_recent; }

    // The learning aids (MainWindowAids.cpp).
    // The place bell the line starts from (0: from its start), and whether only that lead
    // is traced; each starts the line again.
    void setStartPlaceBell(int placeBell);
    void setOneLeadOnly(bool on);
    // The ringer's practice history, null without a database; the Progress window, null
    // until first opened.
    PracticeHistory* history() const { return m_history.get(); }
    ProgressDialog* progressDialog() const { return m_progressDialog; }
    // Starts what Progress suggests: the method, the bell, one lead from the place bell.
    void practise(const PractiseNext& next);
    // The message of the last recording that failed, empty when it was kept.
    QString historyError() const { return m_historyError; }

    // Diagrams (MainWindowDiagram.cpp). The line being traced as a diagram, and printed on
    // Printer page by page (its page range kept). The options dialog last opened by Print
    // or Export Diagram, null before.
    DiagramLine diagramLine() const;
    void printDiagram(QPrinter& printer, const DiagramOptions& options) const;
    DiagramDialog* diagramDialog() const;

    // The line being traced, readable for whoever looks at the window.
    const MethodTable& methods() const { return m_methods; }
    int methodIndex() const { return m_methodIndex; }
    const Trace& trace() const { return m_trace; }
    bool noCheck() const { return m_noCheck; }

    // The window position read from the settings, and whether one was stored.
    QPoint restoredPosition() const { return {m_restoredLeft, m_restoredTop}; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void buildMenu();
    void wireEvents();
    // A cursor move made by the program: only its target cell is checked.
    void programMove(Cell target);
    // Builds the course and pieces of method Index and starts tracing it; false (nothing
    // changed) when the course cannot be built, with Error set to the reason.
    bool buildLine(int index, QString& error);
    // Reports a fatal error in the program's own words and ends the program.
    void fatal(const QString& message);
    // Ends the program after the current event, as closing the window does.
    void requestEnd();
    void fitWidth(int width);
    // Shows the line just built (m_rows, m_pieces, the lead ends) and starts tracing it.
    void showLine(const QString& notation);
    void restoreSettings();
    void saveSettings();
    // At the stored position when it lies on a connected screen, else centred.
    void placeWindow();

    // The library side (MainWindowLibrary.cpp).
    void openDatabase();
    // Lists the recent methods below the methods file's, keeping the current choice.
    void listRecentMethods();
    bool buildStoredLine(const StoredMethod& method, QString& error);
    // The list index of the method being traced, -1 for none.
    int lineListIndex() const;
    void refreshFinder();
    std::vector<QString> recentTitles() const;
    void findChosen(int tag);
    void openMethodEditor(bool editing);
    // The new settings value that names a stored method, and its reading back.
    QString chosenMethodSetting() const;
    void restoreChosenMethod(const QString& value);

    // The learning aids (MainWindowAids.cpp).
    void buildAids();
    // The work, place bells, span and Start At list of the line just started.
    void startAids();
    // After each checked move: the lead shown below the grid, the margin, the Work panel.
    void followMove(const MoveResult& result);
    void showLeadStatus(int row);
    void fillStartAtMenu();
    void workPanelClicked();
    void drawHeader(int col, const QRect& rect, QPainter& painter) const;
    void drawMargin(int row, const QRect& rect, QPainter& painter) const;
    // The grid's width with its margin and scroll bar, and the window's with the Work panel.
    void fitToLine();
    void restoreAidSettings();
    void saveAidSettings();
    // Records the line being traced, finished or abandoned, once, when anything was traced.
    void recordLine(bool finished);
    int placeBellAtRow(int row) const;
    void progressClicked();

    // Diagrams (MainWindowDiagram.cpp).
    void buildDiagramMenu();
    void printClicked();
    void exportDiagramClicked();
    QString diagramDescription() const;

    // The touch side (MainWindowTouch.cpp).
    bool lineLead(std::vector<PlaceSet>& lead, int& stage, QString& error) const;
    bool lineCalls(const std::vector<PlaceSet>& lead, int stage, const QString& bob,
                   const QString& single, MethodCalls& calls, QString& error) const;
    void clearTouch();
    void drawTouchMarks(int col, int row, const QRect& rect, QPainter& painter) const;

    std::filesystem::path m_methodsFolder;
    MethodTable m_methods;
    int m_methodIndex = 0;
    Trace m_trace;
    // The line last built, kept for starting again; reused by the next line.
    RowBlock m_rows;
    std::vector<std::uint8_t> m_pieces;
    std::int32_t m_leadEndOffset = 0;
    std::int32_t m_leadLength = 0;
    bool m_noCheck = false;
    bool m_terminated = false;
    int m_restoredTop = 0;
    int m_restoredLeft = 0;
    bool m_hasStoredPosition = false;
    bool m_placed = false;
    int m_restoredMethod = 0;
    // The stored values read so far, by name: only these are written back, so a value that
    // could not be read, and those after it, keep what the store holds.
    QStringList m_readSettings;
    int m_builtMethod = -1; // the method of the last line that was built
    int m_fileMethodCount = 0;
    // The stage's bell to restore once the first line is built, -1 for none: the bell list
    // holds only the stage's bells, and the stage is not known when the settings are read.
    int m_pendingBell = -1;
    QString m_restoredChosen; // the Chosen Method value read at start

    std::unique_ptr<MethodDatabase> m_database;
    std::shared_ptr<MethodFinder> m_finder; // shared with the Find dialog
    bool m_finderStale = true;
    std::vector<MethodRef> m_recent;
    // The stored method being traced; empty for a methods-file line.
    std::optional<StoredMethod> m_storedLine;
    FindMethodDialog* m_findDialog = nullptr;
    MethodEditorDialog* m_methodEditor = nullptr;

    // The touch being traced, and what its rows show: 1 bob, 2 single, 0 nothing.
    Touch m_touch;
    Touch m_scratchTouch; // the Touch dialog's checks
    bool m_touchActive = false;
    QString m_touchCalling;
    std::vector<std::uint8_t> m_callAtRow;   // the call takes effect under this row
    std::vector<std::uint8_t> m_calledAtRow; // the conductor calls it on this row
    TouchDialog* m_touchDialog = nullptr;

    // The learning aids.
    std::vector<LeadWork> m_work;
    LineLeads m_leads;
    bool m_huntBell = false; // the working bell is a hunt bell: no place bells
    int m_startPlaceBell = 0;
    int m_furthestRow = 0;       // the furthest row the ringer has reached on the line
    int m_statusLead = -1;       // the lead the status line tells, -1 before the first
    int m_gridWidth = 0;         // the grid's part of the window's width
    int m_restoredHeight = 0;    // the stored height, 0 for the default
    int m_appliedHeight = 0;     // the height the window took from it at the start
    MethodRef m_startMethod;     // the method m_startPlaceBell was chosen for
    int m_defaultHeight = 0;     // the window's height before the ringer changes it
    QStringList m_storedAidKeys; // the aids' keys that held a value at the start

    // The practice history: what the line being traced is, from its start.
    std::unique_ptr<PracticeHistory> m_history;
    ProgressDialog* m_progressDialog = nullptr;
    Attempt m_attempt;
    bool m_attemptOpen = false;  // a line is under way and not yet recorded
    qint64 m_attemptStarted = 0; // ms since the epoch of its first checked move, 0 before
    QString m_historyError;
    QString m_pendingNotice; // told below the next line: a line left behind was not kept

    // Diagrams: the choices last made, kept while the game runs.
    DiagramOptions m_diagramOptions;
    int m_pngScale = 2;
    QPointer<DiagramDialog> m_diagramDialog;
};

} // namespace tellaby
