#include "TellabyWindows.h"

#include "ui/AboutDialog.h"
#include "ui/EndOfLineWindow.h"
#include "ui/MainWindow.h"
#include "ui/MarqueeLabel.h"

#include <QApplication>

namespace tellaby {

TellabyWindows::TellabyWindows(const std::filesystem::path& methodsFolder)
    : mainWindow(std::make_unique<MainWindow>(methodsFolder))
{
    m_started.start();
    QObject::connect(mainWindow.get(), &MainWindow::aboutRequested, mainWindow.get(), [this] {
        if (!aboutDialog)
            aboutDialog = std::make_unique<AboutDialog>();
        aboutDialog->exec();
    });
    QObject::connect(mainWindow.get(), &MainWindow::lineEnded, mainWindow.get(),
                     [this](const QString& words) {
                         if (!endOfLineWindow) {
                             endOfLineWindow = std::make_unique<EndOfLineWindow>();
                             // Its marquee stands where it would had the window been there
                             // from the start.
                             endOfLineWindow->marquee->resume(m_started.elapsed());
                         }
                         endOfLineWindow->announce(words);
                     });
}

// The members go in the reverse of their order, the main window last.
TellabyWindows::~TellabyWindows() = default;

int runGame(const std::filesystem::path& methodsFolder,
            const std::function<void(MainWindow&)>& beforeShow)
{
    TellabyWindows windows(methodsFolder);
    // A methods file that failed to load has already been reported: end at once.
    if (windows.mainWindow->terminated())
        return 1;
    if (beforeShow)
        beforeShow(*windows.mainWindow);
    windows.mainWindow->show();
    const int status = QApplication::exec();
    // A fatal error closes the window as the ringer would, but the program has failed.
    return windows.mainWindow->terminated() ? 1 : status;
}

} // namespace tellaby
