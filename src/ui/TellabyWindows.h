#pragma once

#include <filesystem>
#include <memory>

namespace tellaby {

class TfmTBY;
class TfmTBYAbout;
class TfmTBYcongrats;

// The program's three windows, created in their order: the main window first (its
// creation loads the methods and the settings), then the About window and the
// end-of-line window, both hidden. They are destroyed in the reverse order, the main
// window last, which writes the settings.
struct TTellabyWindows {
    explicit TTellabyWindows(const std::filesystem::path& MethodsFolder);
    ~TTellabyWindows();
    TTellabyWindows(const TTellabyWindows&) = delete;
    TTellabyWindows& operator=(const TTellabyWindows&) = delete;

    std::unique_ptr<TfmTBY> fmTBY;
    std::unique_ptr<TfmTBYAbout> fmTBYAbout;
    std::unique_ptr<TfmTBYcongrats> fmTBYcongrats;
};

} // namespace tellaby
