#pragma once

#include "Backend/SqlRows.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Backend
{

// What the stores' shared request logic needs of a connection, on SQLite or PostgreSQL alike:
// a statement with its values bound to $1, $2, ..., prepared once per connection and run at once.
// Values are always bound, never spliced into the SQL.
class SqlConnection
{
public:
    using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string_view>;

    SqlConnection() = default;
    virtual ~SqlConnection() = default;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    template <typename... Args> SqlRows Query(const std::string& sql, const Args&... args)
    {
        // One slot more than needed, so that a statement without values has an array too.
        const Value values[] = {ValueOf(args)..., nullptr};
        return Execute(sql, std::span<const Value>(values, sizeof...(Args)));
    }

protected:
    virtual SqlRows Execute(const std::string& sql, std::span<const Value> values) = 0;

private:
    static Value ValueOf(std::string_view value) { return value; }
    static Value ValueOf(const std::string& value) { return std::string_view(value); }
    static Value ValueOf(const char* value) { return std::string_view(value); }
    static Value ValueOf(std::int64_t value) { return value; }
    static Value ValueOf(int value) { return static_cast<std::int64_t>(value); }
    static Value ValueOf(bool value) { return static_cast<std::int64_t>(value ? 1 : 0); }
    static Value ValueOf(double value) { return value; }
    static Value ValueOf(std::nullptr_t) { return nullptr; }
    static Value ValueOf(const Value& value) { return value; }
};

} // namespace Backend
