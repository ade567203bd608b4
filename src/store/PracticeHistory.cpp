/*
 * Keeps the ringer's practice attempts in the methods database's attempt and attempt_mistake
 * tables, over the database's own named connection. record writes one attempt row and its mistake
 * marks in one write transaction, and clear empties both tables the same way. readAttempts reads
 * attempts oldest first and can attach their marks; progress, attempts and exportCsv are built on
 * it, while practiseNext runs its own grouped query. Each public operation first checks
 * isAvailable, so a database without history reads as empty and records nothing.
 */
#include "PracticeHistory.h"

#include "engine/PlaceNotation.h"
#include "store/MethodDatabase.h"
#include "store/WriteTransaction.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace tellaby {

namespace {

// The columns readAttempt reads; a file of format 3 opened read-only has no striking, one of
// format 4 no second bell.
QString attemptColumns(const MethodDatabase& database)
{
    // The column order here is the order readAttempt reads by position; a missing column is
    // replaced by a constant (NULL or 0), so indexes 13 and 14 stay the same for every format.
    return QStringLiteral("id, source, title, stage, bell, touch, start_place_bell, one_lead, "
                          "changes, mistakes, milliseconds, finished_at, finished, %1, %2")
        .arg(database.hasStriking() ? QStringLiteral("striking") : QStringLiteral("NULL"),
             database.hasSecondBell() ? QStringLiteral("second_bell") : QStringLiteral("0"));
}

// Any stored number other than 1, 2 or 3, including 0, reads as the methods file.
MethodSource sourceOf(int number)
{
    return number == 1   ? MethodSource::Library
           : number == 2 ? MethodSource::Own
           : number == 3 ? MethodSource::BuiltIn
                         : MethodSource::File;
}

// Values are read by position and must follow attemptColumns; a NULL striking reads as an empty
// string, and a finished_at that does not parse gives an invalid QDateTime.
Attempt readAttempt(const QSqlQuery& query)
{
    Attempt a;
    a.id = query.value(0).toLongLong();
    a.method = {sourceOf(query.value(1).toInt()), query.value(2).toString()};
    a.stage = query.value(3).toInt();
    a.bell = query.value(4).toInt();
    a.touch = query.value(5).toString();
    a.startPlaceBell = query.value(6).toInt();
    a.oneLead = query.value(7).toInt() != 0;
    a.changes = query.value(8).toInt();
    a.mistakes = query.value(9).toInt();
    a.milliseconds = query.value(10).toLongLong();
    a.when = QDateTime::fromString(query.value(11).toString(), Qt::ISODateWithMs);
    a.finished = query.value(12).toInt() != 0;
    a.striking = query.value(13).toString();
    a.secondBell = query.value(14).toInt();
    return a;
}

// A's mistakes per 100 changes against B's, exactly: negative when A's are fewer.
int comparePer100(const Attempt& a, const Attempt& b)
{
    // Cross-multiplying compares the two rates without division or rounding: A with 2 in 100
    // changes against B with 1 in 40 gives 2×40 = 80 against 1×100 = 100, so A is better. qint64
    // keeps the products from overflowing, and max(…, 1) stands in for zero changes.
    const qint64 left = qint64(a.mistakeRows()) * std::max(b.changes, 1);
    const qint64 right = qint64(b.mistakeRows()) * std::max(a.changes, 1);
    return left < right ? -1 : left > right ? 1 : 0;
}

QString methodKey(const MethodRef& ref)
{
    // The key is the source number and the case-folded title, such as "2:cambridge surprise
    // major", so titles differing only in case group together; the stage is not part of the key.
    return QString::number(static_cast<int>(ref.source)) + u':' + ref.title.toCaseFolded();
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
QString csvField(const QString& text)
{
    // Quotes inside are doubled, so He said "hi" becomes "He said ""hi""".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

const char* sourceWord(MethodSource source)
{
    switch (source) {
    case MethodSource::Library:
        return "library";
    case MethodSource::Own:
        return "own";
    case MethodSource::BuiltIn:
        return "built in";
    case MethodSource::File:
        break;
    }
    return "methods file";
}

} // namespace

// When marks exist they alone decide the count: marks on rows 5, 5 and 9 count 2, whatever
// mistakes holds.
int Attempt::mistakeRows() const
{
    int rows = mistakes;
    if (!mistakeMarks.empty()) {
        std::vector<int> marked;
        marked.reserve(mistakeMarks.size());
        for (const MistakeMark& m : mistakeMarks)
            marked.push_back(m.row);
        std::sort(marked.begin(), marked.end());
        rows = static_cast<int>(std::unique(marked.begin(), marked.end()) - marked.begin());
    }
    // The cap keeps a rate at or below 100: with no changes at most one mistake counts.
    return std::min(rows, std::max(changes, 1));
}

double Attempt::mistakesPer100() const
{
    return mistakeRows() * 100.0 / std::max(changes, 1);
}

PracticeHistory::PracticeHistory(MethodDatabase& database) : m_database(database) {}

bool PracticeHistory::isAvailable() const
{
    return m_database.hasHistory();
}

QString PracticeHistory::unavailableReason() const
{
    return m_database.isOpen() ? QStringLiteral("the database has no history yet")
                               : QStringLiteral("the database is not open");
}

bool PracticeHistory::record(const Attempt& attempt, QString* error)
{
    // Each failure returns false and, when asked for, a full sentence built from the reason.
    auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = QStringLiteral("The practice could not be recorded: %1.").arg(why);
        return false;
    };
    if (!isAvailable())
        return fail(unavailableReason());
    // A title of only spaces is refused, but the title is stored as given, untrimmed.
    if (attempt.method.title.trimmed().isEmpty())
        return fail(QStringLiteral("the method has no title"));
    // The methods file has methods on fewer than three bells too: any line the game traces.
    if (attempt.stage < 1 || attempt.stage > MaxStage)
        return fail(
            QStringLiteral("the stage %1 is not 1 to %2 bells").arg(attempt.stage).arg(MaxStage));
    if (attempt.bell < 1 || attempt.bell > attempt.stage)
        return fail(
            QStringLiteral("there is no bell %1 on %2 bells").arg(attempt.bell).arg(attempt.stage));
    // The time is stored as UTC in ISO form with milliseconds, which readAttempt parses back.
    const QDateTime when =
        attempt.when.isValid() ? attempt.when.toUTC() : QDateTime::currentDateTimeUtc();

    // The existing connection is used as it is; false asks Qt not to open it.
    const QSqlDatabase db = QSqlDatabase::database(m_database.connectionName(), false);
    // The attempt and its marks commit together; any failure below returns before the commit.
    WriteTransaction transaction(db);
    if (!transaction.began())
        return fail(MethodDatabase::describe(transaction.error()));
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO attempt (source, title, stage, bell, touch, start_place_bell, one_lead, "
        "changes, mistakes, milliseconds, finished_at, finished, striking, second_bell) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The values follow the column list of the INSERT. A null touch is stored as an empty string;
    // an empty striking is bound as a null string, so the column holds NULL.
    for (const QVariant& v :
         {QVariant(static_cast<int>(attempt.method.source)), QVariant(attempt.method.title),
          QVariant(attempt.stage), QVariant(attempt.bell),
          QVariant(attempt.touch.isNull() ? QStringLiteral("") : attempt.touch),
          QVariant(attempt.startPlaceBell), QVariant(attempt.oneLead ? 1 : 0),
          QVariant(attempt.changes), QVariant(attempt.mistakes), QVariant(attempt.milliseconds),
          QVariant(when.toString(Qt::ISODateWithMs)), QVariant(attempt.finished ? 1 : 0),
          attempt.striking.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                     : QVariant(attempt.striking),
          QVariant(attempt.secondBell)})
        query.addBindValue(v);
    if (!query.exec())
        return fail(MethodDatabase::describe(query.lastError()));
    // The new row's id links each mark to its attempt.
    const qint64 id = query.lastInsertId().toLongLong();
    if (!attempt.mistakeMarks.empty()) {
        // The statement is prepared once and rebound by position for each mark.
        query.prepare(QStringLiteral(
            "INSERT INTO attempt_mistake (attempt_id, row, place_bell) VALUES (?, ?, ?)"));
        for (const MistakeMark& mark : attempt.mistakeMarks) {
            query.bindValue(0, id);
            query.bindValue(1, mark.row);
            query.bindValue(2, mark.placeBell);
            if (!query.exec())
                return fail(MethodDatabase::describe(query.lastError()));
        }
    }
    if (!transaction.commit())
        return fail(MethodDatabase::describe(transaction.error()));
    return true;
}

std::vector<Attempt> PracticeHistory::readAttempts(const MethodRef* method, bool withMarks,
                                                   QString* error) const
{
    std::vector<Attempt> list;
    if (!isAvailable())
        return list;
    const QSqlDatabase db = QSqlDatabase::database(m_database.connectionName(), false);
    const QString where =
        method != nullptr ? QStringLiteral(" WHERE source = ? AND title = ?") : QString();
    auto bindMethod = [method](QSqlQuery& query) {
        if (method != nullptr) {
            query.addBindValue(static_cast<int>(method->source));
            query.addBindValue(method->title);
        }
    };
    QSqlQuery query(db);
    // Rows are read once, in order, so the query need not keep them.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM attempt%2 ORDER BY id")
                      .arg(attemptColumns(m_database), where));
    // A query fails at its start or at any row (a damaged page).
    auto failed = [&query, error] {
        if (error != nullptr && query.lastError().isValid())
            *error = MethodDatabase::describe(query.lastError());
        return query.lastError().isValid();
    };
    bindMethod(query);
    if (!query.exec()) {
        failed();
        return list;
    }
    // Maps each attempt id to its place in the list, so each mark finds its attempt without a
    // search.
    QHash<qint64, std::size_t> index;
    while (query.next()) {
        list.push_back(readAttempt(query));
        index.insert(list.back().id, list.size() - 1);
    }
    if (failed() || !withMarks || list.empty())
        return list;
    // The subquery repeats the same filter, so the method is bound again; ordering by rowid keeps
    // each attempt's marks in the order they were recorded.
    query.prepare(QStringLiteral("SELECT attempt_id, row, place_bell FROM attempt_mistake "
                                 "WHERE attempt_id IN (SELECT id FROM attempt%1) "
                                 "ORDER BY attempt_id, rowid")
                      .arg(where));
    bindMethod(query);
    if (query.exec()) {
        while (query.next()) {
            const auto found = index.constFind(query.value(0).toLongLong());
            // A mark whose attempt is not in the list is skipped.
            if (found != index.constEnd())
                list[*found].mistakeMarks.push_back(
                    {query.value(1).toInt(), query.value(2).toInt()});
        }
    }
    // A failure of the marks query is reported, but the attempts are still returned, their marks
    // possibly incomplete.
    failed();
    return list;
}

// Attempts arrive oldest first, so each group's latest ends as its newest attempt, and its method
// and stage are taken from that one.
std::vector<MethodProgress> PracticeHistory::progress() const
{
    std::vector<MethodProgress> list;
    QHash<QString, std::size_t> index;
    for (Attempt& a : readAttempts(nullptr, false)) {
        const QString key = methodKey(a.method);
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            found = index.insert(key, list.size());
            list.emplace_back();
        }
        MethodProgress& p = list[*found];
        ++p.attempts;
        if (a.finished)
            ++p.finished;
        // Oldest first: a later attempt of equal figures and length wins the tie.
        if (a.finished && a.changes > 0 &&
            (p.best.id == 0 || comparePer100(a, p.best) < 0 ||
             (comparePer100(a, p.best) == 0 && a.changes >= p.best.changes)))
            p.best = a;
        p.method = a.method;
        p.stage = a.stage;
        p.latest = std::move(a);
    }
    // Sorted by each group's latest id, highest first, so the most recently practised method
    // leads.
    std::sort(list.begin(), list.end(), [](const MethodProgress& x, const MethodProgress& y) {
        return x.latest.id > y.latest.id;
    });
    return list;
}

