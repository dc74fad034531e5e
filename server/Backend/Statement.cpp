/*
 * Wraps one use of a sqlite3_stmt: bind values, step through rows, read columns, then reset on
 * destruction. SQLite failures while binding or stepping become DatabaseError, so callers need not
 * test codes. Column reads apply to the row of the last successful Step.
 */
#include "Backend/Statement.hpp"

#include "Backend/DatabaseError.hpp"

#include <sqlite3.h>

namespace Backend
{
namespace
{
// Fits the bind calls, which succeed with SQLITE_OK alone. Step tests its own codes because a row
// and the end both count as success.
void Check(sqlite3_stmt* statement, int rc)
{
    if (rc != SQLITE_OK)
    {
        throw DatabaseError(rc, sqlite3_errmsg(sqlite3_db_handle(statement)));
    }
}
} // namespace

Statement::Statement(sqlite3_stmt* statement) : m_statement(statement) {}

Statement::Statement(Statement&& other) noexcept : m_statement(other.m_statement)
{
    // Without this, both destructors would reset the same statement.
    other.m_statement = nullptr;
}

Statement::~Statement()
{
    if (m_statement)
    {
        // Resetting ends an unfinished read but keeps the bound values, hence the separate call to
        // clear them.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

Statement& Statement::Bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before Step.
    Check(m_statement,
          sqlite3_bind_text64(m_statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    Check(m_statement, sqlite3_bind_int64(m_statement, index, value));
    return *this;
}

Statement& Statement::Bind(int index, double value)
{
    Check(m_statement, sqlite3_bind_double(m_statement, index, value));
    return *this;
}

Statement& Statement::BindNull(int index)
{
    Check(m_statement, sqlite3_bind_null(m_statement, index));
    return *this;
}

bool Statement::Step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
    {
        return true;
    }
    if (rc == SQLITE_DONE)
    {
        return false;
    }
    throw DatabaseError(sqlite3_extended_errcode(sqlite3_db_handle(m_statement)),
                        sqlite3_errmsg(sqlite3_db_handle(m_statement)));
}

void Statement::Run()
{
    while (Step())
    {
    }
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double Statement::Real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::string Statement::Text(int column) const
{
    const auto* text = sqlite3_column_text(m_statement, column);
    // SQL NULL is read as an empty string; use IsNull to tell them apart.
    if (!text)
    {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

} // namespace Backend
