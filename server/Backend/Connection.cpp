/*
 * Opens an SQLite database and compiles each distinct SQL text once, keeping the statement for
 * later calls. Prepare gets its statement from that cache and binds the values, while scripts run
 * directly and are not cached. SQLite errors in opening, compiling and scripts become a
 * DatabaseError with the code and message. The cached statements belong to the connection and are
 * of no use after it is gone.
 */
#include "Backend/Connection.hpp"

#include "Backend/DatabaseError.hpp"

#include <sqlite3.h>

namespace Backend
{

Connection::Connection(const std::string& path)
{
    const int rc = sqlite3_open_v2(path.c_str(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
    {
        // A failed open usually still yields a handle, which holds the message and must be closed
        // here, since the destructor does not run when the constructor throws.
        std::string message = m_db ? sqlite3_errmsg(m_db) : "cannot open database";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(rc, path + ": " + message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Writers are serialised by the database's write lock; this only covers checkpoints and the
    // rare reader that meets a writer's lock.
    sqlite3_busy_timeout(m_db, 5000);
}

Connection::~Connection()
{
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, statement] : m_statements)
    {
        sqlite3_finalize(statement);
    }
    sqlite3_close(m_db);
}

void Connection::ExecuteScript(const char* sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK)
    {
        std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throw DatabaseError(rc, message);
    }
}

std::int64_t Connection::Changes() const
{
    return sqlite3_changes64(m_db);
}

std::int64_t Connection::LastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

// Equal text gives the same sqlite3_stmt, so two uses of one text must not overlap.
sqlite3_stmt* Connection::Cached(const std::string& sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
    {
        return it->second;
    }
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size() + 1),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK)
    {
        throw DatabaseError(rc, std::string(sqlite3_errmsg(m_db)) + " in: " + sql);
    }
    // Reached only after a successful compile, so a failed text is tried again next time.
    m_statements.emplace(sql, statement);
    return statement;
}

} // namespace Backend
