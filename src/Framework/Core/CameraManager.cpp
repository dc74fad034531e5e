/*
 * Raises one virtual camera's priority when the app state changes, and shakes the view on request.
 * Awake finds the target camera, its brain and the virtual cameras, then listens to StateManager;
 * later switches work on that collected list. The priorities set here are what CameraBrain
 * compares when it picks the live camera.
 */
#include "Framework/Core/CameraManager.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"
#include "Framework/Core/CameraBrain.hpp"
#include "Framework/Core/StateManager.hpp"
#include "Framework/Core/VirtualCamera.hpp"

namespace Norva::Core
{

void CameraManager::Awake()
{
    // A duplicate is already marked for destruction, so it must not go on to subscribe.
    if (!RegisterInstance())
        return;
    if (m_targetCamera == nullptr)
        m_targetCamera = Engine::Camera::Main();
    if (m_targetCamera != nullptr)
        m_brain = m_targetCamera->GetNode()->GetComponent<CameraBrain>();
    if (m_virtualCamerasRoot != nullptr)
        m_virtualCamerasRoot->GetComponentsInChildren<VirtualCamera>(m_virtualCameras, true);
    // Instance() searches the scene when nothing is cached, so this can work before StateManager
    // has woken. Without a StateManager the links stay idle.
    if (auto* states = StateManager::Instance())
        m_stateToken =
            states->OnStateChanged.Subscribe([this](const std::string& id) { OnStateChanged(id); });
}

void CameraManager::OnDestroy()
{
    // The handler captures this, so the subscription has to end before the object does.
    m_stateToken.Reset();
    SingletonMB::OnDestroy();
}

void CameraManager::OnStateChanged(const std::string& stateId)
{
    for (const StateToVCamLink& link : m_autolinkedCameras)
        if (link.StateId == stateId)
            SwitchToVirtualCamera(link.VirtualCamera);
}

VirtualCamera* CameraManager::GetVirtualCamera(std::string_view name) const
{
    for (VirtualCamera* camera : m_virtualCameras)
        if (camera->GetNode()->Name() == name)
            return camera;
    return nullptr;
}

void CameraManager::SwitchToVirtualCamera(std::string_view name)
{
    // The list was collected from the root in Awake, so without a root there is nothing to switch.
    if (m_virtualCamerasRoot == nullptr)
    {
        Engine::Log::Warning("No Virtual Cameras root defined");
        return;
    }
    for (VirtualCamera* camera : m_virtualCameras)
    {
        if (camera->GetNode()->Name() == name)
        {
            camera->Priority = 10;
            // The brain skips inactive cameras, so priority alone would not make this one live.
            // The others are only lowered to 0, not deactivated.
            camera->GetNode()->SetActive(true);
            m_currentCamera = camera;
        }
        else
        {
            camera->Priority = 0;
        }
    }
}

bool CameraManager::HasEnabledBrain() const
{
    return m_brain != nullptr && m_brain->IsActiveAndEnabled();
}

void CameraManager::Shake(float duration, float amplitude)
{
    if (!IsActiveAndEnabled())
        return;
    // An enabled brain rewrites the camera's pose every late update and would undo a direct
    // offset, so the shake then goes through the virtual cameras' noise. The choice is made once,
    // when the shake starts.
    if (HasEnabledBrain())
        StartRoutine(ShakeWithNoise(duration, amplitude));
    else if (m_targetCamera != nullptr)
        StartRoutine(ShakeCamera(duration, amplitude));
}

Engine::Routine CameraManager::ShakeWithNoise(float duration, float amplitude)
{
    // Noise goes on all collected cameras, so a switch during the wait does not leave the shaking
    // ones.
    for (VirtualCamera* camera : m_virtualCameras)
        camera->Noise(1.0f, amplitude);
    co_await Engine::Seconds(duration);
    for (VirtualCamera* camera : m_virtualCameras)
        camera->Noise(0.0f, 0.0f);
}

Engine::Routine CameraManager::ShakeCamera(float duration, float amplitude)
{
    // A private sequence: a shake must not move the seeded gameplay draws.
    static Engine::Random::Generator generator(7919);
    // For a 32-bit draw, dropping 8 bits leaves 0 to 16777215, which maps to -1 to 1.
    auto unit = [] { return static_cast<float>(generator.Next() >> 8) / 16777215.0f * 2.0f - 1.0f; };
    Engine::Node* node = m_targetCamera->GetNode();
    const Engine::Vector3 start = node->LocalPosition();
    for (float t = 0.0f; t < duration; t += Engine::Time::DeltaTime())
    {
        const Engine::Vector3 direction = Engine::Vector3{unit(), unit(), unit()}.Normalized();
        // Each offset is taken from the saved start, so the steps do not add up to a drift. The
        // direction is normalized, so the camera sits about amplitude away whatever the draw.
        node->SetLocalPosition(start + direction * amplitude);
        co_await Engine::NextFrame();
    }
    node->SetLocalPosition(start);
}

} // namespace Norva::Core
