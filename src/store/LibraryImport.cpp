#include "LibraryImport.h"

#include "engine/PlainCourse.h"
#include "store/LibraryReadThread.h"
#include "store/LibraryReader.h"
#include "store/LibraryRecordCheck.h"
#include "store/MethodDatabase.h"
#include "store/SqliteStatement.h"

#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <chrono>

namespace tellaby {

namespace {

// An absent value is stored as empty text: the columns hold no NULL.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

const char* const InsertSql =
    "INSERT INTO library_method (title, name, classification, stage, notation, changes, "
    "lead_length, lead_head) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// Writes the library's rows through SQLite itself where the connection allows, else through
// Qt's binding, which costs about as much again as the insert.
class RowWriter {
public:
    explicit RowWriter(const QSqlDatabase& db) : m_query(db)
    {
        if (sqlite3* handle = SqliteStatement::handleOf(db))
            m_direct = m_statement.prepare(handle, InsertSql);
        if (!m_direct)
            m_query.prepare(QString::fromLatin1(InsertSql));
    }

    bool write(const LibraryRecord& r, const CourseSummary& course)
    {
        // A lead head is at most 16 symbols.
        char16_t leadHead[MaxStage];
        const auto headSize = static_cast<qsizetype>(course.leadHead.size());
        for (qsizetype i = 0; i < headSize; ++i)
            leadHead[i] = static_cast<unsigned char>(course.leadHead[static_cast<std::size_t>(i)]);
        if (!m_direct) {
            m_query.bindValue(0, r.title);
            m_query.bindValue(1, text(r.name));
            m_query.bindValue(2, text(r.classification));
            m_query.bindValue(3, r.stage);
            m_query.bindValue(4, r.notation);
            m_query.bindValue(5, course.changes);
            m_query.bindValue(6, course.leadLength);
            m_query.bindValue(7, QStringView(leadHead, headSize).toString());
            return m_query.exec();
        }
        m_statement.bindText(0, r.title);
        m_statement.bindText(1, r.name);
        m_statement.bindText(2, r.classification);
        m_statement.bindInt(3, r.stage);
        m_statement.bindText(4, r.notation);
        m_statement.bindInt(5, course.changes);
        m_statement.bindInt(6, course.leadLength);
        m_statement.bindText(7, QStringView(leadHead, headSize));
        return m_statement.exec();
    }

    QString errorString() const
    {
        return m_direct ? m_statement.errorString() : m_query.lastError().text();
    }
    // Lets the transaction end: no statement of it may still be running.
    void finish() { m_query.finish(); }

private:
    QSqlQuery m_query;
    SqliteStatement m_statement;
    bool m_direct = false;
};

QString number(int n)
{
    return QLocale(QLocale::English).toString(n);
}

QString methods(int n)
{
    return n == 1 ? QStringLiteral("1 method") : QStringLiteral("%1 methods").arg(number(n));
}

// The new library (about 3 MiB) stays in SQLite's cache until the commit: with the default
// cache of 2 MiB, SQLite would write pages out in mid-transaction, syncing the journal to
// disk before each such spill. The connection's own size comes back afterwards, which also
// gives back the memory. Journaling and syncing at the commit are as they always are.
class LargeCache {
public:
    explicit LargeCache(const QSqlDatabase& db) : m_db(db)
    {
        QSqlQuery query(m_db);
        if (query.exec(QStringLiteral("PRAGMA cache_size")) && query.next())
            m_earlier = query.value(0).toString();
        if (!m_earlier.isEmpty())
            query.exec(QStringLiteral("PRAGMA cache_size = -32768")); // KiB
    }
    ~LargeCache()
    {
        if (!m_earlier.isEmpty())
            QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_earlier));
    }
    LargeCache(const LargeCache&) = delete;
    LargeCache& operator=(const LargeCache&) = delete;

private:
    QSqlDatabase m_db;
    QString m_earlier;
};

} // namespace

QString ImportReport::summary() const
{
    if (cancelled)
        return QStringLiteral("The import was cancelled; the methods library is as it was.");
    if (!ok)
        return error;
    QString text = QStringLiteral("Imported %1.").arg(methods(imported));
    if (skipped() == 0)
        return text;
    QStringList parts;
    if (skippedStage > 0)
        parts << QStringLiteral("%1 on stages outside %2 to %3")
                     .arg(number(skippedStage))
                     .arg(MinStage)
                     .arg(MaxStage);
    if (skippedNotation > 0)
        parts << QStringLiteral("%1 whose notation does not build a plain course")
                     .arg(number(skippedNotation));
    if (skippedTitle > 0)
        parts << QStringLiteral("%1 without a title or with one over %2 characters")
                     .arg(number(skippedTitle))
                     .arg(MethodDatabase::MaxTitleLength);
    if (skippedDuplicate > 0)
        parts << QStringLiteral("%1 repeating an earlier title").arg(number(skippedDuplicate));
    return text + QStringLiteral(" Skipped %1: %2.").arg(number(skipped()), parts.join(u", "));
}

