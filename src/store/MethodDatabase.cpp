#include "MethodDatabase.h"

#include "engine/PlainCourse.h"
#include "store/OwnMethodCheck.h"
#include "store/WriteTransaction.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <string>

namespace tellaby {

namespace {

// The tables and the version they make; titles compare case-insensitively everywhere.
const char* const SchemaStatements[] = {
    "CREATE TABLE library_method ("
    " id INTEGER PRIMARY KEY,"
    " title TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL,"
    " classification TEXT NOT NULL,"
    " stage INTEGER NOT NULL,"
    " notation TEXT NOT NULL,"
    " changes INTEGER NOT NULL,"
    " lead_length INTEGER NOT NULL,"
    " lead_head TEXT NOT NULL)",
    "CREATE UNIQUE INDEX library_method_title ON library_method (title)",
    "CREATE TABLE own_method ("
    " id INTEGER PRIMARY KEY,"
    " title TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " stage INTEGER NOT NULL,"
    " notation TEXT NOT NULL,"
    " changes INTEGER NOT NULL,"
    " lead_length INTEGER NOT NULL,"
    " lead_head TEXT NOT NULL)",
    // chosen: a sequence number, larger for a later choice.
    "CREATE TABLE recent_method ("
    " source INTEGER NOT NULL,"
    " title TEXT NOT NULL COLLATE NOCASE,"
    " chosen INTEGER NOT NULL,"
    " PRIMARY KEY (source, title))",
};

// What format 2 adds to format 1: the ringer's own calls for a method (empty text: the
// method's default call), and the touches chosen last for each method.
const char* const Format2Statements[] = {
    "CREATE TABLE method_call ("
    " source INTEGER NOT NULL,"
    " title TEXT NOT NULL COLLATE NOCASE,"
    " bob TEXT NOT NULL,"
    " single TEXT NOT NULL,"
    " PRIMARY KEY (source, title))",
    "CREATE TABLE recent_touch ("
    " source INTEGER NOT NULL,"
    " title TEXT NOT NULL COLLATE NOCASE,"
    " calling TEXT NOT NULL,"
    " chosen INTEGER NOT NULL,"
    " PRIMARY KEY (source, title, calling))",
};

// What format 3 adds: the practice history. One row per line finished or abandoned
// (methods named as the other tables name them: source and title), and its mistakes in
// the order they were made. touch is empty for a plain course; finished_at is ISO-8601
// UTC; finished is 1 for a line rung to its end, 0 for one abandoned.
const char* const Format3Statements[] = {
    "CREATE TABLE attempt ("
    " id INTEGER PRIMARY KEY,"
    " source INTEGER NOT NULL,"
    " title TEXT NOT NULL COLLATE NOCASE,"
    " stage INTEGER NOT NULL,"
    " bell INTEGER NOT NULL,"
    " touch TEXT NOT NULL,"
    " start_place_bell INTEGER NOT NULL,"
    " one_lead INTEGER NOT NULL,"
    " changes INTEGER NOT NULL,"
    " mistakes INTEGER NOT NULL,"
    " milliseconds INTEGER NOT NULL,"
    " finished_at TEXT NOT NULL,"
    " finished INTEGER NOT NULL)",
    "CREATE INDEX attempt_method ON attempt (source, title, id)",
    "CREATE TABLE attempt_mistake ("
    " attempt_id INTEGER NOT NULL REFERENCES attempt (id) ON DELETE CASCADE,"
    " row INTEGER NOT NULL,"
    " place_bell INTEGER NOT NULL)",
    "CREATE INDEX attempt_mistake_attempt ON attempt_mistake (attempt_id)",
};

// What format 4 adds: the striking of an attempt rung in Ring (StrikingRecord's text), NULL
// for a line traced by keys.
const char* const Format4Statements[] = {
    "ALTER TABLE attempt ADD COLUMN striking TEXT",
};

// What format 5 adds: a handbell pair's second (higher) bell of an attempt, 0 for one bell.
const char* const Format5Statements[] = {
    "ALTER TABLE attempt ADD COLUMN second_bell INTEGER NOT NULL DEFAULT 0",
};

// Statements that prepare only when every table has the columns this version reads.
const char* const SchemaChecks[] = {
    "SELECT title, name, classification, stage, notation, changes, lead_length, lead_head "
    "FROM library_method LIMIT 0",
    "SELECT title, stage, notation, changes, lead_length, lead_head FROM own_method LIMIT 0",
    "SELECT source, title, chosen FROM recent_method LIMIT 0",
};
const char* const Format2Checks[] = {
    "SELECT source, title, bob, single FROM method_call LIMIT 0",
    "SELECT source, title, calling, chosen FROM recent_touch LIMIT 0",
};
const char* const Format3Checks[] = {
    "SELECT id, source, title, stage, bell, touch, start_place_bell, one_lead, changes, "
    "mistakes, milliseconds, finished_at, finished FROM attempt LIMIT 0",
    "SELECT attempt_id, row, place_bell FROM attempt_mistake LIMIT 0",
};
const char* const Format4Checks[] = {
    "SELECT striking FROM attempt LIMIT 0",
};
const char* const Format5Checks[] = {
    "SELECT second_bell FROM attempt LIMIT 0",
};

QAtomicInteger<int> connectionCounter;

// SQLite's result codes, as the Qt driver reports them.
enum SqliteCode { Busy = 5, Locked = 6, ReadOnly = 8, CantOpen = 14, Corrupt = 11, NotADb = 26 };

QSqlDatabase connectionOf(const QString& name)
{
    return QSqlDatabase::database(name, false);
}

bool execAll(QSqlQuery& query, const char* sql)
{
    return query.exec(QString::fromLatin1(sql));
}

int sourceNumber(MethodSource source)
{
    return static_cast<int>(source);
}

std::optional<StoredMethod> readMethod(QSqlQuery& query, MethodSource source)
{
    if (!query.exec() || !query.next())
        return std::nullopt;
    StoredMethod m;
    m.ref = {source, query.value(0).toString()};
    m.stage = query.value(1).toInt();
    m.notation = query.value(2).toString();
    m.changes = query.value(3).toInt();
    m.leadLength = query.value(4).toInt();
    m.leadHead = query.value(5).toString();
    m.name = query.value(6).toString();
    m.classification = query.value(7).toString();
    return m;
}

} // namespace

QString MethodDatabase::describe(const QSqlError& error)
{
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff; // the primary code
    if (ok) {
        switch (code) {
        case Busy:
        case Locked:
            return QStringLiteral("another program is using it (%1)").arg(detail);
        case ReadOnly:
            return QStringLiteral("it cannot be written (%1)").arg(detail);
        case Corrupt:
        case NotADb:
            return QStringLiteral("it is damaged or is not a database (%1)").arg(detail);
        case CantOpen:
            return QStringLiteral("it cannot be opened (%1)").arg(detail);
        default:
            break;
        }
    }
    return detail;
}

QString MethodDatabase::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/tellaby.sqlite");
}

