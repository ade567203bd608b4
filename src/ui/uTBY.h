#pragma once

#include "engine/Trace.h"
#include "library/TMethod.h"
#include "ui/DrawGrid.h"
#include "ui/GlyphImages.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;

namespace tellaby {

class TCDKRegistry;
class TDropDownList;
class TfmTBYAbout;
class TfmTBYcongrats;

// The main window: the method, bell and display choices, the tracing grid, the
// notation panel and the menu. It owns the method table and the trace of the line, and
// turns the grid's events into calls on the trace and paints from it; the rules of the
// game live in the trace. Nothing is allocated per move or per paint.
class TfmTBY : public QMainWindow {
    Q_OBJECT
public:
    // MethodsFolder is the folder of Methods.tby: the executable's folder in the game.
    explicit TfmTBY(const std::filesystem::path& MethodsFolder, QWidget* Parent = nullptr);
    ~TfmTBY() override;

    // The secondary windows, null until first needed: then made by OnCreateAbout and
    // OnCreateCongrats, which whoever owns the windows sets, and kept.
    TfmTBYAbout* fmTBYAbout = nullptr;
    TfmTBYcongrats* fmTBYcongrats = nullptr;
    std::function<TfmTBYAbout*()> OnCreateAbout;
    std::function<TfmTBYcongrats*()> OnCreateCongrats;

    // True once the program has been asked to end (a fatal error, or a failed load):
    // no line is built from then on.
    bool Terminated() const { return FTerminated; }

    // Components.
    QFrame* paOptions = nullptr;
    TDropDownList* cbMethod = nullptr;
    QLabel* lblBell = nullptr;
    TDropDownList* cbBell = nullptr;
    TDropDownList* cbShow = nullptr;
    TDrawGrid* dgLine = nullptr;
    QWidget* paFormula = nullptr;
    QLineEdit* edFormula = nullptr;
    QMenu* miFile = nullptr;
    QAction* miReStart = nullptr;
    QAction* miSoundOff = nullptr;
    QAction* miShowFormula = nullptr;
    QAction* miHideExit = nullptr;
    QAction* miExit = nullptr;
    QMenu* miHelp = nullptr;
    QAction* miAbout = nullptr;
    TGlyphImages ilFuchsia;
    TGlyphImages ilBlack;
    TCDKRegistry* regSet = nullptr;

    // Event handlers.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void cbMethodChange();
    void cbBellChange();
    void cbBellCloseUp();
    void cbShowChange();
    void edFormulaChange();
    void miSoundOffClick();
    void miShowFormulaClick();
    void miHideExitClick();
    void miExitClick();
    void miAboutClick();
    void dgLineDrawCell(TDrawGrid* Sender, int ACol, int ARow, const QRect& Rect,
                        TGridDrawState State, QPainter& Canvas);
    void dgLineSelectCell(TDrawGrid* Sender, int ACol, int ARow, bool& CanSelect);
    void dgLineKeyDown(TDrawGrid* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dgLineKeyPress(TDrawGrid* Sender, QChar& Key, Qt::KeyboardModifiers Shift);
    void dgLineKeyUp(TDrawGrid* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dgLineMouseUp(TDrawGrid* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                       int X, int Y);
    void AppException(QObject* Sender, const std::exception& E);

    // Operations.
    void LoadMethods();
    void NewLine();
    void ResetLine(const TRowTable& Rows, const TPieceTable& Pieces, int Changes);
    void ShowTreble();
    void CentreRow();

    // The line being traced, readable for whoever looks at the window.
    const TMethodTable& Methods() const { return FMethods; }
    int MethodIndex() const { return FMethodIndex; }
    const Trace& trace() const { return FTrace; }
    bool NoCheck() const { return FNoCheck; }

    // The window position read from the settings, and whether one was stored.
    QPoint RestoredPosition() const { return {FRestoredLeft, FRestoredTop}; }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void BuildLayout();
    void BuildMenu();
    void WireEvents();
    // A cursor move made by the program: only its target cell is checked.
    void ProgramMove(Cell Target);
    // Builds the course and pieces of method Index and starts tracing it; false (nothing
    // changed) when the course cannot be built, with Error set to the reason.
    bool BuildLine(int Index, QString& Error);
    // Reports a fatal error in the program's own words and ends the program.
    void Fatal(const QString& Message);
    // Ends the program after the current event, as closing the window does.
    void RequestEnd();
    void FitWidth(int Width);
    void RestoreSettings();
    void SaveSettings();
    // At the stored position when it lies on a connected screen, else centred.
    void PlaceWindow();

    std::filesystem::path FMethodsFolder;
    TMethodTable FMethods;
    int FMethodIndex = 0;
    Trace FTrace;
    bool FNoCheck = false;
    bool FTerminated = false;
    int FRestoredTop = 0;
    int FRestoredLeft = 0;
    bool FHasStoredPosition = false;
    bool FPlaced = false;
    int FRestoredMethod = 0;
    // The stored values read so far, by name: only these are written back, so a value that
    // could not be read, and those after it, keep what the store holds.
    QStringList FReadSettings;
    int FBuiltMethod = -1; // the method of the last line that was built
};

} // namespace tellaby
