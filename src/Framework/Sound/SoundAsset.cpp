/*
 * Converts the parsed sound list into SoundAsset records. Only a missing "sounds" array fails the
 * whole parse; a faulty entry is skipped or kept with defaults. The records are gathered aside and
 * moved into `out` at the end, so a failed parse leaves the caller's list untouched.
 */
#include "Framework/Sound/SoundAsset.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"

#include <algorithm>

namespace Norva::Sound
{

bool SoundAsset::TryParseList(const Engine::Json& json, std::vector<SoundAsset>& out)
{
    if (!json.is_object() || !json.contains("sounds") || !json["sounds"].is_array())
    {
        Engine::Log::Warning("Sound list needs a \"sounds\" array");
        return false;
    }
    std::vector<SoundAsset> list;
    for (const auto& entry : json["sounds"])
    {
        const auto id = Engine::JsonUtil::Get<std::string>(entry, "id");
        if (!id || id->empty())
        {
            Engine::Log::Warning("Sound list entry without an id skipped");
            continue;
        }
        SoundAsset asset;
        asset.id = *id;
        asset.soundGroup = Engine::JsonUtil::Get<std::string>(entry, "soundGroup").value_or("");
        asset.volume = Engine::JsonUtil::Get<float>(entry, "volume").value_or(1.0f);
        asset.loop = Engine::JsonUtil::Get<bool>(entry, "loop").value_or(false);
        // There is at least one source per sound: an authored 0 or -3 becomes 1.
        asset.maxSources = std::max(1, Engine::JsonUtil::Get<int>(entry, "maxSources").value_or(1));
        // An entry with no "clip" key stays without a clip and logs nothing.
        if (const auto clip = Engine::JsonUtil::Get<std::string>(entry, "clip"))
        {
            if (!Engine::Audio::AudioClip::TryLoad(Engine::Assets::Path(*clip), asset.clip))
                Engine::Log::Warning(
                    Engine::Format("SoundAsset {0}: clip {1} could not be loaded", asset.id, *clip));
        }
        list.push_back(std::move(asset));
    }
    out = std::move(list);
    return true;
}

} // namespace Norva::Sound
