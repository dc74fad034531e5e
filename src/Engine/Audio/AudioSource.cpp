/*
 * Plays a clip on a mixer channel borrowed from AudioDevice, with the source itself as the owner's
 * key. Play acquires the channel and Stop gives it back; the other methods check Owns before
 * touching SDL_mixer, so a channel held by someone else is left alone. m_channel is -1 while
 * nothing is held.
 */
#include "Engine/Audio/AudioSource.hpp"

#include "Engine/Audio/AudioDevice.hpp"

#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace Engine::Audio
{

AudioSource::~AudioSource()
{
    Stop();
}

float AudioSource::EffectiveVolume() const
{
    const float gain = OutputGroup ? OutputGroup->Gain() : 1.0f;
    return std::clamp(Volume * gain, 0.0f, 1.0f);
}

void AudioSource::ApplyVolume() const
{
    if (AudioDevice::Owns(m_channel, this))
        Mix_Volume(m_channel, static_cast<int>(std::lround(EffectiveVolume() * MIX_MAX_VOLUME)));
}

void AudioSource::Play()
{
    // Gives back the old channel and clears the pause flag before the clip check, so Play without
    // a usable clip still silences the source.
    Stop();
    if (!Clip || !Clip->Native())
        return;
    const int channel = AudioDevice::Acquire(this);
    if (channel < 0)
        return;
    m_channel = channel;
    m_paused = false;
    // Set before playback starts, so the first samples already have this source's volume.
    ApplyVolume();
    if (Mix_PlayChannel(channel, Clip->Native(), Loop ? -1 : 0) < 0)
    {
        AudioDevice::Release(channel, this);
        m_channel = -1;
    }
}

void AudioSource::Stop()
{
    if (m_channel >= 0)
        AudioDevice::Release(m_channel, this);
    m_channel = -1;
    m_paused = false;
}

void AudioSource::Pause()
{
    if (IsPlaying())
    {
        Mix_Pause(m_channel);
        m_paused = true;
    }
}

void AudioSource::UnPause()
{
    if (m_paused && AudioDevice::Owns(m_channel, this))
    {
        Mix_Resume(m_channel);
        m_paused = false;
    }
}

bool AudioSource::IsPlaying() const
{
    return !m_paused && AudioDevice::Owns(m_channel, this) && Mix_Playing(m_channel) != 0;
}

bool AudioSource::IsPaused() const
{
    return m_paused && AudioDevice::Owns(m_channel, this) && Mix_Playing(m_channel) != 0;
}

} // namespace Engine::Audio
