/*
 * Plays sounds by id on a fixed set of sources per sound. Start runs Build, which loads the id
 * lists, opens the device, settles the mixer and its groups and only then makes the sources, as
 * each step uses the ones before. PlaySound picks a free source from the id's Holder. Pausing and
 * resuming share m_pausedSources, so only sources paused through this class are resumed. m_active
 * gates new plays alone; it does not stop what is already sounding.
 */
#include "Framework/Sound/SoundManager.hpp"

#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Framework/Save/SaveManager.hpp"

#include <algorithm>

namespace Norva::Sound
{

void SoundManager::Awake()
{
    RegisterInstance();
}

void SoundManager::Start()
{
    Build();
    StartRoutine(FollowSaveSwitch());
}

void SoundManager::OnDestroy()
{
    // The sources belong to m_sources and not to scene nodes, so they are stopped here by hand.
    for (auto& [id, holder] : m_sources)
        for (auto& source : holder.Sources)
            source->Stop();
    SingletonMB::OnDestroy();
}

Engine::Routine SoundManager::FollowSaveSwitch()
{
    // The save is read a moment after start, once the storage services are up.
    co_await Engine::RealtimeSeconds(0.15f);
    // The flag is read once. Until then, or with no save manager alive, m_active keeps the value
    // it had.
    if (auto* save = Norva::Core::SaveManager::Instance())
        m_active = save->GetSoundEnabled();
}

void SoundManager::Build()
{
    if (m_built)
        return;
    // Set before the work starts, so a later call does nothing even if this one returns early.
    m_built = true;
    if (!Norva::Core::IdList::TryLoad("SoundIds", m_soundIds))
    {
        Engine::Log::Error("SoundIds file not found in resources folder");
        return;
    }
    // Unlike the sound ids, a missing group list is not fatal: the default ids take its place.
    if (!Norva::Core::IdList::TryLoad("SoundGroupIds", m_soundGroupIds))
        m_soundGroupIds = std::make_shared<Norva::Core::IdList>(Norva::Core::IdList::DefaultSoundGroupIds());

    if (!Engine::Audio::AudioDevice::IsOpen())
        Engine::Audio::AudioDevice::Open();

    // A mixer that is already set is kept. Otherwise reading, parsing and converting Mixer.json
    // must all succeed, or the default mixer is used, so that the group lookup below has one to
    // ask.
    if (m_mixer == nullptr)
    {
        Engine::Json mixerJson;
        const auto text = Engine::Assets::ReadText("Mixer.json");
        if (!(text && Engine::JsonUtil::TryParse(*text, mixerJson) &&
              Engine::Audio::AudioMixer::TryFromJson(mixerJson, m_mixer)))
            m_mixer = Engine::Audio::AudioMixer::CreateDefault();
    }
    for (const std::string& groupId : m_soundGroupIds->Ids)
    {
        auto matches = m_mixer->FindMatchingGroups(groupId);
        // The first match wins. An id without a match stays out of m_groups, and FindGroup later
        // reports it as not registered.
        if (!matches.empty())
            m_groups[groupId] = matches.front();
    }

    if (m_soundList.empty())
    {
        Engine::Json listJson;
        const auto text = Engine::Assets::ReadText("sounds/sounds.json");
        if (!text || !Engine::JsonUtil::TryParse(*text, listJson) ||
            !SoundAsset::TryParseList(listJson, m_soundList))
            Engine::Log::Error(
                "[SoundManager] sounds/sounds.json is missing or malformed: no sound will play");
    }
    for (const SoundAsset& asset : m_soundList)
    {
        GetNode()->CreateChild(asset.id);
        Holder& holder = m_sources[asset.id];
        // The holder points into m_soundList, so that vector must not grow or be replaced once the
        // sources are built.
        holder.Asset = &asset;
        // When two assets share an id, the later one takes over the holder and the earlier one's
        // sources are dropped.
        holder.Sources.clear();
        for (int i = 0; i < std::max(1, asset.maxSources); ++i)
        {
            auto source = std::make_unique<Engine::Audio::AudioSource>();
            source->Clip = asset.clip;
            source->Volume = asset.volume;
            source->Loop = asset.loop;
            source->PlayOnAwake = false;
            // A sound whose group is unknown still gets its sources, just with no output group
            // assigned.
            if (auto it = m_groups.find(asset.soundGroup); it != m_groups.end())
                source->OutputGroup = it->second;
            holder.Sources.push_back(std::move(source));
        }
    }
}

SoundManager::Holder* SoundManager::FindHolder(std::string_view id)
{
    auto it = m_sources.find(id);
    return it == m_sources.end() ? nullptr : &it->second;
}

const SoundManager::Holder* SoundManager::FindHolder(std::string_view id) const
{
    auto it = m_sources.find(id);
    return it == m_sources.end() ? nullptr : &it->second;
}

Engine::Audio::AudioSource* SoundManager::PlaySound(std::string_view id)
{
    if (!m_active)
        return nullptr;
    return PlaySound(id, 1.0f, 1.0f);
}

// The id has to be in the SoundIds list and also have a holder. Null means that nothing was
// started: sound is off, the id failed a check, or all its sources are taken.
Engine::Audio::AudioSource* SoundManager::PlaySound(std::string_view id, float volume, float pitch)
{
    if (!m_active)
        return nullptr;
    if (m_soundIds == nullptr || !m_soundIds->Exists(id))
    {
        Engine::Log::Warning(Engine::Format("sound id {0} not found in SoundIds file", id));
        return nullptr;
    }
    Holder* holder = FindHolder(id);
    if (holder == nullptr)
    {
        Engine::Log::Warning(Engine::Format("SoundAsset {0} not registered", id));
        return nullptr;
    }
    for (auto& source : holder->Sources)
    {
        // A paused source counts as taken, since reusing it would lose the sound that ResumeSound
        // is to continue. With maxSources 2, a third overlapping call finds none free and cuts
        // nothing off.
        if (source->IsPlaying() || source->IsPaused())
            continue;
        // Computed from the authored volume on each play, so factors do not pile up: 0.8 authored
        // and 0.5 asked give 0.4 every time.
        source->Volume = holder->Asset->volume * volume;
        source->Loop = holder->Asset->loop;
        source->Pitch = pitch;
        source->Play();
        return source.get();
    }
    return nullptr;
}

bool SoundManager::IsPlaying(std::string_view id) const
{
    const Holder* holder = FindHolder(id);
    if (holder == nullptr)
        return false;
    return std::any_of(holder->Sources.begin(), holder->Sources.end(),
                       [](const auto& s) { return s->IsPlaying(); });
}

void SoundManager::StopSound(std::string_view id)
{
    Holder* holder = FindHolder(id);
    if (holder == nullptr)
        return;
    for (auto& source : holder->Sources)
    {
        source->Stop();
        // Forgetting the pause keeps a later ResumeSound from reviving a stopped source.
        std::erase(m_pausedSources, source.get());
    }
}

void SoundManager::PauseSound(std::string_view id)
{
    Holder* holder = FindHolder(id);
    if (holder == nullptr)
        return;
    for (auto& source : holder->Sources)
    {
        if (!source->IsPlaying())
            continue;
        source->Pause();
        // Each source is listed once, because ResumeSound erases a single entry per source.
        if (std::find(m_pausedSources.begin(), m_pausedSources.end(), source.get()) == m_pausedSources.end())
            m_pausedSources.push_back(source.get());
    }
}

void SoundManager::ResumeSound(std::string_view id)
{
    Holder* holder = FindHolder(id);
    if (holder == nullptr)
        return;
    for (auto& source : holder->Sources)
    {
        auto it = std::find(m_pausedSources.begin(), m_pausedSources.end(), source.get());
        if (it == m_pausedSources.end())
            continue;
        // A listed source that is already playing again is only taken off the list.
        if (!source->IsPlaying())
            source->UnPause();
        m_pausedSources.erase(it);
    }
}

// Matches the group name written in each asset, not m_groups, so it also works for a group the
// mixer does not have.
void SoundManager::PauseGroup(std::string_view groupId)
{
    for (const SoundAsset& asset : m_soundList)
        if (asset.soundGroup == groupId)
            PauseSound(asset.id);
}

// This also resumes sounds of the group that were paused one by one through PauseSound.
void SoundManager::ResumeGroup(std::string_view groupId)
{
    for (const SoundAsset& asset : m_soundList)
        if (asset.soundGroup == groupId)
            ResumeSound(asset.id);
}

Engine::Audio::AudioMixerGroup* SoundManager::FindGroup(std::string_view groupId)
{
    auto it = m_groups.find(groupId);
    if (it == m_groups.end())
    {
        Engine::Log::Error(Engine::Format("AudioMixerGroup {0} is not registered", groupId));
        return nullptr;
    }
    return it->second;
}

void SoundManager::SetGroupVolume(std::string_view groupId, float volume)
{
    // The lookup serves as a check: Build fills m_groups only after m_mixer is set, so a
    // registered group means there is a mixer to write to.
    if (FindGroup(groupId) == nullptr)
        return;
    m_mixer->SetFloat(Engine::Format(c_volumeParameterString, groupId), ConvertVolumeToAttenuation(volume));
    Engine::Audio::AudioDevice::RefreshVolumes();
}

// Undoes the conversion of SetGroupVolume. An unregistered group and a parameter the mixer cannot
// supply both read as full volume, 1.
float SoundManager::GetGroupVolume(std::string_view groupId)
{
    if (FindGroup(groupId) == nullptr)
        return 1.0f;
    float decibels = 0.0f;
    if (!m_mixer->GetFloat(Engine::Format(c_volumeParameterString, groupId), decibels))
        return 1.0f;
    return ConvertAttenuationToVolume(decibels);
}

void SoundManager::ResetGroupVolume(std::string_view groupId)
{
    if (FindGroup(groupId) == nullptr)
        return;
    m_mixer->ClearFloat(Engine::Format(c_volumeParameterString, groupId));
    Engine::Audio::AudioDevice::RefreshVolumes();
}

} // namespace Norva::Sound
