#pragma once

#include <string_view>

namespace Engine::Platform
{

enum class HapticPattern
{
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Vibrate,
};

// Vibration patterns. Desktops have no vibration motor: this stand-in logs each pattern it would
// play ("[Haptic Manager] ..."), so tests and testers can see which cue fired.
class Haptics
{
public:
    static bool IsSupported() { return true; }
    // The library's master switch; nothing plays while it is off.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void Play(HapticPattern pattern);
    static void Transient(float intensity, float sharpness);
    static void StartContinuous(float intensity, float sharpness, float duration);
    static void StopContinuous();
    static bool IsContinuousPlaying();

    static std::string_view Name(HapticPattern pattern);
};

} // namespace Engine::Platform
