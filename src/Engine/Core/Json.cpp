#include "Engine/Core/Json.hpp"

namespace Engine::JsonUtil
{
namespace
{
template <typename J> bool ParseInto(std::string_view text, J& out, std::string* error)
{
    try
    {
        out = J::parse(text.begin(), text.end());
        return true;
    }
    catch (const nlohmann::json::exception& e)
    {
        if (error)
        {
            *error = e.what();
        }
        out = J();
        return false;
    }
}
// One pass over the text counting open arrays and objects; brackets inside strings do not count.
// Unbalanced or otherwise broken text is left for the parser to refuse.
bool NestsDeeperThan(std::string_view text, std::size_t maxDepth)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i; // the escaped character, which may be a quote
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c)
        {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth)
                return true;
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return false;
}
} // namespace

bool TryParse(std::string_view text, Json& out, std::string* error)
{
    return ParseInto(text, out, error);
}

bool TryParseBounded(std::string_view text, Json& out, std::string* error, std::size_t maxDepth)
{
    if (NestsDeeperThan(text, maxDepth))
    {
        if (error)
            *error = "arrays and objects nested deeper than " + std::to_string(maxDepth) + " levels";
        out = Json();
        return false;
    }
    return ParseInto(text, out, error);
}
bool TryParse(std::string_view text, OrderedJson& out, std::string* error)
{
    return ParseInto(text, out, error);
}

} // namespace Engine::JsonUtil
