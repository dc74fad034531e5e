#pragma once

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

private:
    static bool TryOpen(const char* forcedDriver);
};

} // namespace Engine::Audio
