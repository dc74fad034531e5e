#include "Engine/Physics/PhysicsWorld.hpp"

#include "Engine/Physics/BoxBoxAlgorithm.hpp"
#include "Engine/Physics/WorldCore.hpp"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>

namespace Engine::Physics
{

WorldCore::WorldCore(const PhysicsSettings& settings)
{
    Configuration = std::make_unique<btDefaultCollisionConfiguration>();
    Dispatcher = std::make_unique<btCollisionDispatcher>(Configuration.get());
    // Bullet leaves its sphere-box algorithm off by default and falls back to GJK, which costs a pile of
    // round items on boxes about a third of its step.
    {
        SphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
        BoxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
        BoxSphere->m_swapped = true;
        Dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, SphereBox.get());
        Dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, BoxSphere.get());
    }
    if (settings.RememberSeparatingAxes)
    {
        BoxBox = std::make_unique<BoxBoxAlgorithm::CreateFunc>();
        Dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, BoxBox.get());
    }
    if (settings.SweepAndPrune)
    {
        const float e = settings.WorldHalfExtent;
        Broadphase = std::make_unique<btAxisSweep3>(btVector3(-e, -e, -e), btVector3(e, e, e), 16384, nullptr,
                                                    !settings.SweepAndPruneRayTree);
    }
    else
    {
        Broadphase = std::make_unique<btDbvtBroadphase>();
    }
    Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    World = std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                      Configuration.get());
    // Sleeping and resting bodies keep their bounds: RigidBody::SetPose updates a static body's and
    // wakes a dynamic one, so only moving bodies need theirs redone every step.
    World->setForceUpdateAllAabbs(false);
}

