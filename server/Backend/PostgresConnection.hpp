#pragma once

#include "Backend/PostgresResult.hpp"
#include "Backend/SqlConnection.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;

namespace Backend
{

// One libpq connection with its own named prepared statements. Values are always sent as bound
// parameters, never spliced into the SQL. Used by one thread at a time; a connection that broke
// reports it through IsBroken() and is thrown away by its pool.
class PostgresConnection final : public SqlConnection
{
public:
    // `target` is a postgresql:// URL or a libpq keyword string. Throws DatabaseError (Unavailable)
    // when the server cannot be reached; the message never holds the password.
    explicit PostgresConnection(const std::string& target);
    ~PostgresConnection() override;

    // Binds `args` to $1, $2, ... in order and runs the statement, prepared once per connection.
    template <typename... Args> PostgresResult Prepare(const std::string& sql, const Args&... args)
    {
        std::vector<std::optional<std::string>> values;
        values.reserve(sizeof...(Args));
        (values.push_back(Text(args)), ...);
        return Run(sql, values);
    }

    // Runs fixed SQL text without values: transaction control and schema only.
    void ExecuteScript(const char* sql);
    bool IsBroken() const;

protected:
    SqlRows Execute(const std::string& sql, std::span<const Value> values) override;

private:
    static std::optional<std::string> Text(std::string_view value) { return std::string(value); }
    static std::optional<std::string> Text(const std::string& value) { return value; }
    static std::optional<std::string> Text(const char* value) { return std::string(value); }
    static std::optional<std::string> Text(std::int64_t value) { return std::to_string(value); }
    static std::optional<std::string> Text(int value) { return std::to_string(value); }
    static std::optional<std::string> Text(bool value) { return std::string(value ? "1" : "0"); }
    static std::optional<std::string> Text(double value);
    static std::optional<std::string> Text(std::nullopt_t) { return std::nullopt; }
    static std::optional<std::string> Text(std::nullptr_t) { return std::nullopt; }

    PostgresResult Run(const std::string& sql, const std::vector<std::optional<std::string>>& values);
    // Throws the DatabaseError that fits a failed result (or a missing one).
    [[noreturn]] void Fail(pg_result* result, const std::string& what);

    pg_conn* m_db = nullptr;
    std::unordered_map<std::string, std::string> m_statements;
    bool m_broken = false;
};

} // namespace Backend
