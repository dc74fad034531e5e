#pragma once

#include "Engine/Audio/AudioClip.hpp"
#include "Engine/Core/Json.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Norva::Sound
{

// One authored sound: its clip, the mixer group it plays in and how many copies may overlap.
struct SoundAsset
{
    std::string id;
    std::shared_ptr<Engine::Audio::AudioClip> clip;
    std::string soundGroup;
    float volume = 1.0f;
    bool loop = false;
    int maxSources = 1;

    // The authored list: {"sounds": [{"id", "clip" (path under assets/), "soundGroup", "volume",
    // "loop", "maxSources"}]}. An entry whose clip cannot be read is kept without a clip (and logged).
    [[nodiscard]] static bool TryParseList(const Engine::Json& json, std::vector<SoundAsset>& out);
};

} // namespace Norva::Sound
