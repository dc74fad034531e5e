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
} // namespace

bool TryParse(std::string_view text, Json& out, std::string* error) { return ParseInto(text, out, error); }
bool TryParse(std::string_view text, OrderedJson& out, std::string* error) { return ParseInto(text, out, error); }

} // namespace Engine::JsonUtil
