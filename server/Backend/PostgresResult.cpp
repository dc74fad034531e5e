/*
 * Reads the rows of a finished statement from memory that libpq has already filled, so other
 * statements may run on the connection while a result is being read. The cursor starts before the
 * first row and Step moves it on. Int, Real and Text go through IsNull, which checks row and
 * column first.
 */
#include "Backend/PostgresResult.hpp"

#include "Backend/DatabaseError.hpp"

#include <charconv>
#include <cstdlib>
#include <libpq-fe.h>

namespace Backend
{

PostgresResult::PostgresResult(pg_result* result) : m_result(result), m_rows(result ? PQntuples(result) : 0)
{
}

PostgresResult::~PostgresResult()
{
    PQclear(m_result);
}

// The source is left with no result and no rows, so its destructor clears nothing and its Step
// returns false.
PostgresResult::PostgresResult(PostgresResult&& other) noexcept
    : m_result(other.m_result), m_rows(other.m_rows), m_row(other.m_row)
{
    other.m_result = nullptr;
    other.m_rows = 0;
}

bool PostgresResult::Step()
{
    // With two rows the cursor goes from -1 to 0, 1 and then 2, where it stays; reading a column
    // there throws.
    if (m_row + 1 >= m_rows)
    {
        m_row = m_rows;
        return false;
    }
    ++m_row;
    return true;
}

std::int64_t PostgresResult::Changes() const
{
    // PQcmdTuples gives an empty text for statements without a count, and the parse then leaves 0.
    const char* text = m_result ? PQcmdTuples(m_result) : "";
    std::int64_t out = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), out);
    return out;
}

std::int64_t PostgresResult::Int(int column) const
{
    // SQL NULL reads as 0; a caller that must tell the two apart asks IsNull.
    if (IsNull(column))
    {
        return 0;
    }
    const char* text = PQgetvalue(m_result, m_row, column);
    const int length = PQgetlength(m_result, m_row, column);
    std::int64_t out = 0;
    const auto [end, error] = std::from_chars(text, text + length, out);
    // The whole text must be one integer in range: "12.5", "t" or a number too large for 64 bits
    // throws instead of being cut.
    if (error != std::errc() || end != text + length)
    {
        throw DatabaseError(DatabaseError::Kind::Failure,
                            "column " + std::to_string(column) + " is not an integer");
    }
    return out;
}

double PostgresResult::Real(int column) const
{
    return IsNull(column) ? 0.0 : std::strtod(PQgetvalue(m_result, m_row, column), nullptr);
}

std::string PostgresResult::Text(int column) const
{
    if (IsNull(column))
    {
        return {};
    }
    // The length comes from libpq, so the copy does not depend on a search for the terminator.
    return std::string(PQgetvalue(m_result, m_row, column),
                       static_cast<std::size_t>(PQgetlength(m_result, m_row, column)));
}

bool PostgresResult::IsNull(int column) const
{
    // libpq itself reports a position out of range as NULL, which would hide a missing Step or a
    // wrong column number behind zeros and empty texts.
    if (!m_result || m_row < 0 || m_row >= m_rows || column < 0 || column >= PQnfields(m_result))
    {
        throw DatabaseError(DatabaseError::Kind::Failure, "no such row or column");
    }
    return PQgetisnull(m_result, m_row, column) != 0;
}

} // namespace Backend
