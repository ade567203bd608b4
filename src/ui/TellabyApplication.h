#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace tellaby {

// The application object. Every event is delivered through notify(), which catches
// whatever an event handler let escape and hands it to the application-wide error
// handler, so that no exception ever travels through Qt itself.
class TellabyApplication : public QApplication {
    Q_OBJECT
public:
    TellabyApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    using ExceptionEvent = std::function<void(QObject* sender, const std::exception& e)>;
    // The application-wide error handler; without one, the error is printed and the
    // program ends.
    ExceptionEvent onException;

    // Hands an error to the application-wide handler, as notify() does.
    void handleException(QObject* sender, const std::exception& e);

    static TellabyApplication* instance();
};

} // namespace tellaby
