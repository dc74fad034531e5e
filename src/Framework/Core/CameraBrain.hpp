#pragma once

#include "Engine/Scene/Component.hpp"

namespace Norva::Core
{

class VirtualCamera;

// Sits on the real camera and puts it, every late update, at the pose of the live virtual camera
// (active, highest priority; the first found on a tie), blending over BlendTime and adding that
// camera's noise.
class CameraBrain : public Engine::Component
{
public:
    float BlendTime = 0.5f;
    float NoiseAmplitude = 0.05f; // metres at amplitude gain 1

    VirtualCamera* LiveCamera() const { return m_live; }

protected:
    void LateUpdate() override;

private:
    VirtualCamera* FindLive() const;

    VirtualCamera* m_live = nullptr;
    float m_blend = 1.0f;
    float m_noiseTime = 0.0f;
};

} // namespace Norva::Core
