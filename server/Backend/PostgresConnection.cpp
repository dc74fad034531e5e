/*
 * Runs SQL over one libpq connection and turns failures into DatabaseError kinds that callers can
 * act on. Bound values become optional texts, Run prepares a statement the first time its SQL text
 * is seen and executes it by name, and the rows leave in a PostgresResult that owns them. Fixed
 * scripts go through PQexec without parameters. Failed statements end in Fail, which also marks a
 * connection that libpq reports as lost.
 */
#include "Backend/PostgresConnection.hpp"

#include "Backend/DatabaseError.hpp"

#include <cstdio>
#include <libpq-fe.h>
#include <memory>

namespace Backend
{
namespace
{
// Sorts an SQLSTATE by what the caller can do about it. An empty state, as when no result came
// back, ends as Failure, which Fail overrides when the connection is gone.
DatabaseError::Kind KindOf(std::string_view state)
{
    // unique_violation: PostgresStore::AddScore relies on this kind to tell a reused checksum
    // moment from other errors.
    if (state == "23505")
        return DatabaseError::Kind::Constraint;
    if (state == "23503")
        return DatabaseError::Kind::ForeignKey;
    // serialization_failure, deadlock_detected
    if (state == "40001" || state == "40P01")
        return DatabaseError::Kind::Retry;
    // connection exceptions, shutdown, too many connections, cannot connect now, timeouts of locks
    // and statements: the database is busy or away, not the request wrong
    if (state.substr(0, 2) == "08" || state.substr(0, 3) == "57P" || state == "53300" || state == "55P03" ||
        state == "57014")
        return DatabaseError::Kind::Unavailable;
    return DatabaseError::Kind::Failure;
}

// libpq messages end in a newline and may carry detail lines; null gives an empty text.
std::string FirstLine(const char* text)
{
    std::string out = text ? text : "";
    if (const auto end = out.find('\n'); end != std::string::npos)
        out.resize(end);
    return out;
}
} // namespace

PostgresConnection::PostgresConnection(const std::string& target)
{
    // Bounded waits by default; a URL may still set its own. The URL is expanded last, so its
    // values win. Nothing here is logged: the URL may carry the password.
    const char* keys[] = {"connect_timeout",  "application_name", "keepalives_idle", "keepalives_interval",
                          "keepalives_count", "options",          "dbname",          nullptr};
    const char* values[] = {
        "3",
        "tumble-server",
        "10",
        "5",
        "3",
        "-c statement_timeout=10000 -c lock_timeout=5000 -c idle_in_transaction_session_timeout=30000",
        target.c_str(),
        nullptr};
    m_db = PQconnectdbParams(keys, values, 1);
    if (!m_db || PQstatus(m_db) != CONNECTION_OK)
    {
        const std::string message = m_db ? FirstLine(PQerrorMessage(m_db)) : "out of memory";
        // The destructor does not run when the constructor throws, so the handle is freed here,
        // after its message was copied. PQfinish accepts null.
        PQfinish(m_db);
        m_db = nullptr;
        throw DatabaseError(DatabaseError::Kind::Unavailable, "cannot connect to PostgreSQL: " + message);
    }
    // Notices ("already exists, skipping" at every start) would go to stderr unasked, past the log.
    PQsetNoticeProcessor(
        m_db, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection()
{
    PQfinish(m_db);
}

bool PostgresConnection::IsBroken() const
{
    // libpq notices a dead link only on use, so a connection that died while idle can still pass
    // here.
    return m_broken || PQstatus(m_db) != CONNECTION_OK;
}

std::optional<std::string> PostgresConnection::Text(double value)
{
    char text[64];
    // 17 significant digits bring a finite double back unchanged: 0.1 is sent as
    // 0.10000000000000001.
    std::snprintf(text, sizeof(text), "%.17g", value);
    return std::string(text);
}

// Takes over `result` and frees it; the state and message are read first because they point into
// it.
void PostgresConnection::Fail(pg_result* result, const std::string& what)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    DatabaseError::Kind kind = KindOf(state ? state : "");
    const std::string message = FirstLine(result ? PQresultErrorMessage(result) : PQerrorMessage(m_db));
    PQclear(result);
    if (PQstatus(m_db) != CONNECTION_OK)
    {
        m_broken = true;
        kind = DatabaseError::Kind::Unavailable;
    }
    throw DatabaseError(kind, what + ": " + (message.empty() ? std::string("no answer") : message));
}

void PostgresConnection::ExecuteScript(const char* sql)
{
    // PQexec takes several statements in one text, stops at the first error and returns only the
    // last result.
    PGresult* result = PQexec(m_db, sql);
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    {
        Fail(result, "PostgreSQL");
    }
    PQclear(result);
}

PostgresResult PostgresConnection::Run(const std::string& sql,
                                       const std::vector<std::optional<std::string>>& values)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
    {
        // Names run s1, s2 and so on. A failed preparation is not cached, so its name is used
        // again.
        const std::string name = "s" + std::to_string(m_statements.size() + 1);
        PGresult* prepared =
            PQprepare(m_db, name.c_str(), sql.c_str(), static_cast<int>(values.size()), nullptr);
        if (!prepared || PQresultStatus(prepared) != PGRES_COMMAND_OK)
        {
            Fail(prepared, "PostgreSQL, preparing " + sql);
        }
        PQclear(prepared);
        it = m_statements.emplace(sql, name).first;
    }
    // These point into `values`, which must stay unchanged until the call below returns; null
    // stands for SQL NULL.
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const auto& value : values)
    {
        pointers.push_back(value ? value->c_str() : nullptr);
    }
    // The last 0 asks for results as text, so a boolean column reads "t" or "f".
    PGresult* result = PQexecPrepared(m_db, it->second.c_str(), static_cast<int>(pointers.size()),
                                      pointers.data(), nullptr, nullptr, 0);
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    {
        Fail(result, "PostgreSQL");
    }
    return PostgresResult(result);
}

SqlRows PostgresConnection::Execute(const std::string& sql, std::span<const Value> values)
{
    std::vector<std::optional<std::string>> texts;
    texts.reserve(values.size());
    for (const auto& value : values)
    {
        texts.push_back(std::visit([](const auto& v) { return Text(v); }, value));
    }
    return SqlRows(std::make_unique<PostgresResult>(Run(sql, texts)));
}

} // namespace Backend
