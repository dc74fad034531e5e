/*
 * Joins app states to virtual cameras and offers named switches and shakes to other code. The
 * public fields are set up before Awake, which reads them once to find the brain and collect the
 * cameras.
 */
#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Framework/Core/SingletonMB.hpp"
#include "Framework/Core/StateToVCamLink.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace Norva::Core
{

class CameraBrain;
class VirtualCamera;

// Switches virtual cameras per app state and shakes the view.
class CameraManager : public SingletonMB<CameraManager>
{
public:
    Engine::Camera* m_targetCamera = nullptr; // the main camera when not set
    // Cameras are collected from below this node; without it, switching by name does nothing but
    // log a warning.
    Engine::Node* m_virtualCamerasRoot = nullptr;
    // Links are tried in order on each state change, and all that match are applied, so the last
    // match has the final word.
    std::vector<StateToVCamLink> m_autolinkedCameras;

    void SwitchToVirtualCamera(std::string_view name);
    void Shake(float duration, float amplitude);
    VirtualCamera* GetVirtualCamera(std::string_view name) const;
    VirtualCamera* GetCurrentCamera() const { return m_currentCamera; }
    // Null when there is no target camera or it carries no brain.
    CameraBrain* GetBrain() const { return m_brain; }
    bool HasEnabledBrain() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStateChanged(const std::string& stateId);
    Engine::Routine ShakeWithNoise(float duration, float amplitude);
    Engine::Routine ShakeCamera(float duration, float amplitude);

    CameraBrain* m_brain = nullptr;
    std::vector<VirtualCamera*> m_virtualCameras;
    VirtualCamera* m_currentCamera = nullptr;
    // Keeps the state subscription alive; OnDestroy resets it.
    Engine::EventToken m_stateToken;
};

} // namespace Norva::Core
