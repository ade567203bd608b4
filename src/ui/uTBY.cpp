#include "uTBY.h"

#include "engine/Course.h"
#include "engine/Pieces.h"
#include "engine/Trace.h"
#include "library/MethodsFile.h"
#include "settings/RURRegis.h"
#include "settings/StoredSettings.h"
#include "ui/Dialogs.h"
#include "ui/DropDownList.h"
#include "ui/TellabyApplication.h"
#include "ui/WindowPlacement.h"
#include "ui/uTBYAbout.h"
#include "ui/uTBYcongrats.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVarLengthArray>
#include <functional>
#include <string_view>
#include <utility>

namespace tellaby {

namespace {

constexpr int ClientHeight = 572;
constexpr int DesignWidth = 193;
constexpr int OptionsHeight = 94;
constexpr int FormulaHeight = 41;
constexpr int PanelBorder = 10;

const QColor Fuchsia(255, 0, 255);
const QColor LeadEndColour(0, 0, 0);
const QColor MistakeColour(255, 0, 0);

// A panel whose children are placed by hand whenever it is resized, so that they can
// stretch with its width or keep to its right edge.
class TAnchoredPanel : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void(int Width)> OnResize;
    bool TopGroove = false;

protected:
    void resizeEvent(QResizeEvent* Event) override
    {
        QFrame::resizeEvent(Event);
        if (OnResize)
            OnResize(width());
    }
    void paintEvent(QPaintEvent* Event) override
    {
        QFrame::paintEvent(Event);
        if (!TopGroove)
            return;
        QPainter P(this);
        P.setPen(palette().color(QPalette::Mid));
        P.drawLine(0, 0, width() - 1, 0);
        P.setPen(palette().color(QPalette::Light));
        P.drawLine(0, 1, width() - 1, 1);
    }
};

// Text of the methods file or of the core's messages: the core hands over UTF-8.
QString FromFile(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), qsizetype(Text.size()));
}

// The platform's focus rectangle: a dotted outline along the rectangle's inner edge,
// drawn by inverting every other pixel.
void DrawFocusRect(QPainter& Canvas, const QRect& Rect)
{
    Canvas.save();
    Canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    Canvas.setPen(QPen(Qt::white, 0));
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    const int L = Rect.left(), T = Rect.top(), R = Rect.right(), B = Rect.bottom();
    // All the dots in one call: a call per dot cost more than drawing the rest of the cell.
    QVarLengthArray<QPoint, TDrawGrid::DefaultColWidth + TDrawGrid::DefaultRowHeight> Dots;
    for (int X = L; X <= R; X += 2) {
        Dots.append(QPoint(X, T));
        Dots.append(QPoint(X, B));
    }
    for (int Y = T + 2; Y < B; Y += 2) {
        Dots.append(QPoint(L, Y));
        Dots.append(QPoint(R, Y));
    }
    Canvas.drawPoints(Dots.constData(), int(Dots.size()));
    Canvas.restore();
}

} // namespace

TfmTBY::TfmTBY(const std::filesystem::path& MethodsFolder, QWidget* Parent)
    : QMainWindow(Parent), FMethodsFolder(MethodsFolder)
{
    setWindowTitle(QStringLiteral("Tellaby"));
    QFont F = font();
    F.setPixelSize(11);
    setFont(F);
    BuildLayout();
    BuildMenu();
    regSet = new TCDKRegistry(this);
    regSet->SetRegistryKey(StoredSettings::RegistryKey);
    regSet->SetPath(QString::fromLatin1(StoredSettings::Path));
    ilFuchsia = MakeGlyphImages(Fuchsia);
    ilBlack = MakeGlyphImages(QColor(0, 0, 0));
    WireEvents();

    // An error while the window is being created goes to the application-wide
    // handler, as an error in any event does.
    try {
        FormCreate();
    } catch (const std::exception& E) {
        AppException(this, E);
    }
}

TfmTBY::~TfmTBY()
{
    try {
        FormDestroy();
    } catch (const std::exception& E) {
        AppException(this, E);
    }
    if (auto* App = TTellabyApplication::Instance())
        App->OnException = nullptr;
    // The controls outlive this object's own destructor: they must not call back into it.
    cbMethod->OnCloseUp = nullptr;
    cbBell->OnCloseUp = nullptr;
    dgLine->OnDrawCell = nullptr;
    dgLine->OnSelectCell = nullptr;
    dgLine->OnKeyDown = nullptr;
    dgLine->OnKeyPress = nullptr;
    dgLine->OnKeyUp = nullptr;
    dgLine->OnMouseUp = nullptr;
}

