/*
 * Builds a tree of volume groups, from defaults or JSON, and turns a group's decibels into a
 * linear gain by walking up its parents. Callers change volumes through exposed parameter names;
 * each such change is stored as an override on the group and then pushed to the sources holding
 * channels through AudioDevice::RefreshVolumes.
 */
#include "Engine/Audio/AudioMixer.hpp"

#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Log.hpp"

#include <cmath>

namespace Engine::Audio
{

float AudioMixerGroup::Gain() const
{
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->Parent)
    {
        const float db = g->EffectiveVolumeDb();
        // Twenty decibels are a factor of ten, so -20 under a parent at -20 gives 0.1 * 0.1 =
        // 0.01. At the minimum or below the factor is exactly zero, which silences every group
        // underneath too.
        gain *= db <= AudioMixer::CT_MIN_DB ? 0.0f : std::pow(10.0f, db / 20.0f);
    }
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault()
{
    auto mixer = std::make_shared<AudioMixer>();
    mixer->AddGroup("Master", "", 0.0f, "VolumeMaster");
    for (const char* name : {"Music", "Effects", "Voices"})
        mixer->AddGroup(name, "Master", 0.0f, std::string("Volume") + name);
    return mixer;
}

bool AudioMixer::TryFromJson(const Json& json, std::shared_ptr<AudioMixer>& out)
{
    if (!json.is_object() || !json.contains("groups") || !json["groups"].is_array())
    {
        Log::Warning("[Audio]", "mixer description needs a \"groups\" array");
        return false;
    }
    // Filled aside and moved out only at the end, so a rejected description leaves the caller's
    // mixer as it was.
    auto mixer = std::make_shared<AudioMixer>();
    for (const Json& g : json["groups"])
    {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
        {
            Log::Warning("[Audio]", "mixer group without a name");
            return false;
        }
        const std::string parent = g.value("parent", std::string());
        // Only groups already read are found, so a parent has to come before its children in the
        // array.
        if (!parent.empty() && !mixer->FindGroup(parent))
        {
            Log::Warning("[Audio]", Format("mixer group \"{0}\" names an unknown parent \"{1}\"",
                                           g["name"].get<std::string>(), parent));
            return false;
        }
        // A missing or non-numeric volume counts as 0 dB, which is unity gain.
        const float volume =
            g.contains("volume") && g["volume"].is_number() ? g["volume"].get<float>() : 0.0f;
        mixer->AddGroup(g["name"].get<std::string>(), parent, volume, g.value("exposed", std::string()));
    }
    out = std::move(mixer);
    return true;
}

AudioMixerGroup& AudioMixer::AddGroup(const std::string& name, const std::string& parent, float volumeDb,
                                      const std::string& exposedParameter)
{
    auto group = std::make_unique<AudioMixerGroup>();
    group->Name = name;
    // Looked up before the new group joins the list, so it cannot become its own parent. An
    // unknown parent name yields a root group.
    group->Parent = parent.empty() ? nullptr : FindGroup(parent);
    group->Path = group->Parent ? group->Parent->Path + "/" + name : name;
    group->DefaultVolumeDb = volumeDb;
    group->ExposedParameter = exposedParameter;
    // Each group has its own allocation, so Parent pointers and returned references survive the
    // vector's growth.
    m_groups.push_back(std::move(group));
    return *m_groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name)
{
    // Names are not forced to be unique; the group added first wins.
    for (auto& g : m_groups)
        if (g->Name == name)
            return g.get();
    return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath)
{
    std::vector<AudioMixerGroup*> result;
    // Plain substring search: "Master" finds Master and also Master/Music.
    for (auto& g : m_groups)
        if (g->Path.find(subPath) != std::string::npos)
            result.push_back(g.get());
    return result;
}

AudioMixerGroup* AudioMixer::ByParameter(std::string_view parameter) const
{
    for (const auto& g : m_groups)
        if (!g->ExposedParameter.empty() && g->ExposedParameter == parameter)
            return g.get();
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels)
{
    AudioMixerGroup* g = ByParameter(parameter);
    if (!g)
        return false;
    g->VolumeDb = decibels;
    AudioDevice::RefreshVolumes();
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const
{
    const AudioMixerGroup* g = ByParameter(parameter);
    if (!g)
        return false;
    // Reports the override if one is set, otherwise the default, without the parents' share.
    decibels = g->EffectiveVolumeDb();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter)
{
    AudioMixerGroup* g = ByParameter(parameter);
    if (!g)
        return false;
    g->VolumeDb.reset();
    AudioDevice::RefreshVolumes();
    return true;
}

} // namespace Engine::Audio
