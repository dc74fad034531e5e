#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Audio
{

class AudioSource;

// The output device through SDL2_mixer. Opening falls back to SDL's "dummy" driver when the chosen
// one fails (a machine without a sound card), so the game and its tests run silently anywhere; time
// still passes on the dummy driver, so sounds start, play for their length and end.
class AudioDevice
{
public:
    static bool Open();
    static void Close();
    static bool IsOpen();
    static std::string DriverName();
    static int Frequency();

    // Channel bookkeeping for sources (one mixer channel per playing source).
    static int Acquire(AudioSource* source);
    static void Release(int channel, const AudioSource* source);
    static bool Owns(int channel, const AudioSource* source);
    // Re-applies every playing source's volume (after a group volume changed).
    static void RefreshVolumes();

    // What reached the output since the last reset: the loudest sample before and after the
    // limiter (1 is full scale) and how many samples sat at full scale.
    struct OutputLevels
    {
        float PeakBeforeLimiter = 0.0f;
        float Peak = 0.0f;
        std::uint64_t FullScaleSamples = 0;
        std::uint64_t Frames = 0;
    };
    static OutputLevels Levels();
    static void ResetLevels();
    // The limiter's ceiling: the mix never goes above it.
    static constexpr float CT_CEILING = 0.89f; // -1 dBFS

private:
    [[nodiscard]] static bool TryOpen(const char* forcedDriver);
};

} // namespace Engine::Audio
