/*
 * Each frame Update settles on at most one pointer state, lets Pick find the prop under the
 * pointer unless the press belongs to the interface, and raises the event. The only thing kept
 * between frames is m_onUI, set on Down and cleared after Up.
 */
#include "Controllers/Game/PickingDetector.hpp"

#include "Controllers/Game/ItemProp.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Physics/PhysicsWorld.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/EventSystem.hpp"

#include <optional>

namespace SW::Controllers::Game
{

ItemProp* PickingDetector::Pick(Engine::Vector2 screen) const
{
    if (m_camera == nullptr || m_world == nullptr)
        return nullptr;
    const Engine::Ray ray = m_camera->ScreenPointToRay(screen);
    Engine::Physics::RaycastHit hit;
    if (!m_world->Raycast(ray.Origin, ray.Direction, -1.0f, m_pickingMask, hit) || hit.Body == nullptr)
        return nullptr;
    // Props hand themselves to their body as user data; the node chain covers bodies of child parts.
    auto* prop = static_cast<ItemProp*>(hit.Body->UserData());
    if (prop == nullptr || prop->IsDestroyed() || prop->GetNode()->IsDestroyed())
        return nullptr;
    return prop->GetNode()->GetComponentInParent<ItemProp>();
}

void PickingDetector::Update()
{
    std::optional<State> state;
    // Down and Up are tested before the held state, so a frame in which the pointer goes down or
    // up is not reported as a Move.
    if (Engine::Input::GetPointerDown())
    {
        state = State::Down;
        m_onUI = Engine::UI::EventSystem::IsPointerOverUI();
    }
    else if (Engine::Input::GetPointerUp())
    {
        state = State::Up;
    }
    else if (Engine::Input::GetPointer())
    {
        state = State::Move;
    }
    if (!state)
        return;

    ItemProp* prop = m_onUI ? nullptr : Pick(Engine::Input::PointerPosition());
    OnPickingUpdated.Invoke(*state, prop);
    // Cleared after the event, so the Up itself still reports null and listeners still see
    // IsPressOnUI().
    if (*state == State::Up)
        m_onUI = false;
}

void PickingDetector::OnDisable()
{
    // No Update runs while disabled, so a release then would leave the flag set.
    m_onUI = false;
}

} // namespace SW::Controllers::Game
