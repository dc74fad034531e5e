#pragma once

#include "Engine/Scene/Component.hpp"

namespace Norva::Core
{

// A camera pose the brain can follow: its node's position and rotation, a priority and a noise
// (amplitude gain scales the shake, frequency gain its speed).
class VirtualCamera : public Engine::Component
{
public:
    int Priority = 0;
    float AmplitudeGain = 0.0f;
    float FrequencyGain = 0.0f;

    void Noise(float amplitudeGain, float frequencyGain)
    {
        AmplitudeGain = amplitudeGain;
        FrequencyGain = frequencyGain;
    }
};

} // namespace Norva::Core
