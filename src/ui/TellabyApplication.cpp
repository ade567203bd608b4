#include "TellabyApplication.h"

#include <cstdio>
#include <stdexcept>

namespace tellaby {

TTellabyApplication::TTellabyApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

bool TTellabyApplication::notify(QObject* Receiver, QEvent* Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception& E) {
        HandleException(Receiver, E);
    } catch (...) {
        HandleException(Receiver, std::runtime_error("Unknown error"));
    }
    return false;
}

void TTellabyApplication::HandleException(QObject* Sender, const std::exception& E)
{
    if (OnException) {
        OnException(Sender, E);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", qPrintable(applicationName()), E.what());
    exit(1);
}

TTellabyApplication* TTellabyApplication::Instance()
{
    return qobject_cast<TTellabyApplication*>(QCoreApplication::instance());
}

} // namespace tellaby