MethodDatabase::MethodDatabase(QString path)
    : m_path(std::move(path)),
      m_connection(
          QStringLiteral("tellaby-methods-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

MethodDatabase::~MethodDatabase()
{
    closeConnection();
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::removeDatabase(m_connection);
}

void MethodDatabase::closeConnection()
{
    {
        QSqlDatabase db = connectionOf(m_connection);
        if (db.isValid())
            db.close();
    }
    // SQLite gives any reader of a file in write-ahead-log mode the log and its index, and
    // only a connection that may write removes them, as the last one to close the file. A
    // connection of our own that reads and closes does that when no other program has the
    // file open; the empty log holds nothing to copy into the file, which is not written.
    if (!m_readerMadeLog)
        return;
    m_readerMadeLog = false;
    const QString name = m_connection + QStringLiteral("-tidy");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool MethodDatabase::failOpen(const QString& why)
{
    m_error = QStringLiteral("The methods database %1 cannot be used: %2.")
                  .arg(QDir::toNativeSeparators(m_path), why);
    closeConnection();
    m_open = false;
    return false;
}

bool MethodDatabase::open()
{
    return openConnection(false);
}

bool MethodDatabase::openReadOnly()
{
    return openConnection(true);
}

bool MethodDatabase::openConnection(bool readOnly)
{
    m_error.clear();
    if (m_open)
        return true;
    const QFileInfo file(m_path);
    const QString folder = file.absolutePath();
    if (readOnly) {
        if (!file.exists())
            return failOpen(QStringLiteral("it does not exist"));
    } else {
        if (!QDir().mkpath(folder))
            return failOpen(QStringLiteral("its folder %1 cannot be created")
                                .arg(QDir::toNativeSeparators(folder)));
        // SQLite writes its journal beside the file: without a writable folder nothing can
        // be saved.
        if (!QFileInfo(folder).isWritable())
            return failOpen(QStringLiteral("its folder %1 cannot be written")
                                .arg(QDir::toNativeSeparators(folder)));
    }
    if (file.exists() && !file.isFile())
        return failOpen(QStringLiteral("it is not a file"));

    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? connectionOf(m_connection)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid())
        return failOpen(QStringLiteral("the SQLite driver of Qt is not installed"));
    db.setDatabaseName(m_path);
    // Another program (the companion) may hold the file for a moment: wait for at most a
    // second, then say so rather than hang. The journal mode is set once the file is known
    // to be ours (useWriteAheadLog).
    db.setConnectOptions(readOnly
                             ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000;QSQLITE_OPEN_READONLY")
                             : QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    const QString log = m_path + QStringLiteral("-wal");
    const QString logIndex = m_path + QStringLiteral("-shm");
    const bool logBeside = QFileInfo::exists(log) || QFileInfo::exists(logIndex);
    if (!db.open())
        return failOpen(describe(db.lastError()));

    QSqlQuery query(db);
    // The history's mistakes go with their attempt. Outside a transaction, or it does nothing.
    execAll(query, "PRAGMA foreign_keys = ON");
    const bool versionRead = execAll(query, "PRAGMA user_version") && query.next();
    // The first read made them, if the file is in write-ahead-log mode.
    m_readerMadeLog =
        readOnly && !logBeside && (QFileInfo::exists(log) || QFileInfo::exists(logIndex));
    if (!versionRead)
        return failOpen(describe(query.lastError()));
    const int version = query.value(0).toInt();
    query.finish();
    if (version > SchemaVersion)
        return failOpen(QStringLiteral("it was written by a newer version of Tellaby (format "
                                       "%1; this version reads format %2)")
                            .arg(version)
                            .arg(SchemaVersion));
    if (version == 0) {
        if (!execAll(query, "SELECT count(*) FROM sqlite_master") || !query.next())
            return failOpen(describe(query.lastError()));
        const int objects = query.value(0).toInt();
        query.finish();
        if (objects != 0)
            return failOpen(QStringLiteral("it holds another program's data"));
        if (readOnly)
            return failOpen(QStringLiteral("it holds no tables yet"));
        if (!upgradeSchema(0))
            return false;
    } else if (!checkSchema(readOnly, version)) {
        return false;
    } else if (version < SchemaVersion && !readOnly && !upgradeSchema(version)) {
        return false;
    }
    // A database of an earlier format read without writing has only that format's tables.
    m_hasFormat2 = version == 0 || version >= 2 || !readOnly;
    m_hasFormat3 = version == 0 || version >= 3 || !readOnly;
    m_hasFormat4 = version == 0 || version >= 4 || !readOnly;
    m_hasFormat5 = version == 0 || version >= 5 || !readOnly;
    m_wal = false;
    if (!readOnly)
        useWriteAheadLog();
    m_open = true;
    return true;
}

void MethodDatabase::useWriteAheadLog()
{
    // The write-ahead log: recording a line appends to the log instead of rewriting pages
    // and a journal, the companion reads while the game writes, and a killed process
    // loses nothing committed. Synchronous FULL syncs the log at every commit, so a power
    // cut loses nothing committed either; a commit is one small write at the end of a line,
    // never during a move. Where the file system refuses the log (no shared memory, as on
    // some network folders) SQLite keeps its rollback journal, which is just as safe, and
    // the game carries on. The mode is stored in the file and needs no transaction open.
    QSqlQuery query(connectionOf(m_connection));
    if (execAll(query, "PRAGMA journal_mode = WAL") && query.next())
        m_wal = query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    query.finish();
    execAll(query, "PRAGMA synchronous = FULL");
}

bool MethodDatabase::upgradeSchema(int version)
{
    // The tables of every format after Version (0: a new file) in one transaction: a
    // failure leaves the file as it was.
    QSqlDatabase db = connectionOf(m_connection);
    WriteTransaction transaction(db);
    if (!transaction.began())
        return failOpen(describe(transaction.error()));
    QSqlQuery query(db);
    bool ok = true;
    if (version < 1)
        for (const char* sql : SchemaStatements)
            ok = ok && execAll(query, sql);
    if (version < 2)
        for (const char* sql : Format2Statements)
            ok = ok && execAll(query, sql);
    if (version < 3)
        for (const char* sql : Format3Statements)
            ok = ok && execAll(query, sql);
    if (version < 4)
        for (const char* sql : Format4Statements)
            ok = ok && execAll(query, sql);
    for (const char* sql : Format5Statements)
        ok = ok && execAll(query, sql);
    ok = ok && query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
    if (!ok)
        return failOpen(describe(query.lastError()));
    if (!transaction.commit())
        return failOpen(describe(transaction.error()));
    return true;
}

bool MethodDatabase::checkSchema(bool readOnly, int version)
{
    QSqlDatabase db = connectionOf(m_connection);
    QSqlQuery query(db);
    std::vector<const char*> checks(std::begin(SchemaChecks), std::end(SchemaChecks));
    if (version >= 2)
        checks.insert(checks.end(), std::begin(Format2Checks), std::end(Format2Checks));
    if (version >= 3)
        checks.insert(checks.end(), std::begin(Format3Checks), std::end(Format3Checks));
    if (version >= 4)
        checks.insert(checks.end(), std::begin(Format4Checks), std::end(Format4Checks));
    if (version >= 5)
        checks.insert(checks.end(), std::begin(Format5Checks), std::end(Format5Checks));
    for (const char* sql : checks) {
        if (!query.prepare(QString::fromLatin1(sql))) {
            const QSqlError error = query.lastError();
            // A table of the wrong shape is an SQL error, not SQLite's damage code.
            if (error.type() == QSqlError::StatementError &&
                (error.nativeErrorCode().toInt() & 0xff) == 1)
                return failOpen(QStringLiteral("its tables are not the ones Tellaby writes"));
            return failOpen(describe(error));
        }
    }
    if (readOnly)
        return true;
    // Claims the write lock for a moment: a database that another program holds, or
    // that is read-only, is refused now rather than at the first save.
    if (!execAll(query, "BEGIN IMMEDIATE"))
        return failOpen(describe(query.lastError()));
    if (!execAll(query, "ROLLBACK"))
        return failOpen(describe(query.lastError()));
    return true;
}

int MethodDatabase::libraryCount() const
{
    if (!m_open)
        return 0;
    QSqlQuery query(connectionOf(m_connection));
    if (!execAll(query, "SELECT count(*) FROM library_method") || !query.next())
        return 0;
    return query.value(0).toInt();
}

std::vector<MethodSummary> MethodDatabase::allMethods() const
{
    std::vector<MethodSummary> list;
    if (m_open)
        list.reserve(static_cast<std::size_t>(libraryCount()) + 64);
    forEachMethod([&list](MethodSummary&& m) { list.push_back(std::move(m)); }, true);
    return list;
}

void MethodDatabase::forEachMethod(const std::function<void(MethodSummary&&)>& take,
                                   bool byTitle) const
{
    if (!m_open)
        return;
    QSqlQuery query(connectionOf(m_connection));
    query.setForwardOnly(true);
    // One pass over every row gains nothing from a page cache: a small one for the pass
    // keeps the memory of the game with Find open close to the game's without.
    int cacheSize = 0;
    if (execAll(query, "PRAGMA cache_size") && query.next())
        cacheSize = query.value(0).toInt();
    execAll(query, "PRAGMA cache_size = -256");
    const char* const all = "SELECT 1, title, stage, changes FROM library_method"
                            " UNION ALL SELECT 2, title, stage, changes FROM own_method";
    const std::string sql = byTitle ? std::string(all) + " ORDER BY 2 COLLATE NOCASE, 1" : all;
    if (execAll(query, sql.c_str())) {
        while (query.next()) {
            MethodSummary m;
            m.ref.source = query.value(0).toInt() == 1 ? MethodSource::Library : MethodSource::Own;
            m.title = query.value(1).toString();
            m.ref.title = m.title; // shares the text
            m.stage = query.value(2).toInt();
            m.changes = query.value(3).toInt();
            take(std::move(m));
        }
    }
    query.finish();
    if (cacheSize != 0)
        execAll(query, ("PRAGMA cache_size = " + std::to_string(cacheSize)).c_str());
    execAll(query, "PRAGMA shrink_memory");
}

std::optional<StoredMethod> MethodDatabase::method(const MethodRef& ref) const
{
    if (!m_open)
        return std::nullopt;
    QSqlQuery query(connectionOf(m_connection));
    if (ref.source == MethodSource::Library) {
        query.prepare(
            QStringLiteral("SELECT title, stage, notation, changes, lead_length, lead_head, name, "
                           "classification FROM library_method WHERE title = ?"));
    } else if (ref.source == MethodSource::Own) {
        query.prepare(
            QStringLiteral("SELECT title, stage, notation, changes, lead_length, lead_head, '', '' "
                           "FROM own_method WHERE title = ?"));
    } else {
        return std::nullopt;
    }
    query.addBindValue(ref.title);
    return readMethod(query, ref.source);
}

std::optional<StoredMethod> MethodDatabase::findByTitle(const QString& title) const
{
    if (auto m = method({MethodSource::Library, title}))
        return m;
    return method({MethodSource::Own, title});
}

QString MethodDatabase::methodThereSql(const QString& row)
{
    // The methods file's titles and the built-in methods are the game's to check.
    return QStringLiteral("(%1.source IN (0, 3)"
                          " OR (%1.source = 1 AND EXISTS (SELECT 1 FROM library_method l"
                          " WHERE l.title = %1.title))"
                          " OR (%1.source = 2 AND EXISTS (SELECT 1 FROM own_method o"
                          " WHERE o.title = %1.title)))")
        .arg(row);
}

bool MethodDatabase::libraryHasTitle(const QString& title) const
{
    return m_open && exists({MethodSource::Library, title});
}

bool MethodDatabase::exists(const MethodRef& ref) const
{
    QSqlQuery query(connectionOf(m_connection));
    query.prepare(QStringLiteral("SELECT 1 FROM (SELECT ? AS source, ? AS title) m WHERE ") +
                  methodThereSql(QStringLiteral("m")));
    query.addBindValue(sourceNumber(ref.source));
    query.addBindValue(ref.title);
    return query.exec() && query.next();
}

bool MethodDatabase::checkOwnMethod(const QString& title, int stage, const QString& notation,
                                    const QString& keepTitle, QString* error, int* changes,
                                    int* leadLength, QString* leadHead) const
{
    if (!m_open) {
        if (error != nullptr)
            *error =
                m_error.isEmpty() ? QStringLiteral("The methods database is not open.") : m_error;
        return false;
    }
    RowBlock course;
    const OwnMethodCheck check(title, stage, notation, ownTitleTaken(title, keepTitle), course);
    if (!check.ok()) {
        if (error != nullptr)
            *error = check.firstProblem();
        return false;
    }
    *changes = check.summary().changes;
    *leadLength = check.summary().leadLength;
    *leadHead = QString::fromStdString(check.summary().leadHead);
    return true;
}

bool MethodDatabase::ownTitleTaken(const QString& title, const QString& keepTitle) const
{
    return m_open && !title.isEmpty() && title.compare(keepTitle, Qt::CaseInsensitive) != 0 &&
           exists({MethodSource::Own, title});
}

bool MethodDatabase::addOwnMethod(const QString& title, int stage, const QString& notation,
                                  QString* error)
{
    const QString t = title.trimmed();
    const QString n = notation.trimmed();
    int changes = 0;
    int leadLength = 0;
    QString leadHead;
    if (!checkOwnMethod(t, stage, n, QString(), error, &changes, &leadLength, &leadHead))
        return false;
    QSqlQuery query(connectionOf(m_connection));
    query.prepare(QStringLiteral("INSERT INTO own_method (title, stage, notation, changes, "
                                 "lead_length, lead_head) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : {QVariant(t), QVariant(stage), QVariant(n), QVariant(changes),
                              QVariant(leadLength), QVariant(leadHead)})
        query.addBindValue(v);
    if (!query.exec()) {
        if (error != nullptr)
            *error = QStringLiteral("The method could not be saved: %1.")
                         .arg(describe(query.lastError()));
        return false;
    }
    return true;
}

namespace {

// Commits what Ok says went well, or says why it did not: "The method could not be
// <Done>: …" from the failed statement, the transaction's start or its commit.
bool finishWrite(WriteTransaction& transaction, const QSqlQuery& query, bool ok,
                 const QString& done, QString* error)
{
    const QSqlError failure = !transaction.began() ? transaction.error() : query.lastError();
    if (ok && transaction.commit())
        return true;
    if (error != nullptr)
        *error = QStringLiteral("The method could not be %1: %2.")
                     .arg(done, MethodDatabase::describe(ok ? transaction.error() : failure));
    return false;
}

} // namespace

bool MethodDatabase::updateOwnMethod(const QString& oldTitle, const QString& title, int stage,
                                     const QString& notation, QString* error)
{
    const QString t = title.trimmed();
    const QString n = notation.trimmed();
    if (m_open && !exists({MethodSource::Own, oldTitle})) {
        if (error != nullptr)
            *error =
                QStringLiteral("There is no method of yours called \u201c%1\u201d.").arg(oldTitle);
        return false;
    }
    int changes = 0;
    int leadLength = 0;
    QString leadHead;
    if (!checkOwnMethod(t, stage, n, oldTitle, error, &changes, &leadLength, &leadHead))
        return false;
    QSqlDatabase db = connectionOf(m_connection);
    WriteTransaction transaction(db);
    QSqlQuery query(db);
    bool ok = transaction.began();
    if (ok) {
        query.prepare(
            QStringLiteral("UPDATE own_method SET title = ?, stage = ?, notation = ?, "
                           "changes = ?, lead_length = ?, lead_head = ? WHERE title = ?"));
        for (const QVariant& v : {QVariant(t), QVariant(stage), QVariant(n), QVariant(changes),
                                  QVariant(leadLength), QVariant(leadHead), QVariant(oldTitle)})
            query.addBindValue(v);
        ok = query.exec();
    }
    // The recent entry, the calls, the touches and the practice history follow the
    // method's new title.
    for (const char* sql : {"UPDATE recent_method SET title = ? WHERE source = 2 AND title = ?",
                            "UPDATE method_call SET title = ? WHERE source = 2 AND title = ?",
                            "UPDATE recent_touch SET title = ? WHERE source = 2 AND title = ?",
                            "UPDATE attempt SET title = ? WHERE source = 2 AND title = ?"}) {
        if (!ok)
            break;
        query.prepare(QString::fromLatin1(sql));
        query.addBindValue(t);
        query.addBindValue(oldTitle);
        ok = query.exec();
    }
    return finishWrite(transaction, query, ok, QStringLiteral("saved"), error);
}

bool MethodDatabase::deleteOwnMethod(const QString& title, QString* error)
{
    if (!m_open || !exists({MethodSource::Own, title})) {
        if (error != nullptr)
            *error = m_open ? QStringLiteral("There is no method of yours called \u201c%1\u201d.")
                                  .arg(title)
                            : QStringLiteral("The methods database is not open.");
        return false;
    }
    QSqlDatabase db = connectionOf(m_connection);
    WriteTransaction transaction(db);
    QSqlQuery query(db);
    bool ok = transaction.began();
    // The method's practice history goes with it: Practise next must not offer a method
    // that is gone, and a new method of the title starts afresh.
    for (const char* sql : {"DELETE FROM own_method WHERE title = ?",
                            "DELETE FROM recent_method WHERE source = 2 AND title = ?",
                            "DELETE FROM method_call WHERE source = 2 AND title = ?",
                            "DELETE FROM recent_touch WHERE source = 2 AND title = ?",
                            "DELETE FROM attempt WHERE source = 2 AND title = ?"}) {
        if (!ok)
            break;
        query.prepare(QString::fromLatin1(sql));
        query.addBindValue(title);
        ok = query.exec();
    }
    return finishWrite(transaction, query, ok, QStringLiteral("deleted"), error);
}

std::vector<MethodRef> MethodDatabase::recentMethods() const
{
    std::vector<MethodRef> list;
    if (!m_open)
        return list;
    QSqlQuery query(connectionOf(m_connection));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT source, title FROM recent_method r WHERE ") +
                  methodThereSql(QStringLiteral("r")) +
                  QStringLiteral(" ORDER BY chosen DESC LIMIT ?"));
    query.addBindValue(MaxRecent);
    if (!query.exec())
        return list;
    while (query.next()) {
        const int source = query.value(0).toInt();
        if (source < 0 || source > static_cast<int>(MethodSource::BuiltIn))
            continue;
        list.push_back({static_cast<MethodSource>(source), query.value(1).toString()});
    }
    return list;
}

bool MethodDatabase::noteChosen(const MethodRef& ref)
{
    if (!m_open || ref.title.isEmpty() || !exists(ref))
        return false;
    QSqlDatabase db = connectionOf(m_connection);
    WriteTransaction transaction(db);
    QSqlQuery query(db);
    // The entries of library and own methods that are no longer there go.
    bool ok =
        transaction.began() && query.exec(QStringLiteral("DELETE FROM recent_method WHERE NOT ") +
                                          methodThereSql(QStringLiteral("recent_method")));
    if (ok) {
        query.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO recent_method (source, title, chosen)"
            " VALUES (?, ?, (SELECT coalesce(max(chosen), 0) + 1 FROM recent_method))"));
        query.addBindValue(sourceNumber(ref.source));
        query.addBindValue(ref.title);
        ok = query.exec();
    }
    if (ok) {
        query.prepare(QStringLiteral("DELETE FROM recent_method WHERE rowid NOT IN (SELECT rowid "
                                     "FROM recent_method ORDER BY chosen DESC LIMIT ?)"));
        query.addBindValue(MaxRecent);
        ok = query.exec();
    }
    return ok && transaction.commit();
}

