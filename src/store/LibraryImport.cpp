#include "LibraryImport.h"

#include "engine/PlainCourse.h"
#include "store/LibraryReader.h"
#include "store/LibraryRecordCheck.h"
#include "store/MethodDatabase.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace tellaby {

namespace {

// An absent value is stored as empty text: the columns hold no NULL.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

QString number(int n)
{
    return QLocale(QLocale::English).toString(n);
}

QString methods(int n)
{
    return n == 1 ? QStringLiteral("1 method") : QStringLiteral("%1 methods").arg(number(n));
}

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
    QString sqlProblem;
    {
        QSqlQuery begin(db);
        // The title index is built once at the end, from sorted titles, rather than row by
        // row; duplicates never reach it (LibraryRecordCheck folds case more widely
        // than SQLite's NOCASE).
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")) ||
            !begin.exec(QStringLiteral("DROP INDEX library_method_title")) ||
            !begin.exec(QStringLiteral("DELETE FROM library_method"))) {
            report.error = QStringLiteral("The methods library could not be replaced: %1.")
                               .arg(begin.lastError().text());
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return report;
        }
    }

    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO library_method (title, name, classification, stage, notation, changes, "
        "lead_length, lead_head) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));

    LibraryRecordCheck check;
    CourseSummary summary;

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
        insert.bindValue(0, r.title);
        insert.bindValue(1, text(r.name));
        insert.bindValue(2, text(r.classification));
        insert.bindValue(3, r.stage);
        insert.bindValue(4, r.notation);
        insert.bindValue(5, summary.changes);
        insert.bindValue(6, summary.leadLength);
        insert.bindValue(7, QString::fromLatin1(summary.leadHead));
        if (!insert.exec()) {
            sqlProblem = insert.lastError().text();
            return false;
        }
        ++report.imported;
        return true;
    };

    LibraryReader reader;
    const bool read = reader.read(file, onRecord, progress);
    insert.finish();
    QSqlQuery end(db);
    if (read &&
        end.exec(
            QStringLiteral("CREATE UNIQUE INDEX library_method_title ON library_method (title)")) &&
        end.exec(QStringLiteral("COMMIT"))) {
        report.ok = true;
        return report;
    }
    if (read)
        sqlProblem = end.lastError().text();
    end.exec(QStringLiteral("ROLLBACK"));
    report.imported = 0;
    if (!sqlProblem.isEmpty())
        report.error =
            QStringLiteral("The methods library could not be replaced: %1.").arg(sqlProblem);
    else if (reader.cancelled())
        report.cancelled = true;
    else
        report.error = reader.errorString();
    return report;
}

} // namespace tellaby
