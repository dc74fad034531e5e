#pragma once

#include <cstdint>
#include <string>

struct pg_result;

namespace Backend
{

// The rows of one statement run on PostgreSQL, read like a SQLite statement: Step() moves to the
// next row. Owns the libpq result.
class PostgresResult
{
public:
    explicit PostgresResult(pg_result* result);
    ~PostgresResult();
    PostgresResult(PostgresResult&& other) noexcept;
    PostgresResult(const PostgresResult&) = delete;
    PostgresResult& operator=(const PostgresResult&) = delete;
    PostgresResult& operator=(PostgresResult&&) = delete;

    // True while a row is available.
    bool Step();
    // Rows changed by an INSERT, UPDATE or DELETE.
    std::int64_t Changes() const;

    // Columns are numbered from 0.
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    pg_result* m_result;
    int m_rows = 0;
    int m_row = -1;
};

} // namespace Backend