void TfmTBY::BuildLayout()
{
    auto* Client = new QWidget(this);
    auto* Column = new QVBoxLayout(Client);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);

    auto* Options = new TAnchoredPanel(Client);
    Options->TopGroove = true;
    Options->setFixedHeight(OptionsHeight);
    paOptions = Options;
    cbMethod = new TDropDownList(Options);
    // The drop-down list shows every name whole, even where the window is narrow.
    cbMethod->FitListToItems = true;
    lblBell = new QLabel(QStringLiteral("You are ringing the"), Options);
    cbBell = new TDropDownList(Options);
    cbShow = new TDropDownList(Options);
    for (int B = 1; B <= 8; ++B)
        cbBell->addItem(QString::number(B));
    cbShow->addItems({QStringLiteral("Show bell and treble"), QStringLiteral("Show bell")});
    cbBell->setCurrentIndex(0);
    cbShow->setCurrentIndex(0);
    lblBell->move(14, 40);
    lblBell->adjustSize();
    for (QWidget* W : {static_cast<QWidget*>(cbMethod), static_cast<QWidget*>(cbBell),
                       static_cast<QWidget*>(cbShow)})
        W->setFixedHeight(21);
    Options->OnResize = [this](int Width) {
        cbMethod->setGeometry(PanelBorder, 12, Width - 2 * PanelBorder, 21);
        cbBell->setGeometry(Width - PanelBorder - 59, 37, 59, 21);
        cbShow->setGeometry(PanelBorder, 63, Width - 2 * PanelBorder, 21);
    };

    dgLine = new TDrawGrid(Client);
    dgLine->SetColCount(5);
    dgLine->SetRowCount(41);

    auto* Formula = new TAnchoredPanel(Client);
    Formula->setFixedHeight(FormulaHeight);
    paFormula = Formula;
    edFormula = new QLineEdit(Formula);
    edFormula->setReadOnly(true);
    edFormula->setFocusPolicy(Qt::ClickFocus);
    Formula->OnResize = [this](int Width) {
        edFormula->setGeometry(PanelBorder, PanelBorder, Width - 2 * PanelBorder, 21);
    };
    paFormula->hide();

    Column->addWidget(paOptions);
    Column->addWidget(dgLine, 1);
    Column->addWidget(paFormula);
    setCentralWidget(Client);

    // The grid comes first in the tab order, so it has the focus when the window opens.
    QWidget::setTabOrder(dgLine, cbMethod);
    QWidget::setTabOrder(cbMethod, cbBell);
    QWidget::setTabOrder(cbBell, cbShow);
    dgLine->setFocus();
}

void TfmTBY::BuildMenu()
{
    miFile = menuBar()->addMenu(QStringLiteral("&File"));
    miFile->setStatusTip(QStringLiteral("File Commands"));
    miReStart = miFile->addAction(QStringLiteral("Start &Again"));
    miReStart->setShortcut(QKeySequence(Qt::Key_F2));
    miReStart->setStatusTip(QStringLiteral("Reset Grid and start again with current  settings"));
    miFile->addSeparator();
    miSoundOff = miFile->addAction(QStringLiteral("&Sound Off"));
    miSoundOff->setCheckable(true);
    miSoundOff->setStatusTip(QStringLiteral("Turn the Sound Off/On"));
    miShowFormula = miFile->addAction(QStringLiteral("Show &Formula"));
    miShowFormula->setCheckable(true);
    miShowFormula->setStatusTip(QStringLiteral("Show/Hide the Notation formula"));
    miHideExit = miFile->addAction(QStringLiteral("&Hide Bell Exit"));
    miHideExit->setCheckable(true);
    miHideExit->setStatusTip(QStringLiteral("Hiding the Bell Exit makes things harder"));
    miFile->addSeparator();
    miExit = miFile->addAction(QStringLiteral("E&xit"));
    miExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    miExit->setStatusTip(QStringLiteral("Close the program"));
    miHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    miAbout = miHelp->addAction(QStringLiteral("&About..."));

    setFixedSize(DesignWidth, menuBar()->sizeHint().height() + ClientHeight);
}

