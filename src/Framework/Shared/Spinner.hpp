#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"

namespace Norva::Features::Shared
{

// A loading spinner: its rotating part turns endlessly, m_frequency turns per second.
class Spinner : public Engine::Component
{
public:
    Engine::Node* m_rotatingPart = nullptr;
    float m_frequency = 1.0f;

    void Toggle(bool display);
    void StartLoader();
    void StopLoader();
    bool IsSpinning() const { return m_rotation.IsPlaying(); }

protected:
    void OnDestroy() override { StopLoader(); }

private:
    Engine::Tween m_rotation;
};

} // namespace Norva::Features::Shared
