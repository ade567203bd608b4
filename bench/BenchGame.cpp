#include "BenchGame.h"

#include "ui/DrawGrid.h"
#include "ui/DropDownList.h"
#include "ui/TellabyWindows.h"
#include "ui/uTBY.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QWindow>
#include <array>
#include <filesystem>

namespace tellaby::bench {

namespace {

// Counts the paint events of the object it watches.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// The offscreen platform says, on every change of the window's fixed width, that it
// cannot pass size hints on; that says nothing about the game.
QtMessageHandler PreviousHandler = nullptr;

void QuietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (PreviousHandler != nullptr)
        PreviousHandler(Type, Context, Message);
}

const std::array<QString, 9>& DigitTexts()
{
    static const std::array<QString, 9> Texts = [] {
        std::array<QString, 9> T;
        for (int D = 0; D <= 8; ++D)
            T[std::size_t(D)] = QString(QChar(u'0' + D));
        return T;
    }();
    return Texts;
}

} // namespace

TBenchGame::TBenchGame()
{
    if (PreviousHandler == nullptr)
        PreviousHandler = qInstallMessageHandler(QuietHandler);
    FOldMessage = SetMessageFunction([this](const QString&, TMsgIcon) { ++Messages; });
    FOldBeep = SetBeepFunction([this] { ++Beeps; });
    FWindows = std::make_unique<TTellabyWindows>(
        std::filesystem::path(QFile::encodeName(FFolder.path()).toStdString()));
    TfmTBY& W = Window();
    auto* Counter = new TPaintCounter;
    FPaintCounter.reset(Counter);
    W.dgLine->viewport()->installEventFilter(Counter);
    W.show();
    if (W.Terminated())
        return;
    if (!QTest::qWaitForWindowExposed(&W))
        return;
    W.activateWindow();
    W.dgLine->setFocus();
    QCoreApplication::processEvents();
    (void)DigitTexts();
}

TBenchGame::~TBenchGame()
{
    FWindows.reset();
    SetMessageFunction(FOldMessage);
    SetBeepFunction(FOldBeep);
}

bool TBenchGame::Ready(QString& Why) const
{
    const TfmTBY& W = Window();
    if (!FFolder.isValid())
        Why = QStringLiteral("no temporary folder for the methods file");
    else if (W.Terminated() || Messages > 0)
        Why = QStringLiteral("the game reported an error and is ending");
    else if (!W.isVisible() || W.windowHandle() == nullptr || !W.windowHandle()->isExposed())
        Why = QStringLiteral("the main window was not exposed");
    else if (!W.trace().hasLine())
        Why = QStringLiteral("no line was built");
    else if (W.focusWidget() != W.dgLine)
        Why = QStringLiteral("the grid does not have the focus");
    else
        return true;
    return false;
}

TfmTBY& TBenchGame::Window() const
{
    return *FWindows->fmTBY;
}

bool TBenchGame::ChooseMethod(const QString& Name)
{
    TfmTBY& W = Window();
    const int Index = W.cbMethod->findText(Name);
    if (Index < 0)
        return false;
    W.cbMethod->setCurrentIndex(Index);
    emit W.cbMethod->activated(Index);
    W.dgLine->setFocus();
    FlushPaint();
    return W.MethodIndex() == Index && W.trace().hasLine();
}

void TBenchGame::ChooseBell(int Bell)
{
    TfmTBY& W = Window();
    W.cbBell->setCurrentIndex(Bell - 1);
    emit W.cbBell->activated(Bell - 1);
    W.dgLine->setFocus();
    FlushPaint();
}

int TBenchGame::PlaceOf(int Row) const
{
    const TfmTBY& W = Window();
    for (int P = 0; P < W.trace().bells(); ++P)
        if (W.trace().bellAt({P, Row}) == W.trace().workingBell())
            return P + 1;
    return 0;
}

void TBenchGame::RestartAt(int Row)
{
    TfmTBY& W = Window();
    W.cbBellChange(); // what Start Again does
    FlushPaint();
    while (W.dgLine->Row() < Row) {
        PressPlace(PlaceOf(W.dgLine->Row() + 1));
        FlushPaint();
    }
}

void TBenchGame::PressKey(Qt::Key Key, const QString& Text, Qt::KeyboardModifiers Modifiers)
{
    QWindow* Target = Window().windowHandle();
    qt_handleKeyEvent(Target, QEvent::KeyPress, Key, Modifiers, Text, false, 1);
    qt_handleKeyEvent(Target, QEvent::KeyRelease, Key, Modifiers, Text, false, 1);
}

void TBenchGame::PressPlace(int Place)
{
    PressKey(Qt::Key(Qt::Key_0 + Place), DigitTexts()[std::size_t(Place)]);
}

void TBenchGame::FlushPaint()
{
    QCoreApplication::sendPostedEvents();
}

int TBenchGame::GridPaints() const
{
    return static_cast<const TPaintCounter*>(FPaintCounter.get())->Paints;
}

} // namespace tellaby::bench