void TfmTBY::WireEvents()
{
    // Only the user's own choice in a list raises its change handler; a choice of
    // the item the line was built with changes nothing.
    connect(cbMethod, &QComboBox::activated, this, [this](int Index) {
        if (!FTrace.hasLine() || Index != FMethodIndex)
            cbMethodChange();
    });
    connect(cbBell, &QComboBox::activated, this, [this](int Index) {
        if (!FTrace.hasLine() || Index != FTrace.workingBell() - 1)
            cbBellChange();
    });
    connect(cbShow, &QComboBox::activated, this, [this](int) { cbShowChange(); });
    cbMethod->OnCloseUp = [this] { cbBellCloseUp(); };
    cbBell->OnCloseUp = [this] { cbBellCloseUp(); };
    connect(edFormula, &QLineEdit::textChanged, this,
            [this](const QString&) { edFormulaChange(); });

    connect(miReStart, &QAction::triggered, this, [this] { cbBellChange(); });
    connect(miSoundOff, &QAction::triggered, this, [this] { miSoundOffClick(); });
    connect(miShowFormula, &QAction::triggered, this, [this] { miShowFormulaClick(); });
    connect(miHideExit, &QAction::triggered, this, [this] { miHideExitClick(); });
    // The trace follows the check mark however it changes.
    connect(miHideExit, &QAction::toggled, this, [this](bool On) { FTrace.setHideBellExit(On); });
    connect(miExit, &QAction::triggered, this, [this] { miExitClick(); });
    connect(miAbout, &QAction::triggered, this, [this] { miAboutClick(); });

    using namespace std::placeholders;
    dgLine->OnDrawCell = std::bind(&TfmTBY::dgLineDrawCell, this, _1, _2, _3, _4, _5, _6);
    dgLine->OnSelectCell = std::bind(&TfmTBY::dgLineSelectCell, this, _1, _2, _3, _4);
    dgLine->OnKeyDown = std::bind(&TfmTBY::dgLineKeyDown, this, _1, _2, _3);
    dgLine->OnKeyPress = std::bind(&TfmTBY::dgLineKeyPress, this, _1, _2, _3);
    dgLine->OnKeyUp = std::bind(&TfmTBY::dgLineKeyUp, this, _1, _2, _3);
    dgLine->OnMouseUp = std::bind(&TfmTBY::dgLineMouseUp, this, _1, _2, _3, _4, _5);
}

// ---- Start and end ----------------------------------------------------------------

void TfmTBY::FormCreate()
{
    if (auto* App = TTellabyApplication::Instance())
        App->OnException = [this](QObject* Sender, const std::exception& E) {
            AppException(Sender, E);
        };
    FNoCheck = false;
    LoadMethods();
    RestoreSettings();
}

void TfmTBY::RestoreSettings()
{
    namespace S = StoredSettings;
    regSet->Section = QCoreApplication::applicationName();
    FReadSettings.clear();
    auto Integer = [this](const char* Name) {
        regSet->ValueName = QString::fromLatin1(Name);
        const int Value = regSet->IntegerValue();
        FReadSettings << regSet->ValueName;
        return Value;
    };
    auto Boolean = [this](const char* Name) {
        regSet->ValueName = QString::fromLatin1(Name);
        const bool Value = regSet->BoolValue();
        FReadSettings << regSet->ValueName;
        return Value;
    };

    FRestoredTop = Integer(S::Top);
    // A position is used only once one has been stored: the first run opens centred.
    FHasStoredPosition = !regSet->StringValue().isEmpty();
    FRestoredLeft = Integer(S::Left);
    FHasStoredPosition = FHasStoredPosition && !regSet->StringValue().isEmpty();
    // A method that is no longer in the list, a bell outside the eight, or a display
    // choice outside the two starts on the first one.
    const int Method = FRestoredMethod = Integer(S::Method);
    cbMethod->setCurrentIndex(Method >= 0 && Method < cbMethod->count() ? Method
                              : cbMethod->count() > 0                   ? 0
                                                                        : -1);
    const int Bell = Integer(S::Bell);
    cbBell->setCurrentIndex(Bell >= 0 && Bell < cbBell->count() ? Bell : 0);
    const int Show = Integer(S::Show);
    cbShow->setCurrentIndex(Show >= 0 && Show < cbShow->count() ? Show : 0);
    miShowFormula->setChecked(Boolean(S::Formula));
    miSoundOff->setChecked(Boolean(S::Sound));
}