// ---- Calls and touches ----------------------------------------------------------------

MethodCallTexts MethodDatabase::calls(const MethodRef& ref) const
{
    MethodCallTexts texts;
    if (!m_open || !m_hasFormat2)
        return texts;
    QSqlQuery query(connectionOf(m_connection));
    query.prepare(
        QStringLiteral("SELECT bob, single FROM method_call WHERE source = ? AND title = ?"));
    query.addBindValue(static_cast<int>(ref.source));
    query.addBindValue(ref.title);
    if (query.exec() && query.next()) {
        texts.bob = query.value(0).toString();
        texts.single = query.value(1).toString();
    }
    return texts;
}

bool MethodDatabase::setCalls(const MethodRef& ref, const MethodCallTexts& texts, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = QStringLiteral("The calls could not be saved: %1.").arg(why);
        return false;
    };
    if (!m_open || !m_hasFormat2)
        return fail(m_error.isEmpty() ? QStringLiteral("the database is not open") : m_error);
    QSqlQuery query(connectionOf(m_connection));
    // Both empty: the method's default calls, which need no row.
    if (texts.bob.trimmed().isEmpty() && texts.single.trimmed().isEmpty()) {
        query.prepare(QStringLiteral("DELETE FROM method_call WHERE source = ? AND title = ?"));
        query.addBindValue(static_cast<int>(ref.source));
        query.addBindValue(ref.title);
    } else {
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO method_call (source, title, bob, "
                                     "single) VALUES (?, ?, ?, ?)"));
        query.addBindValue(static_cast<int>(ref.source));
        query.addBindValue(ref.title);
        // Empty text, never NULL: the columns hold none.
        for (const QString& text : {texts.bob, texts.single})
            query.addBindValue(text.isNull() ? QStringLiteral("") : text.trimmed());
    }
    return query.exec() || fail(describe(query.lastError()));
}

