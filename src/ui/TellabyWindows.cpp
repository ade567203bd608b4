#include "TellabyWindows.h"

#include "ui/MarqueeStatus.h"
#include "ui/uTBY.h"
#include "ui/uTBYAbout.h"
#include "ui/uTBYcongrats.h"

#include <QApplication>

namespace tellaby {

TTellabyWindows::TTellabyWindows(const std::filesystem::path& MethodsFolder)
    : fmTBY(std::make_unique<TfmTBY>(MethodsFolder))
{
    FStarted.start();
    fmTBY->OnCreateAbout = [this] {
        fmTBYAbout = std::make_unique<TfmTBYAbout>();
        return fmTBYAbout.get();
    };
    fmTBY->OnCreateCongrats = [this] {
        fmTBYcongrats = std::make_unique<TfmTBYcongrats>();
        // Its marquee stands where it would had the window been there from the start.
        fmTBYcongrats->msCongrats->Resume(FStarted.elapsed());
        return fmTBYcongrats.get();
    };
}

// The members go in the reverse of their order, the main window last.
TTellabyWindows::~TTellabyWindows() = default;

int RunGame(const std::filesystem::path& MethodsFolder,
            const std::function<void(TfmTBY&)>& BeforeShow)
{
    TTellabyWindows Windows(MethodsFolder);
    // A methods file that failed to load has already been reported: end at once.
    if (Windows.fmTBY->Terminated())
        return 1;
    if (BeforeShow)
        BeforeShow(*Windows.fmTBY);
    Windows.fmTBY->show();
    const int Status = QApplication::exec();
    // A fatal error closes the window as the ringer would, but the program has failed.
    return Windows.fmTBY->Terminated() ? 1 : Status;
}

} // namespace tellaby
