/*
 * Keeps an item's node and its rigid body in step, with the body's kinematic flag deciding which
 * of the two leads. Spawn and Tween_MoveToPlayground give the body to physics, while the storage,
 * merge, tutorial and popup paths make it kinematic so that the node leads. The focus, idle and
 * flight tweens write the same scale, rotation and outline, so the flights to the bar, to the
 * field and into a merge kill the running ones first. Apart from the size given to SetupForUI,
 * scales derive from the one read in Awake, which must therefore run before them.
 */
#include "Controllers/Game/ItemProp.hpp"

#include "Engine/Core/Random.hpp"
#include "Engine/Physics/RigidBody.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/Orientation.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Framework/Tools/Toolkit.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace SW::Controllers::Game
{

using Engine::Quaternion;
using Engine::Sequence;
using Engine::Tween;
using Engine::Tweens;
using Engine::Vector3;

namespace
{
Quaternion LookRotation(Vector3 direction)
{
    // A direction shorter than about 1e-6 (the test is on the squared length) has no usable
    // heading, so the prop keeps the identity rotation.
    return direction.SqrMagnitude() > 1e-12f ? Engine::Orientation::LookRotation(direction)
                                             : Quaternion::Identity();
}
} // namespace

void ItemProp::Awake()
{
    // The scale the node has now becomes the prop's normal size; a later change to the node's
    // scale does not alter it.
    m_initialScale = GetNode()->LocalScale();
}

void ItemProp::OnDestroy()
{
    // The tween callbacks hold raw pointers to this prop and its node, so they are stopped before
    // anything they touch goes away.
    m_focusTween.Kill();
    m_idleTween.Kill();
    m_motion.Kill();
    // Leaving the world with the node: a destroyed prop must not keep a body in the pile.
    m_rigidbody.reset();
    m_template.reset();
}

void ItemProp::Attach(std::shared_ptr<Engine::Physics::RigidBody> body, Engine::MeshRenderer* meshRenderer)
{
    m_rigidbody = std::move(body);
    m_meshRenderer = meshRenderer;
    // The body carries a raw pointer back to its prop, valid only while the prop lives.
    if (m_rigidbody)
        m_rigidbody->SetUserData(this);
    SetOutline(false, 0.0f);
}

void ItemProp::Setup(Models::Game::ItemPtr item)
{
    m_item = std::move(item);
}

bool ItemProp::MustBeInPlayground() const
{
    // A prop without a body is reported as not in the playground here and as kinematic by
    // IsKinematic, so the two answers stay opposite.
    return m_rigidbody != nullptr && !m_rigidbody->IsKinematic();
}

bool ItemProp::IsKinematic() const
{
    return m_rigidbody == nullptr || m_rigidbody->IsKinematic();
}

Vector3 ItemProp::Position() const
{
    return GetNode()->Position();
}

float ItemProp::OutlineWidth() const
{
    return m_outlineWidth;
}

bool ItemProp::OutlineEnabled() const
{
    return m_outlineEnabled;
}

void ItemProp::SetOutline(bool enabled, float width)
{
    m_outlineEnabled = enabled;
    m_outlineWidth = width;
    if (m_meshRenderer != nullptr)
    {
        m_meshRenderer->OutlineColor = m_outlineColor;
        // The InOutBack ease overshoots, so a width shrinking to 0 dips below it for a moment; the
        // renderer gets 0 instead. m_outlineWidth keeps the raw value, because the tweens read
        // their starting width from it.
        m_meshRenderer->OutlineWidth = enabled ? std::max(0.0f, width) : 0.0f;
    }
}

void ItemProp::SetCastsShadow(bool casts)
{
    if (m_meshRenderer != nullptr)
        m_meshRenderer->CastsShadow = casts;
}

void ItemProp::SyncBeforePhysics()
{
    if (m_rigidbody && m_rigidbody->IsKinematic())
    {
        Engine::Node* node = GetNode();
        m_rigidbody->SetPose(node->Position(), node->Rotation());
    }
}

void ItemProp::SyncAfterPhysics()
{
    // A sleeping body has not moved, so its node is left alone.
    if (m_rigidbody && !m_rigidbody->IsKinematic() && !m_rigidbody->IsSleeping())
    {
        Engine::Node* node = GetNode();
        node->SetPosition(m_rigidbody->Position());
        node->SetRotation(m_rigidbody->Rotation());
    }
}

void ItemProp::ToggleKinematics(bool kinematic)
{
    if (!m_rigidbody)
        return;
    if (kinematic)
    {
        // Clears the speed while the body is still dynamic, so that it does not fly off with old
        // motion when it is released later.
        m_rigidbody->SetLinearVelocity({});
        m_rigidbody->SetAngularVelocity({});
        m_rigidbody->SetKinematic(true);
    }
    else
    {
        Engine::Node* node = GetNode();
        m_rigidbody->SetKinematic(false);
        // The node may have been moved since the last SyncBeforePhysics. Without this pose the
        // body would resume from its old place and SyncAfterPhysics would pull the node back
        // there.
        m_rigidbody->SetPose(node->Position(), node->Rotation());
        m_rigidbody->WakeUp();
    }
}

void ItemProp::Spawn(Vector3 position, std::int32_t seed, std::int32_t seedIndex)
{
    Engine::Node* node = GetNode();
    // Facing, linear and angular velocity use separate offsets from seedIndex, so index 4 draws
    // with 5, 6 and 7. The same seed and index repeat the same throw.
    const Vector3 lookAt = Tools::Toolkit::SeedRandomOnUnitSphere(seed, seedIndex + 1);
    node->SetPosition(position);
    node->SetRotation(LookRotation(lookAt));
    node->SetLocalScale(m_initialScale);
    if (m_rigidbody)
    {
        m_rigidbody->SetKinematic(false);
        m_rigidbody->SetCollisionsEnabled(true);
        m_rigidbody->SetPose(position, node->Rotation());
        m_rigidbody->SetLinearVelocity(Tools::Toolkit::SeedRandomOnUnitSphere(seed, seedIndex + 2));
        m_rigidbody->SetAngularVelocity(Tools::Toolkit::SeedRandomOnUnitSphere(seed, seedIndex + 3));
        m_rigidbody->WakeUp();
        // A prop made outside the world (a pour's) enters it here, already where it belongs.
        m_rigidbody->SetInWorld(true);
    }
}

void ItemProp::SpawnAsTutorial(Vector3 position, bool animated, float delay,
                               std::optional<Vector3> eulersRotation)
{
    Engine::Node* node = GetNode();
    node->SetPosition(position);
    if (eulersRotation)
        node->SetRotation(Quaternion::Euler(*eulersRotation));
    else
        node->SetRotation(Quaternion::Euler({-90.0f, 0.0f, 180.0f}));
    ToggleKinematics(true);
    // ToggleKinematics(true) leaves the body's pose alone, so the body is placed here rather than
    // at the next SyncBeforePhysics.
    if (m_rigidbody)
        m_rigidbody->SetPose(position, node->Rotation());
    if (animated)
    {
        // Set to nothing at once, so the prop stays invisible through the delay as well.
        node->SetLocalScale(Vector3{});
        m_motion.Kill();
        m_motion = Sequence::Create().SetLink(node);
        m_motion.AppendInterval(delay);
        m_motion.Append(Tweens::Scale(node, m_initialScale, 0.25f).SetEase(Engine::Ease::InOutBack));
    }
    else
    {
        node->SetLocalScale(m_initialScale);
    }
}

void ItemProp::SetupForUI(Vector3 position, Vector3 lookAtDirection, float scale, bool animate)
{
    KillFocusAndIdle();
    Engine::Node* node = GetNode();
    ToggleKinematics(true);
    if (m_rigidbody)
        m_rigidbody->SetCollisionsEnabled(false);
    SetOutline(false, 0.0f);
    m_focused = false;
    SetCastsShadow(false);
    node->SetPosition(position);
    node->SetRotation(LookRotation(lookAtDirection));
    node->SetLocalScale(scale);
    if (animate)
    {
        // Each step turns from this fixed pose instead of adding to the last one, so no error
        // builds up. The loop is seamless because 360 degrees meets 0, at 36 degrees a second.
        const Quaternion base = node->LocalRotation();
        m_idleTween =
            Tweens::FromTo(0.0f, 360.0f, 10.0f,
                           [node, base](float angle) {
                               node->SetLocalRotation(base * Quaternion::AngleAxis(angle, {0, 1, 0}));
                           })
                .SetEase(Engine::Ease::Linear)
                .SetLoops(-1)
                .SetLink(node);
    }
}

void ItemProp::ToggleFocus(bool focus, bool animated, float duration)
{
    m_focusTween.Kill();
    m_focused = focus;
    Engine::Node* node = GetNode();
    // Computed from the normal size, not the current one, so focusing twice does not compound: a
    // scale of 1 goes to 1.3 both times.
    const Vector3 targetScale = m_initialScale * (focus ? m_focusScaleFactor : 1.0f);
    const float targetWidth = focus ? m_focusOutlineWidth : 0.0f;
    if (!animated)
    {
        node->SetLocalScale(targetScale);
        SetOutline(focus, targetWidth);
        return;
    }
    // The outline has to be enabled before it widens, since SetOutline sends the renderer 0 while
    // it is disabled. When focus is lost it stays enabled until OnComplete, so the player sees it
    // shrink.
    if (focus)
        SetOutline(true, m_outlineWidth);
    Sequence sequence = Sequence::Create().SetLink(node);
    sequence.Join(Tweens::Scale(node, targetScale, duration));
    sequence.Join(Tweens::To([this]() { return m_outlineWidth; },
                             [this](float width) { SetOutline(m_outlineEnabled, width); }, targetWidth,
                             duration)
                      .SetEase(Engine::Ease::InOutBack)
                      .SetLink(node));
    sequence.OnComplete([this, focus, targetWidth]() { SetOutline(focus, targetWidth); });
    m_focusTween = sequence;
}

void ItemProp::ToggleIdle(bool enable)
{
    m_idleTween.Kill();
    if (!enable)
        return;
    // A sway about the up axis rather than full turns: a flat item turning edge-on to the player
    // would vanish from its slot for part of every turn.
    Engine::Node* node = GetNode();
    const Quaternion base = node->LocalRotation();
    const float amplitude = CT_IDLE_SWAY_DEGREES;
    m_idleTween = Tweens::FromTo(0.0f, 1.0f, CT_IDLE_SWAY_PERIOD,
                                 [node, base, amplitude](float t)
                                 {
                                     // One sine wave per loop: 0 at t = 0, +8 degrees at 0.25, 0
                                     // at 0.5 and -8 at 0.75. It ends where it began, so the
                                     // repeat does not jump.
                                     const float angle = amplitude * std::sin(t * 2.0f * Engine::kPi);
                                     node->SetLocalRotation(base * Quaternion::AngleAxis(angle, {0, 1, 0}));
                                 })
                      .SetEase(Engine::Ease::Linear)
                      .SetLoops(-1)
                      .SetLink(node);
}

void ItemProp::AddVelocityPunch(float minForce, float maxForce)
{
    if (!m_rigidbody || m_rigidbody->IsKinematic())
        return;
    const float speed = Engine::Random::Range(minForce, maxForce);
    const Vector3 direction = Engine::Random::OnUnitSphere();
    // Replaces the current velocity. Folding y upwards keeps the drawn speed: 2 along (0.6, -0.8,
    // 0) gives (1.2, 1.6, 0).
    m_rigidbody->SetLinearVelocity(
        {speed * direction.x, std::fabs(speed * direction.y), speed * direction.z});
    m_rigidbody->WakeUp();
}

void ItemProp::KillFocusAndIdle()
{
    // Only the tweens stop; m_focused, the scale and the outline stay as they were, and the caller
    // has to settle them.
    m_focusTween.Kill();
    m_idleTween.Kill();
}

Sequence ItemProp::Tween_MoveToStorage(Vector3 position, Vector3 forward, float duration)
{
    KillFocusAndIdle();
    m_motion.Kill();
    ToggleKinematics(true);
    Engine::Node* node = GetNode();
    const Quaternion target = LookRotation(forward);
    Sequence sequence = Sequence::Create().SetLink(node);
    sequence.Join(Tweens::Scale(node, m_initialScale * m_storageScaleFactor, duration));
    sequence.Join(Tweens::To([this]() { return m_outlineWidth; },
                             [this](float width) { SetOutline(m_outlineEnabled, width); }, 0.0f, duration)
                      .SetEase(Engine::Ease::InOutBack)
                      .SetLink(node));
    sequence.Join(Tweens::Move(node, position, duration));
    // The turn fills the second half of the flight: with a duration of 0.1 it starts at 0.05 and
    // lasts 0.05.
    sequence.Insert(duration * 0.5f, Tweens::LocalRotate(node, target, duration * 0.5f));
    // Idling waits for the end because ToggleIdle takes the node's rotation at that moment as the
    // centre of its sway; started earlier, it would sway about a half-finished turn and compete
    // with it.
    sequence.AppendCallback(
        [this]()
        {
            m_focused = false;
            SetOutline(false, 0.0f);
            SetCastsShadow(false);
            ToggleIdle(true);
        });
    m_motion = sequence;
    return sequence;
}

Sequence ItemProp::Tween_MoveToPos(Vector3 position, bool kinematic, float duration)
{
    m_focusTween.Kill();
    ToggleKinematics(kinematic);
    Engine::Node* node = GetNode();
    // This sequence is not kept in m_motion, so a later flight does not stop it; a caller that
    // needs to cancel it must hold on to the returned value.
    Sequence sequence = Sequence::Create().SetLink(node);
    sequence.Join(Tweens::Move(node, position, duration));
    return sequence;
}

Sequence ItemProp::Tween_MoveToPlayground(Vector3 position, float duration)
{
    KillFocusAndIdle();
    m_motion.Kill();
    // The body is dynamic from the start of the flight, so MustBeInPlayground already answers true
    // while the prop is on its way.
    ToggleKinematics(false);
    Engine::Node* node = GetNode();
    const Vector3 start = node->Position();
    Sequence sequence = Sequence::Create().SetLink(node);
    sequence.Join(Tweens::Scale(node, m_initialScale, duration));
    // The body is driven while the tween runs; physics then takes it from where it was let go.
    auto drive = [this, node](Vector3 p)
    {
        // Node and body are set together, because the body is dynamic and SyncAfterPhysics would
        // otherwise overwrite the node with the body's own pose.
        node->SetPosition(p);
        if (m_rigidbody)
        {
            m_rigidbody->SetPose(p, node->Rotation());
            m_rigidbody->WakeUp();
        }
    };
    sequence.Join(Tweens::To([node]() { return node->Position(); }, drive, position, duration).SetLink(node));
    // Thrown down only: the sideways part of the flight from the bar would carry it past the point
    // it was aimed at, against the walls or under the HUD, and a hard drop would pass through the
    // flat items on top of the pile.
    sequence.InsertCallback(duration * 0.75f,
                            [this, start, position]()
                            {
                                const float factor = Engine::Random::Range(1.0f, 3.0f);
                                if (m_rigidbody)
                                {
                                    // From y = 5 to y = 3 the difference is -2; a factor of 1 to 3
                                    // makes it -2 to -6, and the clamp stops it at -4. A target
                                    // above the start gives 0, so the prop is not thrown upwards.
                                    const float drop =
                                        std::clamp((position.y - start.y) * factor, -CT_MAX_DROP_SPEED, 0.0f);
                                    m_rigidbody->SetLinearVelocity({0.0f, drop, 0.0f});
                                }
                            });
    // Undoes the shadow switch-off made when the item was stored.
    sequence.AppendCallback([this]() { SetCastsShadow(true); });
    m_motion = sequence;
    return sequence;
}

Sequence ItemProp::Tween_Merge(Vector3 position, float duration)
{
    KillFocusAndIdle();
    m_motion.Kill();
    ToggleKinematics(true);
    Engine::Node* node = GetNode();
    Sequence sequence = Sequence::Create().SetLink(node);
    sequence.Join(Tweens::Move(node, position, duration));
    sequence.Join(Tweens::LocalRotate(node, Quaternion::Identity(), duration));
    // Appended after the joined move and turn, so the whole merge lasts twice the duration: 0.2
    // gives 0.4 seconds, the second half spent growing to double size.
    sequence.Append(Tweens::Scale(node, m_initialScale * 2.0f, duration));
    m_motion = sequence;
    return sequence;
}

Sequence ItemProp::Tween_MergeToMagnet(Engine::Node* target, float duration)
{
    KillFocusAndIdle();
    m_motion.Kill();
    ToggleKinematics(true);
    Engine::Node* node = GetNode();
    Sequence sequence = Sequence::Create().SetLink(node);
    // Without a target the caller still gets a sequence it can join, but an empty one; the prop
    // has by then lost its running motions and become kinematic.
    if (target == nullptr)
        return sequence;
    // Held weakly because the target may be destroyed during the flight. The prop then stops where
    // it is, while the shrinking below still runs.
    std::weak_ptr<Engine::Node> targetRef = target->WeakFromThis();
    auto from = std::make_shared<std::pair<Vector3, Quaternion>>();
    Tween follow =
        Tweens::FromTo(0.0f, 1.0f, duration,
                       [node, targetRef, from](float t)
                       {
                           const auto goal = targetRef.lock();
                           if (!goal || goal->IsDestroyed())
                               return;
                           // Blends from the fixed starting point to wherever the target is now,
                           // so at t = 1 the prop is on the target however far that has moved.
                           node->SetPosition(Engine::Lerp(from->first, goal->Position(), t));
                           node->SetLocalRotation(Quaternion::Slerp(from->second, Quaternion::Identity(), t));
                       })
            .SetLink(node);
    // The starting pose is read when the tween starts, not when it is built, since a caller may
    // place this sequence later in its own and the prop could have moved by then.
    follow.OnStart([node, from]() { *from = {node->Position(), node->LocalRotation()}; });
    sequence.Join(follow);
    sequence.Insert(duration * 0.75f, Tweens::Scale(node, Vector3{}, duration * 0.25f));
    m_motion = sequence;
    return sequence;
}

} // namespace SW::Controllers::Game
