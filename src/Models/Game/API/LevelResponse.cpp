/*
 * Converts the level JSON to a LevelResponse and back. TryParse parses the text, checks that the
 * root is an object and hands it to FromJson, which puts defaults where a key cannot be read;
 * ToJson writes the same keys.
 */
#include "Models/Game/API/LevelResponse.hpp"

namespace SW::Models::Game::API
{

LevelResponse LevelResponse::FromJson(const Engine::Json& json)
{
    using Engine::JsonUtil::Get;
    LevelResponse r;
    if (!json.is_object())
        return r;
    r.id = Get<std::string>(json, "id").value_or(std::string());
    r.rank = Get<std::int32_t>(json, "rank").value_or(0);
    // A config that is absent or not an object leaves r.config empty, and ToJson then omits the
    // key.
    if (auto it = json.find("config"); it != json.end() && it->is_object())
        r.config = GenerationConfigResponse::FromJson(*it);
    return r;
}

bool LevelResponse::TryParse(std::string_view text, std::optional<LevelResponse>& out, std::string* error)
{
    // Cleared first, so a failed parse never leaves an earlier answer in out.
    out.reset();
    Engine::Json json;
    std::string parseError;
    if (!Engine::JsonUtil::TryParseBounded(text, json, &parseError))
    {
        if (error)
            *error = "malformed JSON: " + parseError;
        return false;
    }
    if (!json.is_object())
    {
        if (error)
            *error = "the level answer is not a JSON object";
        return false;
    }
    out = FromJson(json);
    return true;
}

Engine::OrderedJson LevelResponse::ToJson() const
{
    Engine::OrderedJson j;
    j["id"] = id;
    j["rank"] = rank;
    if (config)
        j["config"] = config->ToJson();
    return j;
}

} // namespace SW::Models::Game::API