std::vector<Attempt> PracticeHistory::attempts(const MethodRef& method) const
{
    return readAttempts(&method, true);
}

std::optional<PractiseNext> PracticeHistory::practiseNext(int recentAttempts) const
{
    if (!isAvailable() || recentAttempts <= 0)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_database.connectionName(), false));
    // The latest mistake of the group breaks a tie, and names the attempt whose bell and
    // title are offered: with one max() in the query, SQLite takes the bare attempt_id
    // from the row that holds the maximum.
    query.prepare(
        QStringLiteral("SELECT m.place_bell, count(*) AS n, max(m.rowid) AS latest, m.attempt_id "
                       "FROM (SELECT id, source, title FROM attempt ORDER BY id DESC LIMIT ?) a "
                       "JOIN attempt_mistake m ON m.attempt_id = a.id WHERE ") +
        MethodDatabase::methodThereSql(QStringLiteral("a")) +
        QStringLiteral(" GROUP BY a.source, a.title COLLATE NOCASE, m.place_bell "
                       "ORDER BY n DESC, latest DESC LIMIT 1"));
    query.addBindValue(recentAttempts);
    if (!query.exec() || !query.next())
        return std::nullopt;
    PractiseNext next;
    next.placeBell = query.value(0).toInt();
    next.mistakes = query.value(1).toInt();
    const qint64 attemptId = query.value(3).toLongLong();
    // The first result is released before the same query object is prepared again.
    query.finish();
    // The named attempt is read whole to take its method, stage and working bell.
    query.prepare(
        QStringLiteral("SELECT %1 FROM attempt WHERE id = ?").arg(attemptColumns(m_database)));
    query.addBindValue(attemptId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    const Attempt latest = readAttempt(query);
    next.method = latest.method;
    next.stage = latest.stage;
    next.bell = latest.bell;
    return next;
}

