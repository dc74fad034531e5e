/*
 * Pure helpers that turn times, names, totals and search text into the forms a store works with.
 * They touch neither a database nor shared state, and NameKey builds on Trim as RankJson does on
 * Saturated.
 */
#include "Backend/Store.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace Backend
{

std::string Store::MonthOf(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    // The caller's own buffer is filled, so concurrent calls cannot overwrite each other's result.
    gmtime_r(&t, &utc);
    char text[32]; // room for any int the compiler can imagine, so the month text is never cut
    // tm_year counts from 1900 and tm_mon from 0, so second 0 gives "1970-01".
    std::snprintf(text, sizeof(text), "%04d-%02d", utc.tm_year + 1900, utc.tm_mon + 1);
    return text;
}

std::string Store::Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    // For " a b " first is 1 and last is 3, so 3 characters stay.
    return std::string(text.substr(first, last - first + 1));
}

std::string Store::NameKey(std::string_view name)
{
    std::string out = Trim(name);
    for (char& c : out)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::int64_t Store::Saturated(std::int64_t value)
{
    return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

Engine::OrderedJson Store::RankJson(std::int64_t rank, std::int64_t score)
{
    Engine::OrderedJson out;
    out["rank"] = Saturated(rank);
    out["score"] = Saturated(score);
    return out;
}

std::string Store::EscapeLike(std::string_view text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '%' || c == '_' || c == '\\')
        {
            out += '\\';
        }
        out += c;
    }
    return out;
}
} // namespace Backend
