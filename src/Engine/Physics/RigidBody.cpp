/*
 * Drives one Bullet body and moves it between static, kinematic, dynamic and resting, where a
 * resting body is a dynamic one whose Bullet mass is zero for a while. The link to the world core
 * is weak, so a body may outlive its world; adding or removing it then does nothing. Layer, mask
 * and kinematic changes leave the world and rejoin it, because Bullet takes them in when a body is
 * added. PhysicsWorld::UpdateRest times the calm and starts a rest; pushes, moves and removal end
 * it, and taking a body away also ends the rests of its neighbours.
 */
#include "Engine/Physics/RigidBody.hpp"

#include "Engine/Physics/WorldCore.hpp"

#include <stdexcept>

namespace Engine::Physics
{

RigidBody::RigidBody(std::weak_ptr<WorldCore> world, const RigidBodyDesc& desc)
    : m_world(std::move(world)), m_shape(desc.Shape), m_mass(desc.Kinematic ? 0.0f : desc.Mass),
      m_kinematic(desc.Kinematic), m_layer(desc.Layer), m_mask(desc.Mask), m_userData(desc.UserData)
{
    if (!m_shape)
        throw std::invalid_argument("RigidBody: a collider is required");
    if (desc.Layer < 0 || desc.Layer > 31)
        throw std::invalid_argument("RigidBody: layer must be 0..31");
    btVector3 inertia(0, 0, 0);
    if (m_mass > 0.0f)
        m_shape->Native()->calculateLocalInertia(m_mass, inertia);
    // Bullet builds a body of zero mass as static, and m_mass is still zero here for a kinematic
    // body, whatever desc.Mass says. With no motion state, the pose lives in the body's world
    // transform, which Position and Rotation read.
    btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, m_shape->Native(), inertia);
    info.m_startWorldTransform = btTransform(ToBt(desc.Rotation.Normalized()), ToBt(desc.Position));
    info.m_friction = desc.Friction;
    info.m_rollingFriction = desc.RollingFriction;
    info.m_spinningFriction = desc.RollingFriction;
    info.m_restitution = desc.Restitution;
    info.m_linearDamping = desc.LinearDamping;
    info.m_angularDamping = desc.AngularDamping;
    m_body = std::make_unique<btRigidBody>(info);
    // Ray casts and the rest update cast this pointer back to RigidBody, so it is set before the
    // body joins the world.
    m_body->setUserPointer(this);
    // Kept even while kinematic so that switching back restores the body.
    m_mass = desc.Mass;
    if (auto core = m_world.lock())
    {
        m_body->setSleepingThresholds(core->SleepLinear, core->SleepAngular);
        if (!core->GyroscopicForces)
            m_body->setFlags(m_body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
    if (m_kinematic)
    {
        m_body->setCollisionFlags(m_body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        m_body->setActivationState(DISABLE_DEACTIVATION);
    }
    else if (m_mass > 0.0f)
    {
        m_body->setLinearVelocity(ToBt(desc.LinearVelocity));
        m_body->setAngularVelocity(ToBt(desc.AngularVelocity));
    }
    // Comes last, since Bullet sorts the body by the mass and flags it has when added.
    if (desc.InWorld)
        AddToWorld();
}

RigidBody::~RigidBody()
{
    RemoveFromWorld();
}

void RigidBody::AddToWorld()
{
    auto core = m_world.lock();
    if (!core || m_inWorld)
        return;
    // Layer 3 gives group 8. A mask of zero matches no group, so with collisions off the body
    // stays in the world but touches nothing, and ray casts miss it too.
    const int group = 1 << m_layer;
    const int mask = m_collisionsEnabled ? static_cast<int>(m_mask) : 0;
    core->World->addRigidBody(m_body.get(), group, mask);
    m_inWorld = true;
    ++core->BodyCount;
}

void RigidBody::RemoveFromWorld()
{
    auto core = m_world.lock();
    if (!core || !m_inWorld)
        return;
    // The wake-ups come before removeRigidBody, which destroys the broadphase proxy the neighbours
    // are found by.
    EndRest();
    // What rested on it or against it must not hang in the air once it is gone.
    WakeRestingNeighbours();
    core->World->removeRigidBody(m_body.get());
    m_inWorld = false;
    --core->BodyCount;
}

Vector3 RigidBody::Position() const
{
    return FromBt(m_body->getWorldTransform().getOrigin());
}

Quaternion RigidBody::Rotation() const
{
    return FromBt(m_body->getWorldTransform().getRotation());
}

void RigidBody::SetPosition(Vector3 position)
{
    SetPose(position, Rotation());
}

void RigidBody::SetRotation(Quaternion rotation)
{
    SetPose(Position(), rotation);
}

void RigidBody::SetPose(Vector3 position, Quaternion rotation)
{
    // A dynamic body taken away leaves what rested on it unsupported. (Kinematic bodies move every
    // step; the world wakes what they pass by their speed.)
    if (!m_kinematic && !IsStatic())
    {
        EndRest();
        WakeRestingNeighbours();
    }
    const btTransform t(ToBt(rotation.Normalized()), ToBt(position));
    m_body->setWorldTransform(t);
    // A kinematic body keeps its old interpolation transform: Bullet divides the difference by the
    // step to get a velocity, so a move of 0.1 in a step of 1/60 s counts as 6 units a second.
    if (!m_kinematic)
    {
        // A teleport: no swept motion between the old and the new place.
        m_body->setInterpolationWorldTransform(t);
        m_body->activate(true);
    }
    if (auto core = m_world.lock(); core && m_inWorld && IsStatic())
        core->World->updateSingleAabb(m_body.get());
}

Vector3 RigidBody::LinearVelocity() const
{
    return FromBt(m_body->getLinearVelocity());
}

void RigidBody::SetLinearVelocity(Vector3 velocity)
{
    if (m_kinematic || IsStatic())
        return;
    // A zero velocity leaves a resting or sleeping body as it is.
    if (velocity.SqrMagnitude() > 0.0f)
        EndRest();
    m_body->setLinearVelocity(ToBt(velocity));
    if (velocity.SqrMagnitude() > 0.0f)
        m_body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const
{
    return FromBt(m_body->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(Vector3 radiansPerSecond)
{
    if (m_kinematic || IsStatic())
        return;
    if (radiansPerSecond.SqrMagnitude() > 0.0f)
        EndRest();
    m_body->setAngularVelocity(ToBt(radiansPerSecond));
    if (radiansPerSecond.SqrMagnitude() > 0.0f)
        m_body->activate(true);
}

void RigidBody::AddImpulse(Vector3 impulse)
{
    if (m_kinematic || IsStatic())
        return;
    // Must precede the impulse, which Bullet scales by the inverse mass, zero during a rest. An
    // impulse of 6 on a mass of 2 adds 3 units a second, but would add nothing to a resting body.
    EndRest();
    m_body->applyCentralImpulse(ToBt(impulse));
    m_body->activate(true);
}

void RigidBody::SetKinematic(bool kinematic)
{
    if (kinematic == m_kinematic || (m_mass <= 0.0f && !kinematic && !m_kinematic))
        return;
    EndRest();
    // Bullet sorts bodies into static, kinematic and dynamic when they are added: re-add after the switch.
    const bool wasInWorld = m_inWorld;
    RemoveFromWorld();
    m_kinematic = kinematic;
    // The switch drops the motion so far, so a body let go in mid-move falls from a standstill.
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    if (kinematic)
    {
        m_body->setMassProps(0.0f, btVector3(0, 0, 0));
        m_body->setCollisionFlags(m_body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        m_body->setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        btVector3 inertia(0, 0, 0);
        m_shape->Native()->calculateLocalInertia(m_mass, inertia);
        m_body->setMassProps(m_mass, inertia);
        m_body->setCollisionFlags(m_body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, because setActivationState does not replace DISABLE_DEACTIVATION.
        m_body->forceActivationState(ACTIVE_TAG);
        m_body->setDeactivationTime(0.0f);
        m_body->setInterpolationWorldTransform(m_body->getWorldTransform());
    }
    // setMassProps sets the local inertia; the world-space tensor has to be rebuilt from it.
    m_body->updateInertiaTensor();
    if (wasInWorld)
        AddToWorld();
}

void RigidBody::SetInWorld(bool inWorld)
{
    if (inWorld)
        AddToWorld();
    else
        RemoveFromWorld();
}

bool RigidBody::IsSleeping() const
{
    // Rest sets this same state, so a resting body counts as sleeping too.
    return m_body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp()
{
    EndRest();
    m_body->activate(true);
}

void RigidBody::Rest()
{
    // No re-adding is needed: the body stays in Bullet's list of non-static bodies, and m_mass
    // keeps the real mass for EndRest.
    if (m_resting || m_kinematic || m_mass <= 0.0f || !m_inWorld)
        return;
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    // Zero mass makes Bullet treat it as static: the solver holds it fixed, islands end at it and
    // pairs of two such bodies are skipped.
    m_body->setMassProps(0.0f, btVector3(0, 0, 0));
    m_body->updateInertiaTensor();
    m_body->setInterpolationWorldTransform(m_body->getWorldTransform());
    m_body->forceActivationState(ISLAND_SLEEPING);
    m_resting = true;
}

bool RigidBody::EndRest()
{
    // Restarts the calm time even when the body is not resting: with a delay of 0.25 s, a body
    // pushed after 0.2 s of calm has to be calm for the full 0.25 s again.
    m_calmSeconds = 0.0f;
    if (!m_resting)
        return false;
    m_resting = false;
    btVector3 inertia(0, 0, 0);
    m_shape->Native()->calculateLocalInertia(m_mass, inertia);
    m_body->setMassProps(m_mass, inertia);
    m_body->updateInertiaTensor();
    m_body->forceActivationState(ACTIVE_TAG);
    m_body->setDeactivationTime(0.0f);
    return true;
}

// Ends the rest of bodies whose bounds overlap this one's, in contact or not. It goes one level
// deep: with C on B on A, removing A frees B, and C follows once UpdateRest sees B move fast.
void RigidBody::WakeRestingNeighbours()
{
    auto core = m_world.lock();
    const btBroadphaseProxy* proxy = m_body->getBroadphaseHandle();
    if (!core || !m_inWorld || proxy == nullptr)
        return;
    btBroadphasePairArray& pairs =
        core->World->getBroadphase()->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
    {
        const btBroadphasePair& pair = pairs[i];
        // Bullet may store this body on either side of a pair.
        const btBroadphaseProxy* other =
            pair.m_pProxy0 == proxy ? pair.m_pProxy1 : (pair.m_pProxy1 == proxy ? pair.m_pProxy0 : nullptr);
        if (other == nullptr)
            continue;
        const auto* object = static_cast<const btCollisionObject*>(other->m_clientObject);
        if (auto* body = static_cast<RigidBody*>(object->getUserPointer()); body != nullptr)
            body->EndRest();
    }
}

void RigidBody::SetLayer(int layer, std::uint32_t mask)
{
    // Checked before the removal, so a bad layer leaves the body unchanged and in the world.
    if (layer < 0 || layer > 31)
        throw std::invalid_argument("RigidBody: layer must be 0..31");
    const bool wasInWorld = m_inWorld;
    RemoveFromWorld();
    m_layer = layer;
    m_mask = mask;
    if (wasInWorld)
        AddToWorld();
}

void RigidBody::SetCollisionsEnabled(bool enabled)
{
    if (enabled == m_collisionsEnabled)
        return;
    // Saved first, as RemoveFromWorld clears m_inWorld; AddToWorld then picks the mask from the
    // new flag.
    const bool wasInWorld = m_inWorld;
    RemoveFromWorld();
    m_collisionsEnabled = enabled;
    if (wasInWorld)
        AddToWorld();
}

} // namespace Engine::Physics
