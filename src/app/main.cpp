// Tellaby: trace a bell's line through a ringing method.
#include "app/EndAfterFirstPaint.h"
#include "ui/MainWindow.h"
#include "ui/TellabyApplication.h"
#include "ui/TellabyWindows.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <filesystem>

namespace {

// Without a display Qt would abort; say so in one line instead.
bool displayMissing()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")) &&
        !platform.startsWith(QLatin1String("wayland")))
        return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (displayMissing()) {
        std::fprintf(stderr, "tellaby: no display to open a window on (DISPLAY and WAYLAND_DISPLAY "
                             "are unset); start it from a desktop session, or headless with "
                             "xvfb-run\n");
        return 1;
    }

    tellaby::TellabyApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tellaby"));
    // Lets a desktop match the window to its menu entry and icon.
    app.setDesktopFileName(QStringLiteral("example.quenfold.tellaby"));
    EndAfterFirstPaint EndAfterFirstPaint;

    const std::filesystem::path folder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    const bool EndAfterFirstFrame =
        qEnvironmentVariableIntValue("TELLABY_QUIT_AFTER_FIRST_PAINT") != 0;
    return tellaby::runGame(folder, [&](tellaby::MainWindow& window) {
        if (EndAfterFirstFrame)
            window.installEventFilter(&EndAfterFirstPaint);
    });
}
