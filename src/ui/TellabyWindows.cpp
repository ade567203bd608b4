#include "TellabyWindows.h"

#include "ui/uTBY.h"
#include "ui/uTBYAbout.h"
#include "ui/uTBYcongrats.h"

namespace tellaby {

TTellabyWindows::TTellabyWindows(const std::filesystem::path& MethodsFolder)
    : fmTBY(std::make_unique<TfmTBY>(MethodsFolder)), fmTBYAbout(std::make_unique<TfmTBYAbout>()),
      fmTBYcongrats(std::make_unique<TfmTBYcongrats>())
{
    fmTBY->fmTBYAbout = fmTBYAbout.get();
    fmTBY->fmTBYcongrats = fmTBYcongrats.get();
}

// The members go in the reverse of their order, the main window last.
TTellabyWindows::~TTellabyWindows() = default;

} // namespace tellaby
