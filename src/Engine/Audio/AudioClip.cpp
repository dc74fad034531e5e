#include "Engine/Audio/AudioClip.hpp"

#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

namespace Engine::Audio
{

bool AudioClip::TryLoad(const std::filesystem::path& path, std::shared_ptr<AudioClip>& out)
{
    const auto bytes = Assets::ReadFile(path);
    if (!bytes)
    {
        Log::Warning("[Audio]", Format("sound file not found: {0}", path.string()));
        return false;
    }
    return TryLoadFromMemory(*bytes, path.stem().string(), out);
}

bool AudioClip::TryLoadFromMemory(const std::string& bytes, const std::string& name,
                                  std::shared_ptr<AudioClip>& out)
{
    // Decoding converts to the device's format, so the device must be open first.
    if (!AudioDevice::Open())
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here rather than by the mixer, which forgets to on some decoding errors.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    if (!chunk)
    {
        Log::Warning("[Audio]", Format("cannot decode sound \"{0}\": {1}", name, Mix_GetError()));
        return false;
    }
    out.reset(new AudioClip(chunk, name));
    return true;
}

AudioClip::~AudioClip()
{
    // Chunks can only be freed while the device that decoded them is open.
    if (m_chunk && AudioDevice::IsOpen())
    {
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_GetChunk(channel) == m_chunk)
                Mix_HaltChannel(channel);
        Mix_FreeChunk(m_chunk);
    }
}

float AudioClip::LengthSeconds() const
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!m_chunk || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0)
        return 0.0f;
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    return static_cast<float>(m_chunk->alen) / static_cast<float>(frequency * channels * bytesPerSample);
}

} // namespace Engine::Audio
