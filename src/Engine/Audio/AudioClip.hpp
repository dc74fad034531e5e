/*
 * Ties a decoded SDL_mixer chunk to one non-copyable owner, made only through the two loaders,
 * which hand it out as a shared pointer.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace Engine::Audio
{

// Decoded sound (WAV or OGG), ready to mix.
class AudioClip
{
public:
    [[nodiscard]] static bool TryLoad(const std::filesystem::path& path, std::shared_ptr<AudioClip>& out);
    [[nodiscard]] static bool TryLoadFromMemory(const std::string& bytes, const std::string& name,
                                                std::shared_ptr<AudioClip>& out);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    float LengthSeconds() const;
    // The clip keeps ownership: hold the clip for as long as the pointer is in use, and never free
    // the chunk directly.
    Mix_Chunk* Native() const { return m_chunk; }

private:
    AudioClip(Mix_Chunk* chunk, std::string name) : m_chunk(chunk), m_name(std::move(name)) {}
    Mix_Chunk* m_chunk;
    std::string m_name;
};

} // namespace Engine::Audio
