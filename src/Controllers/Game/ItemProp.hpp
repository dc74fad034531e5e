#pragma once

// The 3D object of one item: a mesh on a rigid body, with its focus, idle, flight and merge motions.
//
//   ItemProp* prop = PlaygroundManager::Instance()->CreateProp(*itemClass);
//   prop->Setup(item);
//   prop->Spawn(playground->GetRandomSpawnPosition(seed + i), seed, i);
//   ...
//   sequence.Join(prop->Tween_MoveToStorage(slotPosition, -barForward, 0.1f));
//
// Every Tween_ motion returns its sequence (already playing) so that callers can Join or Append it
// into their own. Props are created by PlaygroundManager::CreateProp and live under its item
// container; while one is there and not kinematic, the field's physics drives its node, and while it
// is kinematic its node drives the body (tweens move kinematic props). Destroying the node (Node::
// Destroy) removes the body from the world.

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Models/Game/Item.hpp"

#include <memory>
#include <optional>

namespace Engine
{
class MeshRenderer;
class Node;
namespace Physics
{
class RigidBody;
}
} // namespace Engine

namespace SW::Controllers::Game
{

class ItemProp : public Engine::Component
{
public:
    // The template's three factors.
    float m_focusScaleFactor = 1.3f;
    float m_storageScaleFactor = 0.65f;
    float m_focusOutlineWidth = 4.0f; // pixels
    Engine::Color m_outlineColor = Engine::Color::FromHex(0xFFF3A0);

    // The idle motion of a stored item: a sway of this many degrees either way about its up axis.
    static constexpr float CT_IDLE_SWAY_DEGREES = 8.0f;
    static constexpr float CT_IDLE_SWAY_PERIOD = 3.0f; // seconds
    // Fastest downward speed an item sent back to the field is thrown with (units per second).
    static constexpr float CT_MAX_DROP_SPEED = 4.0f;

    // The rule-side item it shows (null before Setup).
    const Models::Game::ItemPtr& Item() const { return m_item; }
    void Setup(Models::Game::ItemPtr item);

    // Placed at `position`, turned to look at a seeded point on the unit sphere, thrown with seeded
    // linear and angular velocities; physics does the rest.
    void Spawn(Engine::Vector3 position, std::int32_t seed, std::int32_t seedIndex);
    // Laid out still (kinematic) at `position`; with `animated` it grows from nothing after `delay`.
    void SpawnAsTutorial(Engine::Vector3 position, bool animated, float delay,
                         std::optional<Engine::Vector3> eulersRotation = std::nullopt);
    // Shown inside a popup or the HUD: kinematic, no collisions, no outline, no shadows.
    void SetupForUI(Engine::Vector3 position, Engine::Vector3 lookAtDirection, float scale, bool animate);

    void ToggleFocus(bool focus, bool animated, float duration);
    // The idle motion keeps the item facing the way it was turned, swaying gently.
    void ToggleIdle(bool enable);
    void ToggleKinematics(bool kinematic);
    // Throws it upwards with a speed drawn in [minForce, maxForce].
    void AddVelocityPunch(float minForce, float maxForce);

    Engine::Sequence Tween_MoveToStorage(Engine::Vector3 position, Engine::Vector3 forward, float duration);
    Engine::Sequence Tween_MoveToPos(Engine::Vector3 position, bool kinematic, float duration);
    Engine::Sequence Tween_MoveToPlayground(Engine::Vector3 position, float duration);
    Engine::Sequence Tween_Merge(Engine::Vector3 position, float duration);
    // Follows `target` as it moves (its origin, in its own space) and shrinks away in the last quarter.
    Engine::Sequence Tween_MergeToMagnet(Engine::Node* target, float duration);

    // A free physical item of the field (its body is not kinematic).
    bool MustBeInPlayground() const;
    bool IsFocused() const { return m_focused; }
    bool IsKinematic() const;
    Engine::Vector3 InitialScale() const { return m_initialScale; }
    Engine::Vector3 Position() const;
    float OutlineWidth() const;
    bool OutlineEnabled() const;
    bool IsIdling() const { return m_idleTween.IsActive(); }

    Engine::Physics::RigidBody* Body() const { return m_rigidbody.get(); }
    Engine::MeshRenderer* GetMeshRenderer() const { return m_meshRenderer; }

    // Set by the template that builds the prop.
    void Attach(std::shared_ptr<Engine::Physics::RigidBody> body, Engine::MeshRenderer* meshRenderer);
    // The template the prop was made from (its mesh) stays loaded while the prop lives.
    void KeepTemplate(std::shared_ptr<const void> madeFrom) { m_template = std::move(madeFrom); }
    // Node pose to body (kinematic) or body pose to node (dynamic); the field calls it each step.
    void SyncBeforePhysics();
    void SyncAfterPhysics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void KillFocusAndIdle();
    void SetOutline(bool enabled, float width);
    void SetCastsShadow(bool casts);

    Models::Game::ItemPtr m_item;
    std::shared_ptr<Engine::Physics::RigidBody> m_rigidbody;
    Engine::MeshRenderer* m_meshRenderer = nullptr;
    std::shared_ptr<const void> m_template;
    Engine::Vector3 m_initialScale{1, 1, 1};
    Engine::Tween m_focusTween;
    Engine::Tween m_idleTween;
    Engine::Sequence m_motion; // the running flight or merge
    bool m_outlineEnabled = false;
    float m_outlineWidth = 0.0f;
    bool m_focused = false;
};

} // namespace SW::Controllers::Game