ImportReport importLibrary(MethodDatabase& database, const QString& file,
                           const std::function<bool(qint64 done, qint64 total)>& progress)
{
    ImportReport report;
    if (!database.isOpen()) {
        report.error = database.errorString().isEmpty()
                           ? QStringLiteral("The methods database is not open.")
                           : database.errorString();
        return report;
    }
    QSqlDatabase db = QSqlDatabase::database(database.connectionName(), false);
    const LargeCache cache(db);
    QString sqlProblem;
    {
        QSqlQuery begin(db);
        // The title index is built once at the end, from sorted titles, rather than row by
        // row; duplicates never reach it (LibraryRecordCheck folds case more widely
        // than SQLite's NOCASE).
        // Inside a transaction already open (which nothing here should leave), BEGIN fails
        // and the ROLLBACK that undoes our own steps must not be issued.
        const bool began = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!began || !begin.exec(QStringLiteral("DROP INDEX library_method_title")) ||
            !begin.exec(QStringLiteral("DELETE FROM library_method"))) {
            report.error = QStringLiteral("The methods library could not be replaced: %1.")
                               .arg(MethodDatabase::describe(begin.lastError()));
            if (began)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return report;
        }
    }

    RowWriter insert(db);

    LibraryRecordCheck check;
    CourseSummary summary; // only the figures are stored: the rows are never made

    auto onRecord = [&](const LibraryRecord& r) {
        switch (check.check(r, summary)) {
        case LibraryRecordCheck::Verdict::Stage:
            ++report.skippedStage;
            return true;
        case LibraryRecordCheck::Verdict::Notation:
            ++report.skippedNotation;
            return true;
        case LibraryRecordCheck::Verdict::Title:
            ++report.skippedTitle;
            return true;
        case LibraryRecordCheck::Verdict::Duplicate:
            ++report.skippedDuplicate;
            return true;
        case LibraryRecordCheck::Verdict::Kept:
            break;
        }
        if (!insert.write(r, summary)) {
            sqlProblem = insert.errorString();
            return false;
        }
        ++report.imported;
        return true;
    };

    // The XML is read on a second thread while this one checks and stores.
    bool read = false;
    bool cancelled = false;
    QString readError;
    {
        LibraryReadThread reader(file);
        std::vector<LibraryRecord> batch;
        bool stopped = false;
        // Progress is told after every batch, and at least this often while none comes.
        constexpr std::chrono::milliseconds ProgressInterval{50};
        while (!stopped) {
            const LibraryReadThread::Next got = reader.next(batch, ProgressInterval);
            if (got == LibraryReadThread::Next::End)
                break;
            if (got == LibraryReadThread::Next::Batch)
                for (const LibraryRecord& r : batch)
                    if (!onRecord(r)) {
                        stopped = true;
                        break;
                    }
            if (!stopped && progress && !progress(reader.done(), reader.total()))
                stopped = cancelled = true;
        }
        reader.stop();
        read = !stopped && reader.readWhole();
        if (!stopped)
            readError = reader.errorString();
    }
    insert.finish();
    // A file that holds no method to trace would leave the ringer with no library at all:
    // refused, like any other file that is not the library.
    const bool empty = read && report.imported == 0;
    if (empty)
        read = false;
    QSqlQuery end(db);
    if (read &&
        end.exec(
            QStringLiteral("CREATE UNIQUE INDEX library_method_title ON library_method (title)")) &&
        end.exec(QStringLiteral("COMMIT"))) {
        report.ok = true;
        return report;
    }
    if (read)
        sqlProblem = MethodDatabase::describe(end.lastError());
    end.exec(QStringLiteral("ROLLBACK"));
    report.imported = 0;
    if (!sqlProblem.isEmpty())
        report.error =
            QStringLiteral("The methods library could not be replaced: %1.").arg(sqlProblem);
    else if (cancelled)
        report.cancelled = true;
    else if (empty)
        report.error = QStringLiteral("%1 holds no method on 3 to 16 bells that Tellaby can "
                                      "trace; the methods library is as it was.")
                           .arg(QFileInfo(file).fileName());
    else
        report.error = readError;
    return report;
}

} // namespace tellaby
