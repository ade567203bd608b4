#include "uTBY.h"

#include "engine/Course.h"
#include "engine/Pieces.h"
#include "library/MethodsFile.h"
#include "settings/RURRegis.h"
#include "settings/StoredSettings.h"
#include "ui/Dialogs.h"
#include "ui/DropDownList.h"
#include "ui/TellabyApplication.h"
#include "ui/WindowPlacement.h"
#include "ui/uTBYAbout.h"
#include "ui/uTBYcongrats.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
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

// Text of the methods file or of the core's messages: single-byte characters.
QString FromFile(std::string_view Text)
{
    return QString::fromLatin1(Text.data(), qsizetype(Text.size()));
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
    for (int X = L; X <= R; X += 2) {
        Canvas.drawPoint(X, T);
        Canvas.drawPoint(X, B);
    }
    for (int Y = T + 2; Y < B; Y += 2) {
        Canvas.drawPoint(L, Y);
        Canvas.drawPoint(R, Y);
    }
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
        if (!FHasLine || Index != FMethodIndex)
            cbMethodChange();
    });
    connect(cbBell, &QComboBox::activated, this, [this](int Index) {
        if (!FHasLine || Index != FBell - 1)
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
    connect(miExit, &QAction::triggered, this, [this] { miExitClick(); });
    connect(miAbout, &QAction::triggered, this, [this] { miAboutClick(); });

    using namespace std::placeholders;
    dgLine->OnDrawCell = std::bind(&TfmTBY::dgLineDrawCell, this, _1, _2, _3, _4, _5, _6);
    dgLine->OnSelectCell = std::bind(&TfmTBY::dgLineSelectCell, this, _1, _2, _3, _4);
    dgLine->OnKeyDown = std::bind(&TfmTBY::dgLineKeyDown, this, _1, _2, _3);
    dgLine->OnKeyPress = std::bind(&TfmTBY::dgLineKeyPress, this, _1, _2);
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
    auto Integer = [this](const char* Name) {
        regSet->ValueName = QString::fromLatin1(Name);
        return regSet->IntegerValue();
    };
    auto Boolean = [this](const char* Name) {
        regSet->ValueName = QString::fromLatin1(Name);
        return regSet->BoolValue();
    };

    FRestoredTop = Integer(S::Top);
    // A position is used only once one has been stored: the first run opens centred.
    FHasStoredPosition = !regSet->StringValue().isEmpty();
    FRestoredLeft = Integer(S::Left);
    FHasStoredPosition = FHasStoredPosition && !regSet->StringValue().isEmpty();
    // A method that is no longer in the list, or a bell outside the eight, starts
    // on the first one.
    const int Method = FRestoredMethod = Integer(S::Method);
    cbMethod->setCurrentIndex(Method >= 0 && Method < cbMethod->count() ? Method
                              : cbMethod->count() > 0                   ? 0
                                                                        : -1);
    const int Bell = Integer(S::Bell);
    cbBell->setCurrentIndex(Bell >= 0 && Bell < cbBell->count() ? Bell : 0);
    // A display choice outside the list leaves it without a selection.
    const int Show = Integer(S::Show);
    cbShow->setCurrentIndex(Show >= 0 && Show < cbShow->count() ? Show : -1);
    miShowFormula->setChecked(Boolean(S::Formula));
    miSoundOff->setChecked(Boolean(S::Sound));
}

void TfmTBY::SaveSettings()
{
    namespace S = StoredSettings;
    regSet->Section = QCoreApplication::applicationName();
    auto Integer = [this](const char* Name, int Value) {
        regSet->ValueName = QString::fromLatin1(Name);
        regSet->SetIntegerValue(Value);
    };
    auto Boolean = [this](const char* Name, bool Value) {
        regSet->ValueName = QString::fromLatin1(Name);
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
    FHasLine = false;
    ShowMessage(Message);
    RequestEnd();
}

void TfmTBY::LoadMethods()
{
    const TLoadResult Result = tellaby::LoadMethods(FMethodsFolder, FMethods);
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
    // The drop-down list is as wide as its longest name, even where the window is narrow.
    cbMethod->view()->setMinimumWidth(cbMethod->view()->sizeHintForColumn(0) +
                                      cbMethod->view()->verticalScrollBar()->sizeHint().width());
}

// ---- Building a line ----------------------------------------------------------------

void TfmTBY::NewLine()
{
    // With no method to choose, or with the program ending, there is nothing to trace.
    if (cbMethod->currentIndex() < 0 || FTerminated)
        return;

    FMistakes = 0;
    setWindowTitle(QStringLiteral("Tellaby"));
    FMethodIndex = cbMethod->currentIndex();
    FBells = FMethods[static_cast<std::size_t>(FMethodIndex)].Bells;

    const int Previous = std::max(cbBell->currentIndex(), 0);
    cbBell->clear();
    for (int B = 1; B <= FBells; ++B)
        cbBell->addItem(QString::number(B));
    cbBell->setCurrentIndex(Previous > FBells - 1 ? FBells - 1 : Previous);
    FBell = cbBell->currentIndex() + 1;

    FHasLine = false;
    BuildCourse();
    if (!FTerminated)
        BuildPieces();
    if (FTerminated) {
        // The program ends; the method that failed must not be the one it starts with
        // next time, or it would end again at every start.
        cbMethod->setCurrentIndex(FBuiltMethod);
        return;
    }
    FBuiltMethod = FMethodIndex;

    FitWidth(32 * FBells + 33);
    edFormula->setText(FromFile(FMethods[static_cast<std::size_t>(FMethodIndex)].Notation));
    edFormula->setCursorPosition(0); // show the start of a notation too long for the field
    ResetLine();
}

void TfmTBY::BuildCourse()
{
    const TStatus S = tellaby::BuildCourse(
        FMethods[static_cast<std::size_t>(FMethodIndex)].Notation, FBells, FRows, FChanges);
    if (!S.Ok())
        Fatal(FromFile(S.Message()));
}

void TfmTBY::BuildPieces()
{
    const TStatus S = tellaby::BuildPieces(FRows, FBells, FChanges, FPiece);
    if (!S.Ok())
        Fatal(FromFile(S.Message()));
}

void TfmTBY::FitWidth(int Width)
{
    // The window is as wide as the stage needs: every column beside the scroll bar.
    setFixedWidth(Width);
}

void TfmTBY::ResetLine()
{
    for (int R = 0; R <= FChanges; ++R)
        for (int K = 0; K < FBells; ++K) {
            FShown[R][K] = false;
            FMistake[R][K] = false;
        }
    FHasLine = true;
    ShowTreble();
    paFormula->setVisible(miShowFormula->isChecked());

    FNoCheck = true;
    dgLine->SetColCount(FBells);
    dgLine->SetRow(0);
    FNoCheck = false;
    // The working bell's place in rounds: checked like a move of the user's.
    dgLine->SetCol(FBell - 1);
    dgLine->SetRowCount(FChanges + 1);

    FShown[0][FBell - 1] = true;
    FLastCol = FBell - 1;
    FLastRow = 0;
    dgLine->Repaint();
}

void TfmTBY::ShowTreble()
{
    const bool Show = cbShow->currentIndex() == 0;
    for (int R = 0; R <= FChanges; ++R)
        for (int K = 0; K < FBells; ++K)
            if (FRows[R][K] == 1)
                FShown[R][K] = Show;
    dgLine->Repaint();
}

// ---- Drawing ----------------------------------------------------------------------

void TfmTBY::dgLineDrawCell(TDrawGrid* Sender, int ACol, int ARow, const QRect& Rect,
                            TGridDrawState State, QPainter& Canvas)
{
    Canvas.fillRect(Rect, Sender->palette().color(QPalette::Base));
    if (FHasLine && ARow >= 0 && ARow <= FChanges && ACol >= 0 && ACol < FBells) {
        const TMethod& M = FMethods[static_cast<std::size_t>(FMethodIndex)];
        // A black rule along the bottom edge, over the grid line below the cell and
        // as far as the grid line to its right.
        if (M.LeadLength != 0 &&
            (std::int64_t{ARow} - M.LeadEndOffset) % std::int64_t{M.LeadLength} == 0)
            Canvas.fillRect(QRect(Rect.left(), Rect.top() + Rect.height() - 1, Rect.width() + 1, 2),
                            LeadEndColour);
        const int Code = FPiece[ARow][ACol];
        if (FShown[ARow][ACol] && Code > 0 && Code < GlyphCount)
            Canvas.drawImage(
                Rect.topLeft(),
                (FRows[ARow][ACol] == 1 ? ilFuchsia : ilBlack)[static_cast<std::size_t>(Code)]);
        if (FMistake[ARow][ACol])
            Canvas.fillRect(Rect, MistakeColour);
    }
    if (State.Focused)
        DrawFocusRect(Canvas, Rect);
}

// ---- Moves --------------------------------------------------------------------------

QString TfmTBY::EndOfLineMessage() const
{
    if (FMistakes == 0) {
        QString Message =
            QStringLiteral("Congratulations you have made it to the end without any mistakes");
        if (!miHideExit->isChecked())
            Message +=
                QStringLiteral(" ... now try it the hard way ... with the Hide Bell Exit option");
        return Message;
    }
    return QStringLiteral("You made %1 mistakes ... Better luck next time").arg(FMistakes);
}

void TfmTBY::dgLineSelectCell(TDrawGrid*, int ACol, int ARow, bool&)
{
    if (FNoCheck || !FHasLine || ARow < 0 || ARow > FChanges || ACol < 0 || ACol >= FBells)
        return;
    if (FRows[ARow][ACol] == FBell) {
        FLastCol = ACol;
        FLastRow = ARow;
        if (miHideExit->isChecked())
            FPiece[ARow][ACol] = EntryOnlyCode(FPiece[ARow][ACol]);
        FShown[ARow][ACol] = true;
        if (ARow == FChanges && fmTBYcongrats != nullptr)
            fmTBYcongrats->Announce(EndOfLineMessage());
    } else {
        if (!miSoundOff->isChecked())
            Beep();
        ++FMistakes;
        setWindowTitle(QStringLiteral("Mistakes : %1").arg(FMistakes));
        FMistake[ARow][ACol] = true;
    }
}

void TfmTBY::ProgramMove(int ACol, int ARow)
{
    FNoCheck = true;
    dgLine->SetCol(ACol);
    FNoCheck = false;
    dgLine->SetRow(ARow);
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
    if (!FHasLine)
        return;
    const int Col = Sender->Col();
    const int Row = Sender->Row();
    switch (Key) {
    case Qt::Key_Left:
        if (Col > 0 && Row < FChanges) {
            ProgramMove(Col - 1, Row + 1);
            Key = 0;
        }
        break;
    case Qt::Key_Right:
        if (Col < FBells - 1 && Row < FChanges) {
            ProgramMove(Col + 1, Row + 1);
            Key = 0;
        }
        break;
    case Qt::Key_Up:
        if (Row > 0) {
            ProgramMove(FLastCol, FLastRow);
            Key = 0;
        }
        break;
    default:
        break;
    }
}

void TfmTBY::dgLineKeyPress(TDrawGrid* Sender, QChar& Key)
{
    if (!FHasLine || Sender->Row() >= FChanges)
        return;
    if (Key == QLatin1Char('0')) {
        ProgramMove(FLastCol, FLastRow);
    } else if (Key >= QLatin1Char('1') && Key <= QLatin1Char('8')) {
        const int Place = Key.unicode() - '0';
        if (Place <= FBells)
            ProgramMove(Place - 1, Sender->Row() + 1);
    }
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
    if (!FHasLine)
        return;
    const int Half = dgLine->VisibleRowCount() / 2;
    const int Row = dgLine->Row();
    const int Col = dgLine->Col();
    if (Row > FChanges || Col >= FBells)
        return;
    if (FRows[Row][Col] == FBell && Half < Row && Row < FChanges + 1 - Half)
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
    if (fmTBYAbout != nullptr)
        fmTBYAbout->exec();
}

} // namespace tellaby
