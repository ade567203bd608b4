#include "MainWindowFixture.h"

#include "store/MethodDatabase.h"
#include "ui/AboutDialog.h"
#include "ui/DrawGrid.h"
#include "ui/DropDownList.h"
#include "ui/EndOfLineWindow.h"
#include "ui/MainWindow.h"
#include "ui/TellabyWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

namespace tellaby::test {

Game::Game(const QByteArray& methodsText, bool writeFile, bool keepSettings)
{
    // Each game starts from no settings and no database, unless it is a restart.
    if (!keepSettings) {
        QFile::remove(settingsFile());
        // With its write-ahead log: a log left beside a new file would be read into it.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(databaseFile() + QLatin1String(suffix));
    }
    if (writeFile) {
        QFile f(m_folder.filePath(QStringLiteral("Methods.tby")));
        if (!f.open(QIODevice::WriteOnly) || f.write(methodsText) != methodsText.size())
            qFatal("cannot write the test's methods file");
    }
    m_oldMessage = setMessageFunction([this](const QString& text, MessageIcon icon) {
        messages << text;
        icons << icon;
    });
    m_oldBeep = setBeepFunction([this] { ++beeps; });
    m_windows = std::make_unique<TellabyWindows>(
        std::filesystem::path(QFile::encodeName(m_folder.path()).toStdString()));
}

Game::~Game()
{
    m_windows.reset();
    setMessageFunction(m_oldMessage);
    setBeepFunction(m_oldBeep);
}

std::unique_ptr<Game> Game::withBuiltinMethods()
{
    auto g = std::make_unique<Game>();
    g->show();
    return g;
}

std::unique_ptr<Game> Game::withMethodsFile(const QByteArray& text)
{
    return std::make_unique<Game>(text, true);
}

QString Game::databaseFile()
{
    return MethodDatabase::defaultPath();
}

QString Game::settingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Quenfold Software"), QStringLiteral("Tellaby"))
        .fileName();
}

void Game::storeSettings(const QByteArray& conf)
{
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile f(settingsFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conf) != conf.size())
        qFatal("cannot write the test's settings");
}

QByteArray Game::storedSettings()
{
    QFile f(settingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Game::destroyWindows()
{
    m_windows.reset();
}

MainWindow& Game::window() const
{
    return *m_windows->mainWindow;
}

AboutDialog* Game::about() const
{
    return m_windows->aboutDialog.get();
}

EndOfLineWindow* Game::congrats() const
{
    return m_windows->endOfLineWindow.get();
}

bool Game::congratsShown() const
{
    return congrats() != nullptr && congrats()->isVisible();
}

void Game::show()
{
    window().show();
    if (window().terminated())
        return; // it is closing again: there is nothing to wait for
    if (!QTest::qWaitForWindowExposed(&window()))
        qWarning("the main window was not exposed");
    window().activateWindow();
    window().grid->setFocus();
}

void Game::chooseMethod(const QString& name)
{
    const int index = window().methodList->findText(name);
    if (index < 0)
        qFatal("no method %s in the list", qPrintable(name));
    window().methodList->setCurrentIndex(index);
    emit window().methodList->activated(index);
}

void Game::chooseBell(int bell)
{
    window().bellList->setCurrentIndex(bell - 1);
    emit window().bellList->activated(bell - 1);
}

void Game::chooseShow(int index)
{
    window().showList->setCurrentIndex(index);
    emit window().showList->activated(index);
}

void Game::key(int k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window().grid, static_cast<Qt::Key>(k), modifiers);
}

void Game::type(char character, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window().grid, character, modifiers);
}

void Game::click(int col, int row)
{
    QTest::mouseClick(window().grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cellRect(col, row).center());
}

QPoint Game::cursor() const
{
    return {window().grid->col(), window().grid->row()};
}

QString Game::caption() const
{
    return window().windowTitle();
}

void Game::ringTo(int row)
{
    MainWindow& w = window();
    while (w.grid->row() < row) {
        const int next = w.grid->row() + 1;
        int place = 0;
        for (int p = 0; p < w.trace().bells(); ++p)
            if (w.trace().bellAt({p, next}) == w.trace().workingBell())
                place = p + 1;
        type(static_cast<char>('0' + place));
    }
}

QImage Game::grid() const
{
    return window().grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect Game::cellRect(int col, int row) const
{
    return window().grid->cellRect(col, row);
}

} // namespace tellaby::test
