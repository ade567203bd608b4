#pragma once

#include "store/OwnMethodCheck.h"
#include "store/StoredMethod.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QSqlError;

namespace tellaby {

// The user's SQLite database of methods: the imported methods library, the user's own
// methods and the recently chosen ones. Each object has a connection of its own, so
// several (the game, the companion, tests) can be open at once. Nothing is read until
// asked: opening only checks the file and its format.
class MethodDatabase {
public:
    // Format 2 adds the ringer's calls and recent touches, format 3 the practice history,
    // format 4 the striking of attempts rung in Ring; a file of an earlier format is
    // upgraded when it is opened for writing.
    static constexpr int SchemaVersion = 5;
    static constexpr int MaxRecentTouches = 5;
    static constexpr int MaxCallingLength = 1000;
    static constexpr int MaxRecent = 12;
    static constexpr int MaxTitleLength = OwnMethodCheck::MaxTitleLength;

    // <application data folder>/tellaby.sqlite
    static QString defaultPath();

    explicit MethodDatabase(QString path = defaultPath());
    ~MethodDatabase();
    MethodDatabase(const MethodDatabase&) = delete;
    MethodDatabase& operator=(const MethodDatabase&) = delete;

    // Opens the file, creating it and its folder on first use. Fails with errorString()
    // for a file that is damaged, not a database, another program's or a newer version's,
    // locked by another program, or that cannot be written; the file is left as it was.
    // The file is then kept in write-ahead-log mode where the file system allows it.
    bool open();
    // Opens the file for reading only, as the companion does: creates and changes nothing
    // (no folder, no tables, no write lock). Fails as open() does, and for a file that is
    // not there or holds no tables yet; the methods can then be read, but not changed.
    // A file in write-ahead-log mode is read as well while the game writes it; when the
    // game is not running, the empty -wal and -shm files SQLite makes beside it for the
    // read are removed again on closing.
    bool openReadOnly();
    bool isOpen() const { return m_open; }
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    // The Qt SQL connection, for the importer and the practice history in this folder.
    QString connectionName() const { return m_connection; }
    // Whether the practice history's tables are there: not in a file of an earlier format
    // opened read-only.
    bool hasHistory() const { return m_open && m_hasFormat3; }
    // Attempts keep their striking (format 4).
    bool hasStriking() const { return m_open && m_hasFormat4; }
    // Attempts say a handbell pair's second bell (format 5).
    bool hasSecondBell() const { return m_open && m_hasFormat5; }
    // Whether the file is in write-ahead-log mode (opened for writing, on a file system
    // that allows it); else SQLite's rollback journal keeps it safe.
    bool usesWriteAheadLog() const { return m_open && m_wal; }

    // The SQL condition that the method of a row (its columns source and title, Row being the
    // table's name or alias) is still there: a methods-file method always, a library or own
    // method while the database holds it. The store's one way of asking.
    static QString methodThereSql(const QString& row);

    // SQLite's error in the words of the messages: "another program is using it (...)",
    // "it is damaged or is not a database (...)", ...
    static QString describe(const QSqlError& error);

    int libraryCount() const;
    // Every library and own method, ordered by title case-insensitively: for Find.
    std::vector<MethodSummary> allMethods() const;
    // The same, one at a time, without a list of them all; in no particular order unless
    // ByTitle (sorting costs the database several times the reading).
    void forEachMethod(const std::function<void(MethodSummary&&)>& take,
                       bool byTitle = false) const;
    std::optional<StoredMethod> method(const MethodRef& ref) const;
    // A library method of that title, else an own one; case-insensitively.
    std::optional<StoredMethod> findByTitle(const QString& title) const;
    // Whether the imported library has a method of that title, case-insensitively: an own
    // method may take the title, but the ringer should be told, since the two then look
    // alike in every list.
    bool libraryHasTitle(const QString& title) const;

    // The user's own methods. Each checks the method by OwnMethodCheck first; Error gets the
    // reason when it fails.
    bool addOwnMethod(const QString& title, int stage, const QString& notation, QString* error);
    // A rename carries the method's place in the recent list with it.
    bool updateOwnMethod(const QString& oldTitle, const QString& title, int stage,
                         const QString& notation, QString* error);
    // Removes the method, its place in the recent list, its calls and touches and its
    // practice history.
    bool deleteOwnMethod(const QString& title, QString* error);
    // Whether another of the ringer's own methods has the title (case-insensitively); a
    // title equal to KeepTitle, the one being edited, is not taken.
    bool ownTitleTaken(const QString& title, const QString& keepTitle = QString()) const;

    // The methods chosen last, newest first, at most MaxRecent. Library and own methods
    // that are no longer there are left out.
    std::vector<MethodRef> recentMethods() const;
    // Puts the method at the front of the recent list (moving it if already there).
    bool noteChosen(const MethodRef& ref);

    // The ringer's own bob and single for a method (any source; methods-file methods by
    // title), as standard notation; empty texts mean the method's default calls.
    MethodCallTexts calls(const MethodRef& ref) const;
    // Stores them (both empty: back to the defaults). The notation is checked by the caller.
    bool setCalls(const MethodRef& ref, const MethodCallTexts& texts, QString* error);
    // The callings of the method's touches chosen last, newest first, at most
    // MaxRecentTouches.
    std::vector<QString> recentTouches(const MethodRef& ref) const;
    // Puts a calling at the front of the method's recent touches; Error gets the reason
    // when it fails.
    bool noteTouch(const MethodRef& ref, const QString& calling, QString* error = nullptr);

private:
    bool failOpen(const QString& why);
    void closeConnection();
    bool openConnection(bool readOnly);
    bool checkSchema(bool readOnly, int version);
    bool upgradeSchema(int version);
    void useWriteAheadLog();
    bool exists(const MethodRef& ref) const;
    bool checkOwnMethod(const QString& title, int stage, const QString& notation,
                        const QString& keepTitle, QString* error, int* changes, int* leadLength,
                        QString* leadHead) const;

    QString m_path;
    QString m_connection;
    QString m_error;
    bool m_open = false;
    bool m_hasFormat2 = false; // the calls and touches tables are there
    bool m_hasFormat3 = false; // the practice history's tables are there
    bool m_hasFormat4 = false; // attempts have their striking column
    bool m_hasFormat5 = false; // attempts have their second bell
    bool m_wal = false;
    bool m_readerMadeLog = false; // opened read-only, SQLite made the log beside the file
};

} // namespace tellaby
