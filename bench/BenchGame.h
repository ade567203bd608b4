#pragma once

#include "ui/Dialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <Qt>
#include <memory>

class QObject;

namespace tellaby {
class LineGrid;
class MainWindow;
class Trace;
struct TellabyWindows;
} // namespace tellaby

namespace tellaby::bench {

// The game's three windows over a temporary methods folder (the game writes its built-in
// library there), shown and with the grid focused, for benchmarks to drive. Messages and
// the mistake sound are caught and counted instead of shown or sounded, so nothing
// blocks. Needs the application object and a BenchHome.
class BenchGame {
public:
    BenchGame();
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // False, with the reason, when the window did not come up with a line to trace.
    bool ready(QString& why) const;
    MainWindow& window() const;
    // The grid of the line, and the line being traced.
    LineGrid& grid() const;
    const Trace& trace() const;

    // Chooses the method and the working bell as a user does in the lists; the new line
    // is built and painted before this returns.
    bool chooseMethod(const QString& name);
    void chooseBell(int bell);

    // The working bell's place (1 to Bells) in Row.
    int placeOf(int row) const;
    // Starts the line again (as Start Again does) and rings it correctly down to Row
    // with the digit keys; everything it invalidated is painted.
    void restartAt(int row);

    // One press and release of a key, handed to the main window's platform window as the
    // platform hands a real key to Qt: shortcuts first, then the widget with the focus.
    // Nothing else is processed: whatever the key invalidated stays to be painted.
    void pressKey(Qt::Key key, const QString& text,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The digit key for a place, 1 to 8; the texts are made once, so a key press makes
    // no string of its own.
    void pressPlace(int place);

    // Delivers every posted event, as the event loop does on its next pass: among them
    // the update request that Qt posts on the first invalidation after a paint, which
    // paints every invalidated area and flushes it to the platform window. (Delivering
    // only the update requests would leave the delivered entries in Qt's posted-event
    // list, which then grows and slows every later post and delivery.)
    static void flushPaint();

    // Paint events the grid's viewport has had since the game started.
    int gridPaints() const;

    int messages = 0;
    int beeps = 0;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TellabyWindows> m_windows;
    std::unique_ptr<QObject> m_paintCounter;
    MessageFunction m_oldMessage;
    BeepFunction m_oldBeep;
};

} // namespace tellaby::bench
