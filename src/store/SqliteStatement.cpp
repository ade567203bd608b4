#include "SqliteStatement.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <cstring>

namespace tellaby {

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement); // a no-op on null
}

sqlite3* SqliteStatement::handleOf(const QSqlDatabase& db)
{
    if (!db.isOpen() || db.driver() == nullptr)
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The driver's SQLite must be the very library this program links (the system's). A Qt
    // that carries its own copy names another build, or, for the same build, runs the
    // connection on a file layer this copy does not know.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT sqlite_source_id()")) || !query.next() ||
        query.value(0).toString() != QLatin1String(sqlite3_sourceid()))
        return nullptr;
    sqlite3* const sqlite = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_vfs* vfs = nullptr;
    if (sqlite == nullptr ||
        sqlite3_file_control(sqlite, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK ||
        vfs == nullptr || sqlite3_vfs_find(vfs->zName) != vfs)
        return nullptr;
    return sqlite;
}

bool SqliteStatement::prepare(sqlite3* handle, const char* sql)
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_db = handle;
    m_error.clear();
    if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    // Sized once: SQLite keeps pointers into these strings, which must never move.
    m_texts.assign(static_cast<std::size_t>(sqlite3_bind_parameter_count(m_statement)), {});
    return true;
}

void SqliteStatement::bindText(int column, QStringView text)
{
    std::string& bytes = m_texts[static_cast<std::size_t>(column)];
    // Nearly every text of the library is ASCII: copied byte for byte, it spares SQLite its
    // conversion from UTF-16 (and the copy it would allocate for it).
    bytes.resize(static_cast<std::size_t>(text.size()));
    bool ascii = true;
    for (qsizetype i = 0; i < text.size() && ascii; ++i) {
        const char16_t c = text[i].unicode();
        ascii = c < 0x80;
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(c);
    }
    if (!ascii)
        bytes.assign(text.toUtf8().toStdString());
    // Never a null pointer, which SQLite would store as NULL: the columns hold empty text.
    sqlite3_bind_text(m_statement, column + 1, bytes.c_str(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
}

void SqliteStatement::bindInt(int column, int value)
{
    sqlite3_bind_int(m_statement, column + 1, value);
}

bool SqliteStatement::exec()
{
    const int result = sqlite3_step(m_statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_statement); // ready for the next values
    return result == SQLITE_DONE || result == SQLITE_ROW;
}

} // namespace tellaby
