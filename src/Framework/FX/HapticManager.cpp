/*
 * Passes the game's feedback requests to the platform haptics and applies the player's saved
 * on/off setting. Start records whether the device can vibrate, and the preset methods check that
 * flag before they play. Transient and continuous requests skip the flag and go straight to the
 * platform layer. The custom continuous effect is a routine that repeats a light impact until it
 * is stopped.
 */
#include "Framework/FX/HapticManager.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Haptics.hpp"
#include "Framework/Save/SaveManager.hpp"

namespace Norva::FX
{

using Engine::Platform::HapticPattern;
using Engine::Platform::Haptics;

void HapticManager::Start()
{
    m_canVibrate = Haptics::IsSupported();
    Trace(m_canVibrate ? "device can vibrate" : "device cannot vibrate");
    StartRoutine(FollowSaveSwitch());
}

// Reads the setting once, after a short delay; later changes must come through SetHapticsActive.
// With no save manager by then, the enabled state stays as it was.
Engine::Routine HapticManager::FollowSaveSwitch()
{
    co_await Engine::RealtimeSeconds(0.15f);
    if (auto* save = Norva::Core::SaveManager::Instance())
        SetHapticsActive(save->GetHapticsEnabled());
}

void HapticManager::Trace(std::string_view what) const
{
    if (m_verbose)
        Engine::Log::Info(Engine::Format("[Haptic Manager] {0}", what));
}

// Generates one method per preset. The method's own name is turned into the trace text, so
// renaming a preset also changes its log line.
#define NORVA_HAPTIC_PRESET(Method, Pattern)                                                                 \
    void HapticManager::Method()                                                                             \
    {                                                                                                        \
        if (!m_canVibrate)                                                                                   \
            return;                                                                                          \
        Trace(#Method);                                                                                      \
        Haptics::Play(HapticPattern::Pattern);                                                               \
    }

NORVA_HAPTIC_PRESET(HapticSelection, Selection)
NORVA_HAPTIC_PRESET(HapticSuccess, Success)
NORVA_HAPTIC_PRESET(HapticWarning, Warning)
NORVA_HAPTIC_PRESET(HapticFailure, Failure)
NORVA_HAPTIC_PRESET(HapticLightImpact, LightImpact)
NORVA_HAPTIC_PRESET(HapticMediumImpact, MediumImpact)
NORVA_HAPTIC_PRESET(HapticHeavyImpact, HeavyImpact)
NORVA_HAPTIC_PRESET(Vibrate, Vibrate)
#undef NORVA_HAPTIC_PRESET

void HapticManager::TransientHaptic(float intensity, float sharpness)
{
    Trace(Engine::Format("TransientHaptic {0} {1}", intensity, sharpness));
    Haptics::Transient(intensity, sharpness);
}

void HapticManager::StartContinuousHaptic(float intensity, float sharpness, float duration)
{
    Trace(Engine::Format("StartContinuousHaptic {0} {1} {2}", intensity, sharpness, duration));
    Haptics::StartContinuous(intensity, sharpness, duration);
}

// The old routine is stopped first, so a second call replaces the beat instead of layering another
// over it. On an inactive component the call only stops.
void HapticManager::StartCustomContinuousHaptic(float interval)
{
    m_customContinuous.Stop();
    if (IsActiveAndEnabled())
        m_customContinuous = StartRoutine(CustomContinuous(interval));
}

Engine::Routine HapticManager::CustomContinuous(float interval)
{
    // A zero interval would spin once per frame; a frame is the shortest beat.
    while (true)
    {
        HapticLightImpact();
        if (interval > 0.0f)
            co_await Engine::Seconds(interval);
        else
            co_await Engine::NextFrame();
    }
}

// Continuous feedback has two sources, the local routine and the platform effect, and both are
// ended here.
void HapticManager::StopContinuousHaptic()
{
    m_customContinuous.Stop();
    Haptics::StopContinuous();
}

void HapticManager::CancelVibration()
{
    Haptics::StopContinuous();
}

// The switch is handed to the platform layer, not kept here, and m_canVibrate is untouched, so
// presets still trace while haptics are off.
void HapticManager::SetHapticsActive(bool active)
{
    Trace(active ? "haptics on" : "haptics off");
    Haptics::SetEnabled(active);
}

} // namespace Norva::FX
