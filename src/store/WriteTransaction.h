#pragma once

#include <QSqlDatabase>
#include <QSqlError>

namespace tellaby {

// One write transaction on a Qt SQL connection: BEGIN IMMEDIATE when made, ROLLBACK when
// it goes out of scope uncommitted. It rolls back only what it began: inside someone
// else's open transaction a ROLLBACK would undo theirs.
class WriteTransaction {
public:
    explicit WriteTransaction(const QSqlDatabase& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Whether BEGIN worked; if not, error() says why (another program holds the file,
    // it cannot be written, ...).
    bool began() const { return m_began; }
    // COMMIT; false (and error() set) when it fails, and the transaction is then rolled
    // back when this goes out of scope.
    bool commit();
    QSqlError error() const { return m_error; }

private:
    QSqlDatabase m_db;
    QSqlError m_error;
    bool m_began = false;
    bool m_committed = false;
};

} // namespace tellaby
