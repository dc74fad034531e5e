/*
 * Reads lists of permitted identifiers from JSON and answers whether a name is among them. TryLoad
 * fetches the text and hands it to TryParse, which checks the shape before it fills a new list.
 * The Default functions supply built-in lists without touching the assets.
 */
#include "Framework/Core/IdList.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Core/Log.hpp"

#include <algorithm>

namespace Norva::Core
{

bool IdList::Exists(std::string_view value) const
{
    return std::find(Ids.begin(), Ids.end(), value) != Ids.end();
}

bool IdList::TryParse(std::string_view json, std::shared_ptr<IdList>& out, std::string* error)
{
    Engine::Json root;
    std::string parseError;
    if (!Engine::JsonUtil::TryParse(json, root, &parseError))
    {
        if (error != nullptr)
            *error = "not JSON: " + parseError;
        return false;
    }
    // The tests run left to right, so the key is indexed only once the root is known to be an
    // object that has it.
    if (!root.is_object() || !root.contains("Ids") || !root["Ids"].is_array())
    {
        if (error != nullptr)
            *error = "no \"Ids\" array";
        return false;
    }
    // Filled on the side and handed over at the end, so a bad entry halfway leaves the caller's
    // list as it was. An empty array is accepted, and duplicates are kept.
    auto list = std::make_shared<IdList>();
    for (const auto& id : root["Ids"])
    {
        if (!id.is_string())
        {
            if (error != nullptr)
                *error = "an id is not a string";
            return false;
        }
        list->Ids.push_back(id.get<std::string>());
    }
    out = std::move(list);
    return true;
}

bool IdList::TryLoad(std::string_view name, std::shared_ptr<IdList>& out)
{
    const std::string relative = Engine::Format("ids/{0}.json", name);
    const auto text = Engine::Assets::ReadText(relative);
    // A file that cannot be read returns false without a log line here; only malformed content
    // warns.
    if (!text)
        return false;
    std::string error;
    if (!TryParse(*text, out, &error))
    {
        Engine::Log::Warning(Engine::Format("Id list {0} is malformed: {1}", name, error));
        return false;
    }
    return true;
}

IdList IdList::DefaultStateIds()
{
    return IdList({"menu", "game", "success", "failed"});
}

IdList IdList::DefaultViewIds()
{
    return IdList({"menu", "game", "success", "failed", "message", "settings"});
}

IdList IdList::DefaultSoundGroupIds()
{
    return IdList({"Music", "Effects", "Voices"});
}

} // namespace Norva::Core
