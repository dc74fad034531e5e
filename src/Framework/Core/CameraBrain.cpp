/*
 * Moves the real camera toward the live virtual camera once per late update. FindLive picks the
 * camera, a change of pick restarts the blend, and noise is added last, on top of the blended
 * position.
 */
#include "Framework/Core/CameraBrain.hpp"

#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Framework/Core/VirtualCamera.hpp"

#include <cmath>
#include <vector>

namespace Norva::Core
{

VirtualCamera* CameraBrain::FindLive() const
{
    std::vector<VirtualCamera*> cameras;
    Engine::SceneManager::FindObjectsOfType<VirtualCamera>(cameras);
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : cameras)
        if (camera->IsActiveAndEnabled() && (best == nullptr || camera->Priority > best->Priority))
            best = camera;
    return best;
}

void CameraBrain::LateUpdate()
{
    VirtualCamera* live = FindLive();
    // With no live camera the real one stays where it is, and m_live keeps the last pick.
    if (live == nullptr)
        return;
    if (live != m_live)
    {
        m_live = live;
        // A blend time of zero or less starts at 1, which cuts straight to the new pose and keeps
        // the division below from running.
        m_blend = BlendTime > 0.0f ? 0.0f : 1.0f;
    }
    const float dt = Engine::Time::DeltaTime();
    m_blend = BlendTime > 0.0f ? std::min(1.0f, m_blend + dt / BlendTime) : 1.0f;
    Engine::Node* self = GetNode();
    Engine::Node* target = live->GetNode();
    // Smoothstep: m_blend 0.2 gives 0.04 * 2.6 = 0.104. The lerp starts from the camera's present
    // pose, so that is the share of the remaining gap closed this frame; at 1 it lands on the
    // target.
    const float k = m_blend * m_blend * (3.0f - 2.0f * m_blend);
    Engine::Vector3 position = Engine::Lerp(self->Position(), target->Position(), m_blend >= 1.0f ? 1.0f : k);
    const Engine::Quaternion rotation =
        Engine::Quaternion::Slerp(self->Rotation(), target->Rotation(), m_blend >= 1.0f ? 1.0f : k);
    if (live->AmplitudeGain > 0.0f && live->FrequencyGain > 0.0f)
    {
        m_noiseTime += dt * live->FrequencyGain;
        // Gain 1 with the default amplitude sways x and y by up to 0.05 and z by half that. The
        // unequal sine rates keep the axes out of step.
        const float a = NoiseAmplitude * live->AmplitudeGain;
        position +=
            Engine::Vector3{std::sin(m_noiseTime * 37.0f) * a, std::sin(m_noiseTime * 53.0f + 1.3f) * a,
                            std::sin(m_noiseTime * 29.0f + 2.1f) * a * 0.5f};
    }
    self->SetPosition(position);
    self->SetRotation(rotation);
}

} // namespace Norva::Core
