#pragma once

#include "engine/Course.h"
#include "engine/Pieces.h"
#include "library/TMethod.h"
#include "ui/DrawGrid.h"
#include "ui/GlyphImages.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <exception>
#include <filesystem>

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
// notation panel and the menu. It owns the method table and all the state of the line
// being traced, in fixed tables: nothing is allocated per line, per move or per paint.
class TfmTBY : public QMainWindow {
    Q_OBJECT
public:
    // MethodsFolder is the folder of Methods.tby: the executable's folder in the game.
    explicit TfmTBY(const std::filesystem::path& MethodsFolder, QWidget* Parent = nullptr);
    ~TfmTBY() override;

    // The secondary windows, created after this one.
    TfmTBYAbout* fmTBYAbout = nullptr;
    TfmTBYcongrats* fmTBYcongrats = nullptr;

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
    void dgLineKeyPress(TDrawGrid* Sender, QChar& Key);
    void dgLineKeyUp(TDrawGrid* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void dgLineMouseUp(TDrawGrid* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                       int X, int Y);
    void AppException(QObject* Sender, const std::exception& E);

    // Operations.
    void LoadMethods();
    void NewLine();
    void BuildCourse();
    void BuildPieces();
    void ResetLine();
    void ShowTreble();
    void CentreRow();

    // The line state, readable for whoever looks at the window.
    const TMethodTable& Methods() const { return FMethods; }
    int MethodIndex() const { return FMethodIndex; }
    int Bells() const { return FBells; }
    int Bell() const { return FBell; }
    int Changes() const { return FChanges; }
    int Mistakes() const { return FMistakes; }
    int LastCol() const { return FLastCol; }
    int LastRow() const { return FLastRow; }
    bool NoCheck() const { return FNoCheck; }
    bool HasLine() const { return FHasLine; }
    std::int32_t RowBell(int Row, int Place) const { return FRows[Row][Place]; }
    std::int32_t Piece(int Row, int Place) const { return FPiece[Row][Place]; }
    bool Shown(int Row, int Place) const { return FShown[Row][Place]; }
    bool Mistake(int Row, int Place) const { return FMistake[Row][Place]; }

    // The window position read from the settings, and whether one was stored.
    QPoint RestoredPosition() const { return {FRestoredLeft, FRestoredTop}; }

    // The end-of-line message for the present count and Hide Bell Exit.
    QString EndOfLineMessage() const;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void BuildLayout();
    void BuildMenu();
    void WireEvents();
    // A cursor move made by the program: only its target cell is checked.
    void ProgramMove(int ACol, int ARow);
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
    int FBells = 0;
    int FBell = 0;
    int FChanges = 0;
    TRowTable FRows{};
    TPieceTable FPiece{};
    TLineTable<bool> FShown{};
    TLineTable<bool> FMistake{};
    bool FNoCheck = false;
    int FLastCol = 0;
    int FLastRow = 0;
    int FMistakes = 0;
    bool FHasLine = false; // a line has been built and may be traced
    bool FTerminated = false;
    int FRestoredTop = 0;
    int FRestoredLeft = 0;
    bool FHasStoredPosition = false;
    bool FPlaced = false;
    int FRestoredMethod = 0;
    int FBuiltMethod = -1; // the method of the last line that was built
};

} // namespace tellaby
