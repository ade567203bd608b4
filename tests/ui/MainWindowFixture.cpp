#include "MainWindowFixture.h"

#include "ui/DrawGrid.h"
#include "ui/DropDownList.h"
#include "ui/TellabyWindows.h"
#include "ui/uTBY.h"
#include "ui/uTBYAbout.h"
#include "ui/uTBYcongrats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

namespace tellaby::test {

TGame::TGame(const QByteArray& MethodsText, bool WriteFile, bool KeepSettings)
{
    if (!KeepSettings)
        QFile::remove(SettingsFile());
    if (WriteFile) {
        QFile F(FFolder.filePath(QStringLiteral("Methods.tby")));
        if (!F.open(QIODevice::WriteOnly) || F.write(MethodsText) != MethodsText.size())
            qFatal("cannot write the test's methods file");
    }
    FOldMessage = SetMessageFunction([this](const QString& Text, TMsgIcon Icon) {
        Messages << Text;
        Icons << Icon;
    });
    FOldBeep = SetBeepFunction([this] { ++Beeps; });
    FWindows = std::make_unique<TTellabyWindows>(
        std::filesystem::path(QFile::encodeName(FFolder.path()).toStdString()));
}

TGame::~TGame()
{
    FWindows.reset();
    SetMessageFunction(FOldMessage);
    SetBeepFunction(FOldBeep);
}

std::unique_ptr<TGame> TGame::WithBuiltinMethods()
{
    auto G = std::make_unique<TGame>();
    G->Show();
    return G;
}

std::unique_ptr<TGame> TGame::WithMethodsFile(const QByteArray& Text)
{
    return std::make_unique<TGame>(Text, true);
}

QString TGame::SettingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Quenfold Software"), QStringLiteral("Tellaby"))
        .fileName();
}

void TGame::StoreSettings(const QByteArray& Conf)
{
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    QFile F(SettingsFile());
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Conf) != Conf.size())
        qFatal("cannot write the test's settings");
}

QByteArray TGame::StoredSettings()
{
    QFile F(SettingsFile());
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

void TGame::DestroyWindows()
{
    FWindows.reset();
}

TfmTBY& TGame::Window() const
{
    return *FWindows->fmTBY;
}

TfmTBYAbout* TGame::About() const
{
    return FWindows->fmTBYAbout.get();
}

TfmTBYcongrats* TGame::Congrats() const
{
    return FWindows->fmTBYcongrats.get();
}

bool TGame::CongratsShown() const
{
    return Congrats() != nullptr && Congrats()->isVisible();
}

void TGame::Show()
{
    Window().show();
    if (Window().Terminated())
        return; // it is closing again: there is nothing to wait for
    if (!QTest::qWaitForWindowExposed(&Window()))
        qWarning("the main window was not exposed");
    Window().activateWindow();
    Window().dgLine->setFocus();
}

void TGame::ChooseMethod(const QString& Name)
{
    const int Index = Window().cbMethod->findText(Name);
    if (Index < 0)
        qFatal("no method %s in the list", qPrintable(Name));
    Window().cbMethod->setCurrentIndex(Index);
    emit Window().cbMethod->activated(Index);
}

void TGame::ChooseBell(int Bell)
{
    Window().cbBell->setCurrentIndex(Bell - 1);
    emit Window().cbBell->activated(Bell - 1);
}

void TGame::ChooseShow(int Index)
{
    Window().cbShow->setCurrentIndex(Index);
    emit Window().cbShow->activated(Index);
}

void TGame::Key(int K, Qt::KeyboardModifiers Modifiers)
{
    QTest::keyClick(Window().dgLine, static_cast<Qt::Key>(K), Modifiers);
}

void TGame::Type(char Character, Qt::KeyboardModifiers Modifiers)
{
    QTest::keyClick(Window().dgLine, Character, Modifiers);
}

void TGame::Click(int Col, int Row)
{
    QTest::mouseClick(Window().dgLine->viewport(), Qt::LeftButton, Qt::NoModifier,
                      CellRect(Col, Row).center());
}

QPoint TGame::Cursor() const
{
    return {Window().dgLine->Col(), Window().dgLine->Row()};
}

QString TGame::Caption() const
{
    return Window().windowTitle();
}

void TGame::RingTo(int Row)
{
    TfmTBY& W = Window();
    while (W.dgLine->Row() < Row) {
        const int Next = W.dgLine->Row() + 1;
        int Place = 0;
        for (int P = 0; P < W.trace().bells(); ++P)
            if (W.trace().bellAt({P, Next}) == W.trace().workingBell())
                Place = P + 1;
        Type(static_cast<char>('0' + Place));
    }
}

QImage TGame::Grid() const
{
    return Window().dgLine->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect TGame::CellRect(int Col, int Row) const
{
    return Window().dgLine->CellRect(Col, Row);
}

} // namespace tellaby::test