std::vector<QString> MethodDatabase::recentTouches(const MethodRef& ref) const
{
    std::vector<QString> list;
    if (!m_open || !m_hasFormat2)
        return list;
    QSqlQuery query(connectionOf(m_connection));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT calling FROM recent_touch WHERE source = ? AND "
                                 "title = ? ORDER BY chosen DESC LIMIT ?"));
    query.addBindValue(static_cast<int>(ref.source));
    query.addBindValue(ref.title);
    query.addBindValue(MaxRecentTouches);
    if (query.exec())
        while (query.next())
            list.push_back(query.value(0).toString());
    return list;
}

bool MethodDatabase::noteTouch(const MethodRef& ref, const QString& calling, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = QStringLiteral("The touch could not be saved: %1.").arg(why);
        return false;
    };
    const QString text = calling.trimmed();
    if (!m_open || !m_hasFormat2)
        return fail(m_error.isEmpty() ? QStringLiteral("the database is not open") : m_error);
    if (text.isEmpty())
        return fail(QStringLiteral("the calling is empty"));
    if (text.size() > MaxCallingLength)
        return fail(QStringLiteral("the calling is over %1 characters long").arg(MaxCallingLength));
    QSqlDatabase db = connectionOf(m_connection);
    WriteTransaction transaction(db);
    QSqlQuery query(db);
    bool ok = transaction.began();
    if (ok) {
        query.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO recent_touch (source, title, calling, chosen) VALUES "
            "(?, ?, ?, (SELECT coalesce(max(chosen), 0) + 1 FROM recent_touch))"));
        query.addBindValue(static_cast<int>(ref.source));
        query.addBindValue(ref.title);
        query.addBindValue(text);
        ok = query.exec();
    }
    if (ok) {
        // Only the method's newest few stay.
        query.prepare(QStringLiteral(
            "DELETE FROM recent_touch WHERE source = ? AND title = ? AND rowid NOT IN (SELECT "
            "rowid FROM recent_touch WHERE source = ? AND title = ? ORDER BY chosen DESC "
            "LIMIT ?)"));
        for (int i = 0; i < 2; ++i) {
            query.addBindValue(static_cast<int>(ref.source));
            query.addBindValue(ref.title);
        }
        query.addBindValue(MaxRecentTouches);
        ok = query.exec();
    }
    if (ok && transaction.commit())
        return true;
    return fail(describe(!transaction.began() ? transaction.error()
                         : ok                 ? transaction.error()
                                              : query.lastError()));
}

} // namespace tellaby
