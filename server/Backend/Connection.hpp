#pragma once

#include "Backend/SqlConnection.hpp"
#include "Backend/Statement.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace Backend
{

// One SQLite connection with its own cache of prepared statements. Used by one thread at a time.
// Statements may number their values as ?1 or $1.
class Connection final : public SqlConnection
{
public:
    explicit Connection(const std::string& path);
    ~Connection() override;

    // Binds `args` to parameters 1, 2, ... in order.
    template <typename... Args> Statement Prepare(const std::string& sql, const Args&... args)
    {
        Statement statement(Cached(sql));
        int index = 0;
        (statement.Bind(++index, args), ...);
        return statement;
    }

    // Runs fixed SQL text without values: schema and pragmas only.
    void ExecuteScript(const char* sql);
    std::int64_t Changes() const;
    std::int64_t LastInsertId() const;

protected:
    SqlRows Execute(const std::string& sql, std::span<const Value> values) override;

private:
    sqlite3_stmt* Cached(const std::string& sql);

    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

} // namespace Backend
