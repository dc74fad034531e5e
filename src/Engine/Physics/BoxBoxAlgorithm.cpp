#include "Engine/Physics/BoxBoxAlgorithm.hpp"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <cmath>
#include <new>

namespace Engine::Physics
{

// The dispatcher hands out algorithm memory from a pool sized for its largest built-in algorithm.
static_assert(sizeof(BoxBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

namespace
{
// How far apart two boxes must be on an axis before the pair is skipped: well above the rounding of
// Bullet's test and the slack it adds to its edge axes, which grows with the boxes' size.
constexpr btScalar kMarginPerUnit = btScalar(1e-4);
// Edge pairs closer to parallel than this have no axis of their own (a face axis covers them).
constexpr btScalar kParallel = btScalar(1e-6);
} // namespace

BoxBoxAlgorithm::BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1)
{
    if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject()))
        m_manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
}

BoxBoxAlgorithm::~BoxBoxAlgorithm()
{
    if (m_manifold != nullptr)
        m_dispatcher->releaseManifold(m_manifold);
}

void BoxBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds)
{
    if (m_manifold != nullptr)
        manifolds.push_back(m_manifold);
}

namespace
{
// Whether axis k of the separating axis test parts the boxes: 0-2 A's faces, 3-5 B's, 6-14 an edge of
// A crossed with one of B. `r(i, j)` is A's axis i dotted with B's axis j, `t(i)` the offset from A
// to B along A's axis i.
template <typename R, typename T>
bool Apart(int k, const R& r, const T& t, const btVector3& halfA, const btVector3& halfB, btScalar margin)
{
    if (k < 3)
        return std::fabs(t(k)) - (halfA[k] + halfB[0] * std::fabs(r(k, 0)) + halfB[1] * std::fabs(r(k, 1)) +
                                  halfB[2] * std::fabs(r(k, 2))) >
               margin;
    if (k < 6)
    {
        const int j = k - 3;
        const btScalar r0 = r(0, j), r1 = r(1, j), r2 = r(2, j);
        const btScalar along = t(0) * r0 + t(1) * r1 + t(2) * r2;
        return std::fabs(along) - (halfA[0] * std::fabs(r0) + halfA[1] * std::fabs(r1) +
                                   halfA[2] * std::fabs(r2) + halfB[j]) >
               margin;
    }
    const int i = (k - 6) / 3, j = (k - 6) % 3;
    const btScalar rij = r(i, j);
    if (1 - rij * rij < kParallel)
        return false;
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    const btScalar ri1j = r(i1, j), ri2j = r(i2, j);
    // Along a_i x b_j, unnormalised: the margin then holds on the normalised axis too.
    const btScalar along = t(i2) * ri1j - t(i1) * ri2j;
    const btScalar reach = halfA[i1] * std::fabs(ri2j) + halfA[i2] * std::fabs(ri1j) +
                           halfB[j1] * std::fabs(r(i, j2)) + halfB[j2] * std::fabs(r(i, j1));
    return std::fabs(along) - reach > margin;
}
} // namespace

bool BoxBoxAlgorithm::Separated(const btTransform& a, const btVector3& halfA, const btTransform& b,
                                const btVector3& halfB, int& axis)
{
    // Rows of the transposes: the boxes' axes in world space.
    const btMatrix3x3 axesA = a.getBasis().transpose();
    const btMatrix3x3 axesB = b.getBasis().transpose();
    const btVector3 d = b.getOrigin() - a.getOrigin();
    const btScalar margin =
        kMarginPerUnit * (1 + halfA.x() + halfA.y() + halfA.z() + halfB.x() + halfB.y() + halfB.z());
    // The remembered axis alone needs only the few products it uses.
    if (axis >= 0 && Apart(
                         axis, [&](int i, int j) { return axesA[i].dot(axesB[j]); },
                         [&](int i) { return d.dot(axesA[i]); }, halfA, halfB, margin))
        return true;
    btScalar r[3][3], t[3];
    for (int i = 0; i < 3; ++i)
    {
        t[i] = d.dot(axesA[i]);
        for (int j = 0; j < 3; ++j)
            r[i][j] = axesA[i].dot(axesB[j]);
    }
    const auto rAt = [&r](int i, int j) { return r[i][j]; };
    const auto tAt = [&t](int i) { return t[i]; };
    for (int k = 0; k < 15; ++k)
    {
        if (k != axis && Apart(k, rAt, tAt, halfA, halfB, margin))
        {
            axis = k;
            return true;
        }
    }
    axis = -1;
    return false;
}

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut)
{
    if (m_manifold == nullptr)
        return;
    const auto* boxA = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* boxB = static_cast<const btBoxShape*>(body1->getCollisionShape());
    resultOut->setPersistentManifold(m_manifold);
    // A pair in touch last step most likely still is: the detector straight away. Otherwise the
    // remembered axis first, then the others.
    const bool apart =
        (m_separatingAxis >= 0 || m_manifold->getNumContacts() == 0) &&
        Separated(body0->getWorldTransform(), boxA->getHalfExtentsWithMargin(), body1->getWorldTransform(),
                  boxB->getHalfExtentsWithMargin(), m_separatingAxis);
    if (!apart)
    {
        m_separatingAxis = -1;
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = body0->getWorldTransform();
        input.m_transformB = body1->getWorldTransform();
        btBoxBoxDetector detector(boxA, boxB);
        detector.getClosestPoints(input, *resultOut, dispatchInfo.m_debugDraw);
    }
    // Points kept from earlier steps are refreshed, or dropped once too far apart.
    resultOut->refreshContactPoints();
}

btCollisionAlgorithm*
BoxBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                      const btCollisionObjectWrapper* body0,
                                                      const btCollisionObjectWrapper* body1)
{
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxBoxAlgorithm));
    return new (memory) BoxBoxAlgorithm(info, body0, body1);
}

} // namespace Engine::Physics
