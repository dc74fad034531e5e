/*
 * Logs haptic cues instead of driving a motor. Two atomic flags, shared by all callers, hold the
 * master switch and whether a continuous pattern is running. Each play method checks the switch
 * first and does nothing while it is off.
 */
#include "Engine/Platform/Haptics.hpp"

#include "Engine/Core/Log.hpp"

#include <atomic>

namespace Engine::Platform
{

namespace
{

std::atomic<bool> s_enabled{true};
std::atomic<bool> s_continuous{false};

} // namespace

void Haptics::SetEnabled(bool enabled)
{
    s_enabled = enabled;
    // Switching off also ends a running continuous pattern, without a log line; a later
    // StopContinuous then finds nothing to stop.
    if (!enabled)
        s_continuous = false;
}

bool Haptics::IsEnabled()
{
    return s_enabled;
}

std::string_view Haptics::Name(HapticPattern pattern)
{
    switch (pattern)
    {
    case HapticPattern::Selection:
        return "Selection";
    case HapticPattern::Success:
        return "Success";
    case HapticPattern::Warning:
        return "Warning";
    case HapticPattern::Failure:
        return "Failure";
    case HapticPattern::LightImpact:
        return "LightImpact";
    case HapticPattern::MediumImpact:
        return "MediumImpact";
    case HapticPattern::HeavyImpact:
        return "HeavyImpact";
    case HapticPattern::Vibrate:
        return "Vibrate";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

void Haptics::Play(HapticPattern pattern)
{
    if (s_enabled)
        Log::Debug(LogTag::HapticManager, Format("play {0}", Name(pattern)));
}

void Haptics::Transient(float intensity, float sharpness)
{
    if (s_enabled)
        Log::Debug(LogTag::HapticManager,
                   Format("play Transient intensity {0} sharpness {1}", intensity, sharpness));
}

void Haptics::StartContinuous(float intensity, float sharpness, float duration)
{
    if (!s_enabled)
        return;
    // Stays set until StopContinuous or SetEnabled(false); the duration is only logged, and no
    // timer clears the flag.
    s_continuous = true;
    Log::Debug(LogTag::HapticManager, Format("play Continuous intensity {0} sharpness {1} for {2} s",
                                             intensity, sharpness, duration));
}

void Haptics::StopContinuous()
{
    // The exchange reads and clears in one step, so repeated or concurrent stops log once per
    // start.
    if (s_continuous.exchange(false))
        Log::Debug(LogTag::HapticManager, "stop Continuous");
}

bool Haptics::IsContinuousPlaying()
{
    return s_continuous;
}

} // namespace Engine::Platform
