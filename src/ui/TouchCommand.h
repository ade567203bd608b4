#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tellaby {

class LineSession;
class LineSources;
class MethodDatabase;
class TouchDialog;

// Method > Touch: the Touch dialog over the line session, which checks each calling as it
// is typed; Ring Touch keeps the calls as the ringer's own and the calling among the
// method's recent touches, and rings the touch.
class TouchCommand : public QObject {
    Q_OBJECT
public:
    // The ringer goes back to Grid afterwards.
    TouchCommand(LineSession& session, const LineSources& sources, QWidget* window, QWidget* grid);
    ~TouchCommand() override;

    // Null: no database; the calls then last as long as the game. Not owned.
    void setDatabase(MethodDatabase* database) { m_database = database; }
    void open();

signals:
    void plainCourseChosen();
    // The touch is the line built: start it.
    void touchRung();

private:
    // How the method's calling is written, and the calls it cannot have.
    void explainCalling(TouchDialog& dialog) const;
    void accepted();

    LineSession& m_session;
    const LineSources& m_sources;
    QWidget* m_window;
    QWidget* m_grid;
    MethodDatabase* m_database = nullptr;
    QPointer<TouchDialog> m_dialog; // its checks call back here: it goes first
};

} // namespace tellaby
