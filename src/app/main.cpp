// Tellaby: trace a bell's line through a ringing method.
#include "app/EndAfterFirstPaint.h"
#include "ui/TellabyApplication.h"
#include "ui/TellabyWindows.h"
#include "ui/uTBY.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <filesystem>

namespace {

// Without a display Qt would abort; say so in one line instead.
bool DisplayMissing()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const QString Platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!Platform.isEmpty() && !Platform.startsWith(QLatin1String("xcb")) &&
        !Platform.startsWith(QLatin1String("wayland")))
        return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (DisplayMissing()) {
        std::fprintf(stderr, "tellaby: no display to open a window on (DISPLAY and WAYLAND_DISPLAY "
                             "are unset); start it from a desktop session, or headless with "
                             "xvfb-run\n");
        return 1;
    }

    tellaby::TTellabyApplication App(argc, argv);
    App.setApplicationName(QStringLiteral("Tellaby"));
    // Lets a desktop match the window to its menu entry and icon.
    App.setDesktopFileName(QStringLiteral("example.quenfold.tellaby"));
    TEndAfterFirstPaint EndAfterFirstPaint;

    const std::filesystem::path Folder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    const bool EndAfterFirstFrame =
        qEnvironmentVariableIntValue("TELLABY_QUIT_AFTER_FIRST_PAINT") != 0;
    return tellaby::RunGame(Folder, [&](tellaby::TfmTBY& Window) {
        if (EndAfterFirstFrame)
            Window.installEventFilter(&EndAfterFirstPaint);
    });
}