void TfmTBY::SaveSettings()
{
    namespace S = StoredSettings;
    regSet->Section = QCoreApplication::applicationName();
    // Only the values that were read go back. After a read that failed, the window holds
    // defaults for that value and those after it: writing them would lose the player's choices.
    auto Integer = [this](const char* Name, int Value) {
        regSet->ValueName = QString::fromLatin1(Name);
        if (FReadSettings.contains(regSet->ValueName))
            regSet->SetIntegerValue(Value);
    };
    auto Boolean = [this](const char* Name, bool Value) {
        regSet->ValueName = QString::fromLatin1(Name);
        if (FReadSettings.contains(regSet->ValueName))
            regSet->SetBoolValue(Value);
    };
    // A window that was never shown, or a list that was never filled (a methods file that
    // failed to load), keeps the values it was given rather than losing them.
    const QPoint At = FPlaced ? frameGeometry().topLeft() : RestoredPosition();
    Integer(S::Top, At.y());
    Integer(S::Left, At.x());
    Integer(S::Method, cbMethod->count() > 0 ? cbMethod->currentIndex() : FRestoredMethod);
    Integer(S::Bell, cbBell->currentIndex());
    Integer(S::Show, cbShow->currentIndex());
    Boolean(S::Formula, miShowFormula->isChecked());
    Boolean(S::Sound, miSoundOff->isChecked());
}

void TfmTBY::PlaceWindow()
{
    const QPoint Stored(FRestoredLeft, FRestoredTop);
    if (FHasStoredPosition && OnAScreen(Stored))
        move(Stored);
    else
        CentreOnDesktop(this);
}

void TfmTBY::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TfmTBY::FormShow()
{
    // After a failed load the program is already ending: no line is built.
    if (FTerminated)
        return;
    NewLine();
    // Placed once its width fits the first line.
    if (!FPlaced) {
        FPlaced = true;
        PlaceWindow();
    }
}

void TfmTBY::FormDestroy()
{
    SaveSettings();
}

void TfmTBY::AppException(QObject*, const std::exception& E)
{
    QString Message = QString::fromUtf8(E.what());
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        Message += QLatin1Char('.');
    ShowMessage(Message, TMsgIcon::Error);
    RequestEnd();
}

