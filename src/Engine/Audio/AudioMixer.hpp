#pragma once

#include "Engine/Core/Json.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Audio
{

// A group of the mixer: its own volume in decibels, multiplied down the chain of parents.
struct AudioMixerGroup
{
    std::string Name;
    std::string Path; // "Master/Music"
    AudioMixerGroup* Parent = nullptr;
    float DefaultVolumeDb = 0.0f;
    std::optional<float> VolumeDb; // set through an exposed parameter; the default otherwise
    std::string ExposedParameter;  // "VolumeMusic"

    float EffectiveVolumeDb() const { return VolumeDb.value_or(DefaultVolumeDb); }
    // Linear gain of this group times its parents'.
    float Gain() const;
};

// Groups with volumes, and named parameters that set a group's volume in decibels.
class AudioMixer
{
public:
    static constexpr float CT_MIN_DB = -80.0f;

    // "Master" with "Music", "Effects" and "Voices" under it, each exposing "Volume" + its name.
    static std::shared_ptr<AudioMixer> CreateDefault();
    // {"groups": [{"name": "Music", "parent": "Master", "volume": 0, "exposed": "VolumeMusic"}, ...]}
    [[nodiscard]] static bool TryFromJson(const Json& json, std::shared_ptr<AudioMixer>& out);

    AudioMixerGroup& AddGroup(const std::string& name, const std::string& parent = "", float volumeDb = 0.0f,
                              const std::string& exposedParameter = "");
    AudioMixerGroup* FindGroup(std::string_view name);
    // Groups whose path contains `subPath`, in the order they were added.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath);

    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to the group's own authored volume.
    bool ClearFloat(std::string_view parameter);

private:
    AudioMixerGroup* ByParameter(std::string_view parameter) const;
    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
};

} // namespace Engine::Audio
