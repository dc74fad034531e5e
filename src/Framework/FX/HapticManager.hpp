#pragma once

#include "Engine/Core/RoutineScheduler.hpp"
#include "Framework/Core/SingletonMB.hpp"

#include <string_view>

namespace Norva::FX
{

// Vibration patterns on top of the platform's haptics. Nothing plays on a device that cannot
// vibrate; the master switch follows the save's haptics flag once the save is up.
class HapticManager : public Norva::Core::SingletonMB<HapticManager>
{
public:
    bool m_verbose = false;

    bool CanVibrate() const { return m_canVibrate; }

    void HapticSelection();
    void HapticSuccess();
    void HapticWarning();
    void HapticFailure();
    void HapticLightImpact();
    void HapticMediumImpact();
    void HapticHeavyImpact();
    void Vibrate();
    void TransientHaptic(float intensity, float sharpness);
    void StartContinuousHaptic(float intensity, float sharpness, float duration);
    // A light impact now and then every `interval` seconds, until StopContinuousHaptic.
    void StartCustomContinuousHaptic(float interval);
    void StopContinuousHaptic();
    void CancelVibration();
    void SetHapticsActive(bool active);

protected:
    void Start() override;

private:
    Engine::Routine FollowSaveSwitch();
    Engine::Routine CustomContinuous(float interval);
    void Trace(std::string_view what) const;

    bool m_canVibrate = true;
    Engine::RoutineHandle m_customContinuous;
};

} // namespace Norva::FX
