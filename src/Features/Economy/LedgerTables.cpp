/*
 * Loads an authored table by resource name. TryLoad checks the name, maps it to a path with
 * PathOf, reads the file and parses it as JSON, stopping at the first step that fails and giving
 * the reason. The name check is part of TryLoad, not of PathOf.
 */
#include "Features/Economy/LedgerTables.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"

namespace Norva::Features::Economy
{
namespace
{
bool IsSafeName(std::string_view name)
{
    // A leading slash would make the name an absolute path.
    if (name.empty() || name.front() == '/')
        return false;
    for (char c : name)
    {
        // The dot is not in the set, so a name can hold neither ".." nor an extension of its own;
        // backslash and colon are refused too.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '/';
        if (!ok)
            return false;
    }
    // Refuses empty segments inside a name, as in "a//b".
    return name.find("//") == std::string_view::npos;
}
} // namespace

std::filesystem::path LedgerTables::PathOf(std::string_view resourceName)
{
    std::string relative(resourceName);
    for (char& c : relative)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return Engine::Assets::Path(relative + ".json");
}

bool LedgerTables::TryLoad(std::string_view resourceName, Engine::Json& out, std::string* error)
{
    auto fail = [&](std::string reason)
    {
        if (error)
            *error = std::move(reason);
        return false;
    };
    // Names are ours, but keep them to plain path segments so no name can reach outside assets/.
    if (!IsSafeName(resourceName))
    {
        return fail(Engine::Format("Malformed resource name '{0}'", resourceName));
    }
    const std::filesystem::path path = PathOf(resourceName);
    const std::optional<std::string> text = Engine::Assets::ReadFile(path);
    if (!text)
    {
        return fail(Engine::Format("Resource '{0}' not found ({1})", resourceName, path.string()));
    }
    std::string parseError;
    // The parser is the first to receive out, so a malformed name or a missing file leaves it
    // untouched.
    if (!Engine::JsonUtil::TryParse(*text, out, &parseError))
    {
        return fail(Engine::Format("Resource '{0}' is not valid JSON: {1}", resourceName, parseError));
    }
    return true;
}

} // namespace Norva::Features::Economy
