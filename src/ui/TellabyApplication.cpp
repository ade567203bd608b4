/*
 * Wraps every event delivery in a try block: an exception from a handler goes to handleException,
 * which calls onException when one is set, or else prints the message and ends the program with
 * status 1.
 */
#include "TellabyApplication.h"

#include <cstdio>
#include <stdexcept>

namespace tellaby {

TellabyApplication::TellabyApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TellabyApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        handleException(receiver, e);
    } catch (...) {
        handleException(receiver, std::runtime_error("Unknown error"));
    }
    // A delivery that threw counts as not handled.
    return false;
}

void TellabyApplication::handleException(QObject* sender, const std::exception& e)
{
    if (onException) {
        onException(sender, e);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", qPrintable(applicationName()), e.what());
    exit(1);
}

TellabyApplication* TellabyApplication::instance()
{
    return qobject_cast<TellabyApplication*>(QCoreApplication::instance());
}

} // namespace tellaby
