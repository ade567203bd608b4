/*
 * Opens a separate SQLite connection to a file under one fixed connection name, so a test can
 * lock, alter or query the file beside the code under test. exec reports whether a statement ran;
 * value gives the first column of the first row, or an empty QVariant.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace tellaby::test {

// A plain connection of its own to the file, as another program would have.
class OtherConnection {
public:
    explicit OtherConnection(const QString& path, const QString& options = QString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        db.open();
    }
    ~OtherConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(Name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(Name);
    }
    bool exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(Name, false));
        return query.exec(sql);
    }
    QVariant value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(Name, false));
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }

private:
    // One fixed name means only one instance should be alive at a time.
    static inline const QString Name = QStringLiteral("other");
};

} // namespace tellaby::test