void TfmTBY::RequestEnd()
{
    FTerminated = true;
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void TfmTBY::Fatal(const QString& Message)
{
    FTrace.clear();
    ShowMessage(Message);
    RequestEnd();
}

void TfmTBY::LoadMethods()
{
    const TLoadResult Result = tellaby::LoadMethods(FMethodsFolder, FMethods);
    // A replaced file is told once; the game goes on.
    if (!Result.Notice.empty())
        ShowMessage(FromFile(Result.Notice));
    for (const std::string& Message : Result.Errors)
        ShowMessage(FromFile(Message));
    if (!Result.Errors.empty())
        RequestEnd();
    if (!Result.Loaded)
        return; // the list keeps what it had
    cbMethod->clear();
    for (int I = 0; I < Result.Count; ++I)
        cbMethod->addItem(FromFile(FMethods[static_cast<std::size_t>(I)].Name));
    cbMethod->setCurrentIndex(-1);
}

// ---- Building a line ----------------------------------------------------------------

void TfmTBY::NewLine()
{
    // With no method to choose, or with the program ending, there is nothing to trace.
    if (cbMethod->currentIndex() < 0 || FTerminated)
        return;
    // Before the first line is built the game is starting: a stored method that no longer
    // builds must not end every start.
    const bool StartingUp = FBuiltMethod < 0;
    setWindowTitle(QStringLiteral("Tellaby"));
    QString Error;
    if (BuildLine(cbMethod->currentIndex(), Error))
        return;
    if (StartingUp)
        for (int I = 0; I < cbMethod->count(); ++I) {
            QString Ignored;
            if (I != cbMethod->currentIndex() && BuildLine(I, Ignored)) {
                ShowMessage(
                    Error +
                    QStringLiteral("\nStarting with %1 instead.").arg(cbMethod->itemText(I)));
                return;
            }
        }
    Fatal(Error);
    // The program ends; the method that failed must not be the one it starts with next
    // time.
    cbMethod->setCurrentIndex(FBuiltMethod);
}

bool TfmTBY::BuildLine(int Index, QString& Error)
{
    const TMethod& M = FMethods[static_cast<std::size_t>(Index)];
    TRowTable Rows;
    TPieceTable Pieces;
    int Changes = 0;
    TCourseProblem Problem;
    TStatus S = tellaby::BuildCourse(M.Notation, M.Bells, Rows, Changes, &Problem);
    if (S.Ok())
        S = tellaby::BuildPieces(Rows, M.Bells, Changes, Pieces);
    if (!S.Ok()) {
        // A course that cannot be built is told with its line in the file and the reason.
        Error =
            FromFile(Problem.Fault != TCourseFault::None ? InputFileErrorMessage(Index, M, Problem)
                                                         : std::string(S.Message()));
        return false;
    }
    FMethodIndex = FBuiltMethod = Index;
    cbMethod->setCurrentIndex(Index);

    // The bell list holds the stage's bells; the chosen bell stays where it can.
    const int Bells = M.Bells;
    const int Previous = std::max(cbBell->currentIndex(), 0);
    if (cbBell->count() != Bells) {
        cbBell->clear();
        for (int B = 1; B <= Bells; ++B)
            cbBell->addItem(QString::number(B));
    }
    cbBell->setCurrentIndex(std::min(Previous, Bells - 1));

    FitWidth(32 * Bells + 33);
    edFormula->setText(FromFile(M.Notation));
    edFormula->setCursorPosition(0); // show the start of a notation too long for the field
    ResetLine(Rows, Pieces, Changes);
    return true;
}

void TfmTBY::FitWidth(int Width)
{
    // The window is as wide as the stage needs: every column beside the scroll bar.
    setFixedWidth(Width);
}

void TfmTBY::ResetLine(const TRowTable& Rows, const TPieceTable& Pieces, int Changes)
{
    const TMethod& M = FMethods[static_cast<std::size_t>(FMethodIndex)];
    const int Bell = cbBell->currentIndex() + 1;
    FTrace.start(Rows, Pieces, M.Bells, Changes, Bell, cbShow->currentIndex() == 0);
    FTrace.setLeadEnds(M.LeadEndOffset, M.LeadLength);
    FTrace.setHideBellExit(miHideExit->isChecked());
    paFormula->setVisible(miShowFormula->isChecked());

    // The cursor goes to the working bell's place in rounds, where the trace starts.
    FNoCheck = true;
    dgLine->SetColCount(M.Bells);
    dgLine->SetRow(0);
    dgLine->SetCol(Bell - 1);
    FNoCheck = false;
    dgLine->SetRowCount(Changes + 1);
    dgLine->Repaint();
}

void TfmTBY::ShowTreble()
{
    FTrace.setTrebleShown(cbShow->currentIndex() == 0);
    dgLine->Repaint();
}

// ---- Drawing ----------------------------------------------------------------------

void TfmTBY::dgLineDrawCell(TDrawGrid* Sender, int ACol, int ARow, const QRect& Rect,
                            TGridDrawState State, QPainter& Canvas)
{
    Canvas.fillRect(Rect, Sender->palette().color(QPalette::Base));
    const Cell C{ACol, ARow};
    if (FTrace.contains(C)) {
        // A black rule along the bottom edge, over the grid line below the cell and
        // as far as the grid line to its right.
        if (FTrace.isLeadEnd(ARow))
            Canvas.fillRect(QRect(Rect.left(), Rect.top() + Rect.height() - 1, Rect.width() + 1, 2),
                            LeadEndColour);
        const int Code = FTrace.pieceAt(C);
        if (FTrace.isShown(C) && Code > 0 && Code < GlyphCount)
            Canvas.drawImage(
                Rect.topLeft(),
                (FTrace.bellAt(C) == 1 ? ilFuchsia : ilBlack)[static_cast<std::size_t>(Code)]);
        if (FTrace.isMistake(C))
            Canvas.fillRect(Rect, MistakeColour);
    }
    if (State.Focused)
        DrawFocusRect(Canvas, Rect);
}

// ---- Moves --------------------------------------------------------------------------

void TfmTBY::dgLineSelectCell(TDrawGrid* Sender, int ACol, int ARow, bool&)
{
    if (FNoCheck)
        return;
    const MoveResult Result = FTrace.check({ACol, ARow});
    switch (Result.outcome) {
    case MoveOutcome::Ignored:
        return;
    case MoveOutcome::Correct:
        break;
    case MoveOutcome::Mistake:
        if (!miSoundOff->isChecked())
            Beep();
        setWindowTitle(QStringLiteral("Mistakes : %1").arg(FTrace.mistakes()));
        break;
    case MoveOutcome::EndOfLine:
        if (fmTBYcongrats == nullptr && OnCreateCongrats)
            fmTBYcongrats = OnCreateCongrats();
        if (fmTBYcongrats != nullptr)
            fmTBYcongrats->Announce(QString::fromStdString(FTrace.endOfLineMessage()));
        break;
    }
    Sender->InvalidateCell(Result.repaint.place, Result.repaint.row);
}

void TfmTBY::ProgramMove(Cell Target)
{
    FNoCheck = true;
    dgLine->SetCol(Target.place);
    FNoCheck = false;
    dgLine->SetRow(Target.row);
}

void TfmTBY::dgLineKeyDown(TDrawGrid* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    // With Shift or Ctrl held the grid's own keys work unchecked, until the next move
    // the program makes.
    if (Shift & (Qt::ShiftModifier | Qt::ControlModifier) || Key == Qt::Key_Shift ||
        Key == Qt::Key_Control) {
        FNoCheck = true;
        return;
    }
    const Cell From{Sender->Col(), Sender->Row()};
    std::optional<Cell> Target;
    switch (Key) {
    case Qt::Key_Left:
        Target = FTrace.runIn(From);
        break;
    case Qt::Key_Right:
        Target = FTrace.runOut(From);
        break;
    case Qt::Key_Up:
        Target = FTrace.backToLastCorrect(From);
        break;
    default:
        break;
    }
    // Where the trace has no move for the key, the grid handles it as its own.
    if (Target) {
        ProgramMove(*Target);
        Key = 0;
    }
}

void TfmTBY::dgLineKeyPress(TDrawGrid* Sender, QChar& Key, Qt::KeyboardModifiers Shift)
{
    // Ctrl has already turned checking off, and a character typed with Ctrl, Alt or Meta
    // held is a command, not a move. Shift is allowed: some layouts need it for digits.
    if (Shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || Key.unicode() > 0x7F)
        return;
    if (const std::optional<Cell> Target =
            FTrace.typedMove({Sender->Col(), Sender->Row()}, static_cast<char>(Key.unicode())))
        ProgramMove(*Target);
}

void TfmTBY::dgLineKeyUp(TDrawGrid*, int&, Qt::KeyboardModifiers)
{
    CentreRow();
}

void TfmTBY::dgLineMouseUp(TDrawGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    CentreRow();
}

void TfmTBY::CentreRow()
{
    // Only while the ringer is on the line does the view follow the cursor.
    const int Half = dgLine->VisibleRowCount() / 2;
    const int Row = dgLine->Row();
    if (FTrace.isOnLine({dgLine->Col(), Row}) && Half < Row && Row < FTrace.changes() + 1 - Half)
        dgLine->SetTopRow(Row - Half);
}

// ---- Commands -------------------------------------------------------------------------

void TfmTBY::cbMethodChange()
{
    NewLine();
}

void TfmTBY::cbBellChange()
{
    NewLine();
}

void TfmTBY::cbBellCloseUp()
{
    dgLine->setFocus();
}

void TfmTBY::cbShowChange()
{
    ShowTreble();
    dgLine->setFocus();
}

void TfmTBY::edFormulaChange()
{
    edFormula->setToolTip(edFormula->text());
}

void TfmTBY::miSoundOffClick() {}

void TfmTBY::miShowFormulaClick()
{
    paFormula->setVisible(miShowFormula->isChecked());
}

void TfmTBY::miHideExitClick() {}

void TfmTBY::miExitClick()
{
    close();
}

void TfmTBY::miAboutClick()
{
    if (fmTBYAbout == nullptr && OnCreateAbout)
        fmTBYAbout = OnCreateAbout();
    if (fmTBYAbout != nullptr)
        fmTBYAbout->exec();
}

} // namespace tellaby
