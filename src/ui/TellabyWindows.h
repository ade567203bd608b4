#pragma once

#include <QElapsedTimer>
#include <filesystem>
#include <functional>
#include <memory>

namespace tellaby {

class MainWindow;
class AboutDialog;
class EndOfLineWindow;

// The program's three windows. The main window is created at once (its creation loads
// the methods and the settings); the About window and the end-of-line window, which
// nobody sees at start, when the main window first needs them, and then kept. They are
// destroyed in the reverse order of the members, the main window last, which writes
// the settings.
struct TellabyWindows {
    explicit TellabyWindows(const std::filesystem::path& methodsFolder);
    ~TellabyWindows();
    TellabyWindows(const TellabyWindows&) = delete;
    TellabyWindows& operator=(const TellabyWindows&) = delete;

    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<AboutDialog> aboutDialog;         // null until About is first chosen
    std::unique_ptr<EndOfLineWindow> endOfLineWindow; // null until a line is first finished

private:
    QElapsedTimer m_started; // since the main window was created
};

// Runs the game in the application that exists: creates its windows over the methods
// folder, shows the main window (BeforeShow, when given, sees it first) and runs the event
// loop. Returns the program's exit status: that of the event loop when the ringer ends
// the game, 1 after a fatal error, which also ends it.
int runGame(const std::filesystem::path& methodsFolder,
            const std::function<void(MainWindow&)>& beforeShow = {});

} // namespace tellaby