bool PracticeHistory::exportCsv(const QString& path, QString* error) const
{
    auto fail = [error, &path](const QString& why) {
        if (error != nullptr)
            *error = QStringLiteral("The history could not be exported to %1: %2.")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (!isAvailable())
        return fail(unavailableReason());
    // A history that cannot be read whole is not written as if it were.
    QString readError;
    // Any read error ends the export before a file is touched.
    const std::vector<Attempt> all = readAttempts(nullptr, true, &readError);
    if (!readError.isEmpty())
        return fail(readError);
    QString text = QStringLiteral(
        "Date,Method,Source,Stage,Bell,Touch,Start place bell,One lead,Changes,Mistakes,"
        "Mistakes per 100,Seconds,Result,Mistakes (row@place bell)\r\n");
    for (const Attempt& a : all) {
        QStringList marks;
        for (const MistakeMark& m : a.mistakeMarks)
            marks << QStringLiteral("%1@%2").arg(m.row).arg(m.placeBell);
        // The fields follow the header's order: the date in ISO form in UTC without milliseconds,
        // seconds to one decimal, and marks such as "12@3;40@0", which hold no comma and need no
        // quoting.
        const QStringList fields{
            a.when.toUTC().toString(Qt::ISODate),
            csvField(a.method.title),
            QString::fromLatin1(sourceWord(a.method.source)),
            QString::number(a.stage),
            QString::number(a.bell),
            csvField(a.touch),
            QString::number(a.startPlaceBell),
            a.oneLead ? QStringLiteral("yes") : QStringLiteral("no"),
            QString::number(a.changes),
            QString::number(a.mistakes),
            QString::number(a.mistakesPer100(), 'f', 2),
            QString::number(a.milliseconds / 1000.0, 'f', 1),
            a.finished ? QStringLiteral("finished") : QStringLiteral("abandoned"),
            marks.join(u';'),
        };
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // Flushed before the commit: the commit itself lets a failed last write (a full disk)
    // pass and puts the short file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit())
        return fail(file.errorString());
    return true;
}

bool PracticeHistory::clear(QString* error)
{
    auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = QStringLiteral("The history could not be cleared: %1.").arg(why);
        return false;
    };
    if (!isAvailable())
        return fail(unavailableReason());
    const QSqlDatabase db = QSqlDatabase::database(m_database.connectionName(), false);
    WriteTransaction transaction(db);
    if (!transaction.began())
        return fail(MethodDatabase::describe(transaction.error()));
    QSqlQuery query(db);
    // The marks are deleted before the attempts they belong to.
    for (const char* sql : {"DELETE FROM attempt_mistake", "DELETE FROM attempt"})
        if (!query.exec(QString::fromLatin1(sql)))
            return fail(MethodDatabase::describe(query.lastError()));
    if (!transaction.commit())
        return fail(MethodDatabase::describe(transaction.error()));
    return true;
}

} // namespace tellaby
