#pragma once

#include "Backend/SqlRows.hpp"

#include <cstdint>
#include <string>

struct pg_result;

namespace Backend
{

// The rows of one statement run on PostgreSQL, read like a SQLite statement: Step() moves to the
// next row. Owns the libpq result.
class PostgresResult final : public SqlRows::Cursor
{
public:
    explicit PostgresResult(pg_result* result);
    ~PostgresResult() override;
    PostgresResult(PostgresResult&& other) noexcept;
    PostgresResult(const PostgresResult&) = delete;
    PostgresResult& operator=(const PostgresResult&) = delete;
    PostgresResult& operator=(PostgresResult&&) = delete;

    // True while a row is available.
    bool Step() override;
    // Rows changed by an INSERT, UPDATE or DELETE.
    std::int64_t Changes() const override;

    // Columns are numbered from 0.
    std::int64_t Int(int column) const override;
    double Real(int column) const;
    std::string Text(int column) const override;
    bool IsNull(int column) const override;

private:
    pg_result* m_result;
    int m_rows = 0;
    int m_row = -1;
};

} // namespace Backend