WorldCore::~WorldCore()
{
    // Bodies outliving the world keep their btRigidBody; take them out so nothing points at freed memory.
    auto& objects = World->getCollisionObjectArray();
    // Each removal shrinks the array, so walking from the back keeps the remaining indices valid.
    // The bodies' weak pointers have expired by now, so their own RemoveFromWorld can no longer do
    // this.
    for (int i = objects.size() - 1; i >= 0; --i)
        World->removeCollisionObject(objects[i]);
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : m_settings(settings), m_core(std::make_shared<WorldCore>(settings))
{
    m_core->World->setGravity(ToBt(settings.Gravity));
    m_core->SleepLinear = settings.SleepLinearThreshold;
    m_core->SleepAngular = settings.SleepAngularThreshold;
    m_core->GyroscopicForces = settings.GyroscopicForces;
    btContactSolverInfo& solver = m_core->World->getSolverInfo();
    solver.m_numIterations = std::max(1, settings.SolverIterations);
    solver.m_solverMode |= SOLVER_SIMD | SOLVER_USE_WARMSTARTING;
    solver.m_splitImpulse = settings.SplitImpulse ? 1 : 0;
    // Bullet keeps these two in globals: the last world made sets them for all.
    gDeactivationTime = settings.SleepDelay;
    gContactBreakingThreshold = settings.ContactBreakingThreshold;
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsSettings PhysicsWorld::PileSettings()
{
    PhysicsSettings s;
    s.SolverIterations = 4;
    s.SweepAndPrune = true;
    s.ContactBreakingThreshold = 0.01f;
    s.RememberSeparatingAxes = true;
    // A pick casts a ray or two; the pile's bodies move every step.
    s.SweepAndPruneRayTree = false;
    s.SleepDelay = 1.0f;
    // Each item rests on its own a quarter second after it has slowed below half a unit a second
    // and a turn in four seconds (half a pixel a frame on the phone's screen): a pile's settled
    // parts stop costing steps while the rest still tumbles, and the pile sleeps soon after it lies still.
    s.RestDelay = 0.25f;
    s.RestLinearThreshold = 0.5f;
    s.RestAngularThreshold = 1.5f;
    return s;
}

std::shared_ptr<RigidBody> PhysicsWorld::CreateBody(const RigidBodyDesc& desc)
{
    // The constructor is private and open to this class as a friend, which std::make_shared could
    // not use. The body keeps the core only weakly and adds itself to the world.
    return std::shared_ptr<RigidBody>(new RigidBody(m_core, desc));
}

void PhysicsWorld::FixedStep(float step)
{
    if (step <= 0.0f)
        return;
    // Zero sub-steps: exactly one internal step of `step` seconds.
    m_core->World->stepSimulation(step, 0, step);
    ++m_steps;
    if (m_settings.RestDelay > 0.0f)
        UpdateRest(step);
}

void PhysicsWorld::UpdateRest(float step)
{
    const float linear = m_settings.RestLinearThreshold * m_settings.RestLinearThreshold;
    const float angular = m_settings.RestAngularThreshold * m_settings.RestAngularThreshold;
    auto fast = [linear, angular](const btCollisionObject* object)
    {
        const btRigidBody* body = btRigidBody::upcast(object);
        // Kinematic bodies move too (Bullet derives their velocities from their moves); Bullet flags
        // them static as well, having no mass.
        const bool moves = object->isKinematicObject() || !object->isStaticObject();
        return body != nullptr && moves && object->isActive() &&
               (body->getLinearVelocity().length2() > linear ||
                body->getAngularVelocity().length2() > angular);
    };
    // A resting body wakes when anything next to it moves fast: it may be hit, or lose its support.
    btBroadphasePairArray& pairs =
        m_core->World->getBroadphase()->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
    {
        const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        auto* restingA = static_cast<RigidBody*>(a->getUserPointer());
        auto* restingB = static_cast<RigidBody*>(b->getUserPointer());
        if (restingA != nullptr && restingA->m_resting && fast(b))
            restingA->EndRest();
        else if (restingB != nullptr && restingB->m_resting && fast(a))
            restingB->EndRest();
    }
    btAlignedObjectArray<btRigidBody*>& bodies = m_core->World->getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i)
    {
        btRigidBody* native = bodies[i];
        auto* body = static_cast<RigidBody*>(native->getUserPointer());
        if (body == nullptr || body->m_kinematic)
            continue;
        if (body->m_resting || !native->isActive())
        {
            body->m_calmSeconds = 0.0f;
            continue;
        }
        const bool calm = native->getLinearVelocity().length2() <= linear &&
                          native->getAngularVelocity().length2() <= angular;
        body->m_calmSeconds = calm ? body->m_calmSeconds + step : 0.0f;
        if (body->m_calmSeconds >= m_settings.RestDelay)
            body->Rest();
    }
}

int PhysicsWorld::Advance(float elapsed, int maxSteps)
{
    m_accumulator += std::max(0.0f, elapsed);
    int steps = 0;
    while (m_accumulator >= m_settings.FixedStep && steps < maxSteps)
    {
        FixedStep();
        m_accumulator -= m_settings.FixedStep;
        ++steps;
    }
    // A long stall drops the whole steps it still owes rather than spiralling into ever more.
    if (m_accumulator >= m_settings.FixedStep)
        m_accumulator = std::fmod(m_accumulator, m_settings.FixedStep);
    return steps;
}

Vector3 PhysicsWorld::Gravity() const
{
    return FromBt(m_core->World->getGravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity)
{
    m_settings.Gravity = gravity;
    m_core->World->setGravity(ToBt(gravity));
    // Bodies take the world's gravity when added; give it to those already there.
    auto& objects = m_core->World->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        auto* body = btRigidBody::upcast(objects[i]);
        if (auto* owner = body != nullptr ? static_cast<RigidBody*>(body->getUserPointer()) : nullptr)
            owner->EndRest();
        if (body && !body->isStaticOrKinematicObject())
        {
            body->setGravity(ToBt(gravity));
            body->activate(true);
        }
    }
}

namespace
{

// Callers reject a zero direction first, since it cannot be normalised. The direction's length
// does not matter: from (0, 10, 0) along (0, -2, 0) with a distance of 5 the end is (0, 5, 0).
btVector3 RayEnd(Vector3 origin, Vector3 direction, float maxDistance)
{
    const Vector3 d = direction.Normalized();
    // Bullet needs a finite segment; "unlimited" is far beyond any scene of the game.
    const float length = maxDistance < 0.0f || !std::isfinite(maxDistance) ? 1.0e5f : maxDistance;
    return ToBt(origin + d * length);
}

void SetFilter(btCollisionWorld::RayResultCallback& callback, std::uint32_t mask)
{
    // Bullet tests the filter both ways: the body's layer must be in the ray's mask, and the ray's
    // group in the body's mask. A group of all layers passes any non-zero body mask, while a body
    // with collisions disabled has mask 0 and is skipped.
    callback.m_collisionFilterGroup = static_cast<int>(kAllLayers);
    callback.m_collisionFilterMask = static_cast<int>(mask);
}

} // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                           RaycastHit& hit) const
{
    if (direction.SqrMagnitude() <= 0.0f)
        return false;
    const btVector3 from = ToBt(origin), to = RayEnd(origin, direction, maxDistance);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    SetFilter(callback, mask);
    m_core->World->rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    // The RigidBody constructor stored itself as user pointer. The result does not own the body,
    // so it is valid only while someone else keeps that body alive.
    hit.Body = static_cast<RigidBody*>(callback.m_collisionObject->getUserPointer());
    hit.Point = FromBt(callback.m_hitPointWorld);
    hit.Normal = FromBt(callback.m_hitNormalWorld.normalized());
    hit.Distance = (hit.Point - origin).Magnitude();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 std::uint32_t mask) const
{
    std::vector<RaycastHit> hits;
    if (direction.SqrMagnitude() <= 0.0f)
        return hits;
    const btVector3 from = ToBt(origin), to = RayEnd(origin, direction, maxDistance);
    btCollisionWorld::AllHitsRayResultCallback callback(from, to);
    SetFilter(callback, mask);
    m_core->World->rayTest(from, to, callback);
    for (int i = 0; i < callback.m_collisionObjects.size(); ++i)
    {
        RaycastHit h;
        h.Body = static_cast<RigidBody*>(callback.m_collisionObjects[i]->getUserPointer());
        h.Point = FromBt(callback.m_hitPointWorld[i]);
        h.Normal = FromBt(callback.m_hitNormalWorld[i].normalized());
        h.Distance = (h.Point - origin).Magnitude();
        hits.push_back(h);
    }
    // Bullet reports hits in the order it meets the objects, not by distance.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits;
}

int PhysicsWorld::BodyCount() const
{
    // Kept by the bodies as they enter and leave the world, so static and kinematic ones count
    // too.
    return m_core->BodyCount;
}

int PhysicsWorld::RestingBodyCount() const
{
    int resting = 0;
    auto& objects = m_core->World->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        const auto* body = static_cast<const RigidBody*>(objects[i]->getUserPointer());
        resting += body != nullptr && body->IsResting() ? 1 : 0;
    }
    return resting;
}

int PhysicsWorld::AwakeBodyCount() const
{
    int awake = 0;
    auto& objects = m_core->World->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        const btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject() && o->isActive())
            ++awake;
    }
    return awake;
}

PhysicsWorld::ContactStats PhysicsWorld::Contacts() const
{
    ContactStats stats;
    stats.Pairs = m_core->World->getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
    btDispatcher* dispatcher = m_core->World->getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
    {
        const int points = dispatcher->getManifoldByIndexInternal(i)->getNumContacts();
        stats.Touching += points > 0 ? 1 : 0;
        stats.Contacts += points;
    }
    return stats;
}

} // namespace Engine::Physics
