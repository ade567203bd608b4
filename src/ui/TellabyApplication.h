#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace tellaby {

// The application object. Every event is delivered through notify(), which catches
// whatever an event handler let escape and hands it to the application-wide error
// handler, so that no exception ever travels through Qt itself.
class TTellabyApplication : public QApplication {
    Q_OBJECT
public:
    TTellabyApplication(int& Argc, char** Argv);

    bool notify(QObject* Receiver, QEvent* Event) override;

    using TExceptionEvent = std::function<void(QObject* Sender, const std::exception& E)>;
    // The application-wide error handler; without one, the error is printed and the
    // program ends.
    TExceptionEvent OnException;

    // Hands an error to the application-wide handler, as notify() does.
    void HandleException(QObject* Sender, const std::exception& E);

    static TTellabyApplication* Instance();
};

} // namespace tellaby
