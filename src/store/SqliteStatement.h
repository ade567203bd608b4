#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace tellaby {

// One prepared statement run through SQLite's own interface, on the handle of a Qt SQL
// connection: for the import's tens of thousands of inserts, where Qt's binding (a
// QVariant and a formatted placeholder name per value) costs more than SQLite's insert.
// It shares the connection, and so the transaction, of the Qt queries around it.
class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // The connection's SQLite handle, or null when the connection is not SQLite's or its
    // driver runs another build of SQLite than the one this program links: a handle is only
    // safe in the library that made it.
    static sqlite3* handleOf(const QSqlDatabase& db);

    // False, with errorString(), when the statement does not prepare.
    bool prepare(sqlite3* handle, const char* sql);
    // Columns count from 0, as in QSqlQuery, and must be the statement's. The text is kept
    // as UTF-8, the database's own encoding, until the next bindText of the column.
    void bindText(int column, QStringView text);
    void bindInt(int column, int value);
    // Runs the statement once and makes it ready for the next values.
    bool exec();
    QString errorString() const { return m_error; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    std::vector<std::string> m_texts; // each text column's bound bytes
    QString m_error;
};

} // namespace tellaby
