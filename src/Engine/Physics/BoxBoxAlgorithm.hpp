#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btPersistentManifold;

namespace Engine::Physics
{

// Box-box collision through Bullet's box-box detector, with the axis that kept a pair apart
// remembered. Most pairs a pile's broadphase hands over only overlap in their bounds; the axis that
// parted two boxes in one step nearly always parts them in the next, and testing that one axis costs
// a fraction of the full test. A pair is passed over only when its boxes are clearly apart on an
// axis, where the detector finds no contact either, so the contacts are exactly the detector's.
class BoxBoxAlgorithm : public btActivatingCollisionAlgorithm
{
public:
    BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                    const btCollisionObjectWrapper* body1);
    ~BoxBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc
    {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // Whether the boxes are apart by more than a rounding margin on one of the 15 axes of the
    // separating axis test, trying `axis` first (-1: none known); `axis` becomes the one found.
    static bool Separated(const btTransform& a, const btVector3& halfA, const btTransform& b,
                          const btVector3& halfB, int& axis);

private:
    btPersistentManifold* m_manifold = nullptr;
    int m_separatingAxis = -1;
};

} // namespace Engine::Physics
