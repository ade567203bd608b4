#pragma once

#include <QElapsedTimer>
#include <filesystem>
#include <functional>
#include <memory>

namespace tellaby {

class TfmTBY;
class TfmTBYAbout;
class TfmTBYcongrats;

// The program's three windows. The main window is created at once (its creation loads
// the methods and the settings); the About window and the end-of-line window, which
// nobody sees at start, when the main window first needs them, and then kept. They are
// destroyed in the reverse order of the members, the main window last, which writes
// the settings.
struct TTellabyWindows {
    explicit TTellabyWindows(const std::filesystem::path& MethodsFolder);
    ~TTellabyWindows();
    TTellabyWindows(const TTellabyWindows&) = delete;
    TTellabyWindows& operator=(const TTellabyWindows&) = delete;

    std::unique_ptr<TfmTBY> fmTBY;
    std::unique_ptr<TfmTBYAbout> fmTBYAbout;       // null until About is first chosen
    std::unique_ptr<TfmTBYcongrats> fmTBYcongrats; // null until a line is first finished

private:
    QElapsedTimer FStarted; // since the main window was created
};

// Runs the game in the application that exists: creates its windows over the methods
// folder, shows the main window (BeforeShow, when given, sees it first) and runs the event
// loop. Returns the program's exit status: that of the event loop when the ringer ends
// the game, 1 after a fatal error, which also ends it.
int RunGame(const std::filesystem::path& MethodsFolder,
            const std::function<void(TfmTBY&)>& BeforeShow = {});

} // namespace tellaby
