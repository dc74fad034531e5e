#pragma once

#include "Engine/Audio/AudioMixer.hpp"
#include "Engine/Audio/AudioSource.hpp"
#include "Framework/Core/IdList.hpp"
#include "Framework/Core/SingletonMB.hpp"
#include "Framework/Sound/SoundAsset.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Norva::Sound
{

// Sounds by id with per-group volumes. Every sound gets its sources once, at start; playing
// reuses them, and a sound whose sources are all busy is dropped rather than cut off.
class SoundManager : public Norva::Core::SingletonMB<SoundManager>
{
public:
    static constexpr std::string_view c_volumeParameterString = "Volume{0}";
    static constexpr float c_volumeMinValue = -80.0f;

    // Authored; when empty at start, read from the "sounds/sounds" list of the assets.
    std::vector<SoundAsset> m_soundList;
    // Authored; when null at start, the "Mixer" asset or the default mixer.
    std::shared_ptr<Engine::Audio::AudioMixer> m_mixer;

    bool IsActive() const { return m_active; }
    void SetSoundActive(bool active) { m_active = active; }

    Engine::Audio::AudioSource* PlaySound(std::string_view id);
    Engine::Audio::AudioSource* PlaySound(std::string_view id, float volume, float pitch);
    void StopSound(std::string_view id);
    void PauseSound(std::string_view id);
    void ResumeSound(std::string_view id);
    void PauseGroup(std::string_view groupId);
    void ResumeGroup(std::string_view groupId);
    bool IsPlaying(std::string_view id) const;

    void SetGroupVolume(std::string_view groupId, float volume);
    float GetGroupVolume(std::string_view groupId);
    void ResetGroupVolume(std::string_view groupId);

    static float ConvertVolumeToAttenuation(float volume) { return volume * 80.0f - 80.0f; }
    static float ConvertAttenuationToVolume(float decibels) { return decibels / 80.0f + 1.0f; }

    // What Start does; tests call it to set up without running a frame.
    void Build();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Holder
    {
        const SoundAsset* Asset = nullptr;
        std::vector<std::unique_ptr<Engine::Audio::AudioSource>> Sources;
    };
    Engine::Routine FollowSaveSwitch();
    Holder* FindHolder(std::string_view id);
    const Holder* FindHolder(std::string_view id) const;
    Engine::Audio::AudioMixerGroup* FindGroup(std::string_view groupId);

    std::shared_ptr<Norva::Core::IdList> m_soundIds;
    std::shared_ptr<Norva::Core::IdList> m_soundGroupIds;
    std::map<std::string, Engine::Audio::AudioMixerGroup*, std::less<>> m_groups;
    std::map<std::string, Holder, std::less<>> m_sources;
    std::vector<Engine::Audio::AudioSource*> m_pausedSources;
    bool m_active = true;
    bool m_built = false;
};

} // namespace Norva::Sound
