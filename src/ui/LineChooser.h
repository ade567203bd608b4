#pragma once

#include "store/StoredMethod.h"

#include <QObject>

#include <memory>
#include <vector>

namespace tellaby {

class DropDownList;
class LineSession;
class LineSources;
class MethodDatabase;
class MethodList;

// The line the ringer chose in the method list (a methods-file method, or a recent library,
// own or built-in method), or by Find or Progress, built into the line session, with the game's
// fallbacks: a recent method that has gone, a stored method whose entry left the list, a
// method that does not build at start-up. It tells its messages; whoever shows the line
// shows each line built.
class LineChooser : public QObject {
    Q_OBJECT
public:
    LineChooser(LineSession& session, const LineSources& sources, DropDownList* list,
                QObject* parent = nullptr);
    ~LineChooser() override;

    MethodList& list() const { return *m_list; }
    // Null: no database, and only the methods file's methods. Not owned.
    void setDatabase(MethodDatabase* database) { m_database = database; }
    // The methods-file method a start falls back to when the list's choice cannot be traced.
    void setFallback(int index) { m_fallback = index; }

    // Builds the line the list's choice names.
    void chooseListed();
    // Builds a method's line and chooses it in the list; false, having said why for a
    // stored one, when it cannot be traced.
    bool choose(const MethodRef& method);
    // Lists the recent methods again, keeping the choice where it can.
    void listRecent();
    // The own method being traced was deleted: the line goes back to the methods file's
    // method traced last, or the first. False when there is none.
    bool dropStoredMethod();

    // The list index of the line being traced, -1 for none.
    int lineIndex() const;
    bool tracesStoredMethod() const;
    // The methods file's method built last, -1 for none.
    int lastFileMethod() const { return m_lastFileMethod; }
    // The methods the ringer has traced lately, for Find's ranking.
    std::vector<QString> recentTitles() const;

signals:
    // A choice is made: the caption's word on the last line no longer stands.
    void choosing();
    // A line was built into the session: show it and start it.
    void lineBuilt();
    // The recent list changed.
    void recentChanged();
    // Nothing can be traced: the program ends, with this message.
    void failed(const QString& message);

private:
    bool buildFileLine(int index, QString& error);
    bool buildStoredLine(const MethodRef& ref, QString& error);
    bool rebuild();

    LineSession& m_session;
    const LineSources& m_sources;
    std::unique_ptr<MethodList> m_list;
    MethodDatabase* m_database = nullptr;
    int m_lastFileMethod = -1;
    int m_fallback = 0;
};

} // namespace tellaby
