#pragma once

#include "Engine/Audio/AudioClip.hpp"
#include "Engine/Audio/AudioMixer.hpp"

#include <memory>

namespace Engine::Audio
{

// Plays one clip at a time on a mixer channel, routed through an optional mixer group.
class AudioSource
{
public:
    AudioSource() = default;
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::shared_ptr<AudioClip> Clip;
    float Volume = 1.0f;
    // Kept for callers; SDL2_mixer plays every clip at its own pitch.
    float Pitch = 1.0f;
    bool Loop = false;
    bool PlayOnAwake = false;
    // The group's mixer must outlive the source.
    AudioMixerGroup* OutputGroup = nullptr;

    // From the start (a source already playing starts over).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Playing and not paused.
    bool IsPlaying() const;
    bool IsPaused() const;

    // Volume times the group chain's gain, 0..1.
    float EffectiveVolume() const;
    void ApplyVolume() const;

private:
    int m_channel = -1;
    bool m_paused = false;
};

} // namespace Engine::Audio
