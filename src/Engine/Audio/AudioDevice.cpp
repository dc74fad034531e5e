/*
 * Opens one process-wide output device, lends its mixer channels to sources, and limits and meters
 * the final mix. Acquire opens the device on demand, and Close returns everything to the unopened
 * state. Two sides run at once: the game's calls work on DeviceState, while the mixer's audio
 * thread runs PostMix on each mixed buffer. The state they share here is atomic: the limiter
 * pointer and the meter's fields.
 */
#include "Engine/Audio/AudioDevice.hpp"

#include "Engine/Audio/AudioSource.hpp"
#include "Engine/Audio/Limiter.hpp"
#include "Engine/Core/Log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

namespace Engine::Audio
{

namespace
{

constexpr std::string_view kTag = "[Audio]";
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

struct DeviceState
{
    bool Open = false;
    std::string Driver;
    int Frequency = 0;
    // Indexed by mixer channel. An entry stays after its sound ends, until the channel is released
    // or handed to another source.
    std::vector<AudioSource*> Owners;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

// Written by the audio thread, read by the game.
struct Meter
{
    std::atomic<float> PeakBeforeLimiter{0.0f};
    std::atomic<float> Peak{0.0f};
    std::atomic<std::uint64_t> FullScaleSamples{0};
    std::atomic<std::uint64_t> Frames{0};
};

Meter& MeterState()
{
    static Meter meter;
    return meter;
}

// Made when the device opens and freed when it closes; a program that ends with the device still
// open leaves it to the audio thread rather than freeing it under the thread's feet.
std::atomic<Limiter*> g_limiter{nullptr};

void RaiseTo(std::atomic<float>& value, float candidate)
{
    float current = value.load(std::memory_order_relaxed);
    // A failed exchange reloads current, so the loop ends once the stored peak is at least the
    // candidate. With 0.5 stored and 0.7 offered, a rival write of 0.8 ends it without storing.
    while (candidate > current && !value.compare_exchange_weak(current, candidate, std::memory_order_relaxed))
    {
    }
}

// After SDL_mixer summed the channels (in float, so nothing was cut yet): limit and measure.
void PostMix(void*, Uint8* stream, int length)
{
    // Acquire pairs with the release store in Open, so a non-null pointer leads to a fully built
    // limiter.
    Limiter* limiter = g_limiter.load(std::memory_order_acquire);
    if (limiter == nullptr)
        return;
    auto* samples = reinterpret_cast<float*>(stream);
    // The length is in bytes and the samples are interleaved stereo: 8192 bytes are 2048 floats,
    // or 1024 frames.
    const int count = length / static_cast<int>(sizeof(float));
    float before = 0.0f;
    for (int i = 0; i < count; ++i)
        before = std::max(before, std::fabs(samples[i]));
    limiter->Process(samples, count / 2, 2);
    float after = 0.0f;
    std::uint64_t full = 0;
    for (int i = 0; i < count; ++i)
    {
        const float a = std::fabs(samples[i]);
        after = std::max(after, a);
        full += a >= 0.999f;
    }
    Meter& meter = MeterState();
    RaiseTo(meter.PeakBeforeLimiter, before);
    RaiseTo(meter.Peak, after);
    meter.FullScaleSamples.fetch_add(full, std::memory_order_relaxed);
    meter.Frames.fetch_add(static_cast<std::uint64_t>(count / 2), std::memory_order_relaxed);
}

} // namespace

bool AudioDevice::TryOpen(const char* forcedDriver)
{
    // Override priority makes this driver win even over one chosen through the environment, which
    // the fallback depends on.
    if (forcedDriver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::Warning(kTag, Format("audio driver unavailable: {0}", SDL_GetError()));
        return false;
    }
    // Mixed in float so that the sum of loud cues can be limited before it is cut to the device.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0)
    {
        Log::Warning(kTag,
                     Format("cannot open the audio device on \"{0}\": {1}",
                            SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", Mix_GetError()));
        // Balances the successful init above, so that a second attempt starts the subsystem afresh
        // and can pick another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool AudioDevice::Open()
{
    DeviceState& s = State();
    if (s.Open)
        return true;
    Mix_Init(MIX_INIT_OGG);
    if (!TryOpen(nullptr))
    {
        Log::Info(kTag, "falling back to the silent dummy audio driver");
        if (!TryOpen("dummy"))
        {
            Log::Error(kTag, "no audio at all: sounds are off");
            return false;
        }
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Asks what the mixer really runs with, which can differ from what was requested.
    Mix_QuerySpec(&frequency, &format, &channels);
    s.Open = true;
    s.Driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    s.Frequency = frequency;
    s.Owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), nullptr);
    // PostMix reads the stream as floats and halves the count for two channels, so it is installed
    // for exactly this format.
    if (format == AUDIO_F32SYS && channels == 2)
    {
        g_limiter.store(new Limiter(CT_CEILING, 0.25f, frequency), std::memory_order_release);
        Mix_SetPostMix(PostMix, nullptr);
    }
    else
    {
        Log::Warning(kTag, "the mixer did not open in float stereo: the output is not limited");
    }
    Log::Info(kTag, Format("audio on \"{0}\" at {1} Hz", s.Driver, frequency));
    return true;
}

void AudioDevice::Close()
{
    DeviceState& s = State();
    if (!s.Open)
        return;
    Mix_HaltChannel(-1);
    // The order matters: the hook goes and the audio closes before the limiter is deleted, so no
    // callback can still be using it.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    delete g_limiter.exchange(nullptr);
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The driver hint set for the fallback would otherwise outlive the device.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    // Emptying the owners also makes Owns false and Release harmless for channel numbers kept from
    // before the close.
    s = DeviceState{};
}

bool AudioDevice::IsOpen()
{
    return State().Open;
}

std::string AudioDevice::DriverName()
{
    return State().Driver;
}

int AudioDevice::Frequency()
{
    return State().Frequency;
}

int AudioDevice::Acquire(AudioSource* source)
{
    DeviceState& s = State();
    if (!s.Open && !Open())
        return -1;
    for (std::size_t i = 0; i < s.Owners.size(); ++i)
    {
        const int channel = static_cast<int>(i);
        // A channel is free when nothing plays on it, whoever is recorded as its owner;
        // overwriting that entry ends the former owner's claim. The caller has to start its sound
        // before the next Acquire, or the same channel is handed out again.
        if (!Mix_Playing(channel))
        {
            s.Owners[i] = source;
            return channel;
        }
    }
    if (s.Owners.size() >= static_cast<std::size_t>(kMaxChannels))
        return -1;
    const std::size_t first = s.Owners.size();
    // Doubles the channels up to the limit, 32 to 64, 128 and 256, and returns the first new one.
    // The mixer's own answer sets the size of the table, and without growth there is no channel to
    // give.
    const int total = Mix_AllocateChannels(static_cast<int>(std::min<std::size_t>(first * 2, kMaxChannels)));
    s.Owners.resize(static_cast<std::size_t>(total), nullptr);
    if (first >= s.Owners.size())
        return -1;
    s.Owners[first] = source;
    return static_cast<int>(first);
}

void AudioDevice::Release(int channel, const AudioSource* source)
{
    DeviceState& s = State();
    // The owner check keeps a source with an outdated channel number from halting the sound of
    // whoever took the channel since.
    if (channel >= 0 && static_cast<std::size_t>(channel) < s.Owners.size() && s.Owners[channel] == source)
    {
        Mix_HaltChannel(channel);
        s.Owners[channel] = nullptr;
    }
}

bool AudioDevice::Owns(int channel, const AudioSource* source)
{
    const DeviceState& s = State();
    return s.Open && channel >= 0 && static_cast<std::size_t>(channel) < s.Owners.size() &&
           s.Owners[channel] == source;
}

AudioDevice::OutputLevels AudioDevice::Levels()
{
    const Meter& meter = MeterState();
    return {meter.PeakBeforeLimiter.load(), meter.Peak.load(), meter.FullScaleSamples.load(),
            meter.Frames.load()};
}

void AudioDevice::ResetLevels()
{
    Meter& meter = MeterState();
    meter.PeakBeforeLimiter = 0.0f;
    meter.Peak = 0.0f;
    meter.FullScaleSamples = 0;
    meter.Frames = 0;
}

void AudioDevice::RefreshVolumes()
{
    // Entries are used as live pointers, including those of sources whose sound has ended, so a
    // source has to give up its channel before it is destroyed.
    for (AudioSource* source : State().Owners)
        if (source)
            source->ApplyVolume();
}

} // namespace Engine::Audio
