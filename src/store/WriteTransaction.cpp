/*
 * Begins an immediate write transaction when built, commits on request, and rolls back in the
 * destructor unless COMMIT succeeded.
 */
#include "WriteTransaction.h"

#include <QSqlQuery>
#include <QString>

namespace tellaby {

WriteTransaction::WriteTransaction(const QSqlDatabase& db) : m_db(db)
{
    QSqlQuery query(m_db);
    m_began = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_began)
        m_error = query.lastError();
}

WriteTransaction::~WriteTransaction()
{
    if (m_began && !m_committed && m_db.isOpen())
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

bool WriteTransaction::commit()
{
    // A second commit returns the first one's success without running COMMIT again; one that never
    // began returns false.
    if (!m_began || m_committed)
        return m_committed;
    QSqlQuery query(m_db);
    m_committed = query.exec(QStringLiteral("COMMIT"));
    if (!m_committed)
        m_error = query.lastError();
    return m_committed;
}

} // namespace tellaby
