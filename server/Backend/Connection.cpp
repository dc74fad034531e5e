/*
 * Runs SQL on one SQLite handle and keeps each prepared statement for reuse until the connection
 * closes. Query text goes through Cached, which turns $ numbering into SQLite's and prepares a
 * text on its first use. Execute then binds the values and hands the statement to a cursor, which
 * steps it once straight away. A failure to open, run a script or prepare leaves as DatabaseError
 * with SQLite's code and message.
 */
#include "Backend/Connection.hpp"

#include "Backend/DatabaseError.hpp"

#include <sqlite3.h>
#include <type_traits>

namespace Backend
{
namespace
{
// A statement run up to its first row at once, as PostgreSQL runs it, so that a write is done
// when Query returns.
class StatementCursor final : public SqlRows::Cursor
{
public:
    StatementCursor(Statement statement, sqlite3* db) : m_statement(std::move(statement))
    {
        m_hasRow = m_statement.Step();
        // Read right after the step, since a later write on this connection replaces SQLite's
        // count.
        m_changes = sqlite3_changes64(db);
    }

    bool Step() override
    {
        // The constructor has already fetched the first row, so the first call only reports it;
        // stepping here would skip that row.
        if (m_first)
        {
            m_first = false;
            return m_hasRow;
        }
        // Stepping a finished statement again would run it again.
        if (m_hasRow)
        {
            m_hasRow = m_statement.Step();
        }
        return m_hasRow;
    }
    std::int64_t Changes() const override { return m_changes; }
    std::int64_t Int(int column) const override { return m_statement.Int(column); }
    std::string Text(int column) const override { return m_statement.Text(column); }
    bool IsNull(int column) const override { return m_statement.IsNull(column); }

private:
    Statement m_statement;
    bool m_first = true;
    bool m_hasRow = false;
    std::int64_t m_changes = 0;
};

// "$3" as "?3": the shared statements number their values the PostgreSQL way.
std::string NumberedAsSqlite(const std::string& sql)
{
    std::string out = sql;
    // Text in single quotes is left alone: in "a = $1 AND b = '$2'" only $1 becomes ?1. A doubled
    // quote inside a literal flips the flag twice and so changes nothing.
    bool quoted = false;
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
    {
        if (out[i] == '\'')
        {
            quoted = !quoted;
        }
        else if (!quoted && out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9')
        {
            out[i] = '?';
        }
    }
    return out;
}
} // namespace

Connection::Connection(const std::string& path)
{
    const int rc = sqlite3_open_v2(path.c_str(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
    {
        // SQLite can hand back a handle even when opening fails. Its message is copied before the
        // close frees it, and the close happens here because the destructor does not run when a
        // constructor throws.
        std::string message = m_db ? sqlite3_errmsg(m_db) : "cannot open database";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(rc, path + ": " + message);
    }
    // From here on error codes carry detail: a broken UNIQUE constraint gives 2067 instead of the
    // plain 19.
    sqlite3_extended_result_codes(m_db, 1);
    // Writers are serialised by the database's write lock; this only covers checkpoints and the
    // rare reader that meets a writer's lock.
    sqlite3_busy_timeout(m_db, 5000);
}

Connection::~Connection()
{
    // sqlite3_close refuses while prepared statements remain, so they are finalized first.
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

// The same text gives the same sqlite3_stmt each time, so two uses of one text on this connection
// must not overlap. The map keeps ownership; callers must not finalize the result.
sqlite3_stmt* Connection::Cached(const std::string& sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
    {
        return it->second;
    }
    const std::string text = NumberedAsSqlite(sql);
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, text.c_str(), static_cast<int>(text.size() + 1),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK)
    {
        throw DatabaseError(rc, std::string(sqlite3_errmsg(m_db)) + " in: " + sql);
    }
    // Stored only after a successful prepare, under the caller's own text, so a later lookup needs
    // no conversion.
    m_statements.emplace(sql, statement);
    return statement;
}

SqlRows Connection::Execute(const std::string& sql, std::span<const Value> values)
{
    Statement statement(Cached(sql));
    int index = 0;
    for (const auto& value : values)
    {
        ++index;
        std::visit(
            [&](const auto& v)
            {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::nullptr_t>)
                    statement.BindNull(index);
                else
                    statement.Bind(index, v);
            },
            value);
    }
    return SqlRows(std::make_unique<StatementCursor>(std::move(statement), m_db));
}

} // namespace Backend
