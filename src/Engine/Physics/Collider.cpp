/*
 * Builds Bullet collision shapes behind shared, read-only colliders. Each factory checks its sizes
 * or counts, throws std::invalid_argument on bad input, and passes the new shape to a Collider
 * that owns it.
 */
#include "Engine/Physics/Collider.hpp"

#include <btBulletCollisionCommon.h>
#include <stdexcept>

namespace Engine::Physics
{

Collider::Collider(ColliderType type, btCollisionShape* shape) : m_type(type), m_shape(shape) {}

Collider::~Collider() = default;

// Defined here because the header only forward-declares the Bullet type, and deletion needs the
// complete one.
void Collider::Deleter::operator()(btCollisionShape* shape) const
{
    delete shape;
}

std::shared_ptr<const Collider> Collider::Box(Vector3 halfExtents)
{
    if (halfExtents.x <= 0 || halfExtents.y <= 0 || halfExtents.z <= 0)
        throw std::invalid_argument("Collider::Box: half extents must be positive");
    return std::shared_ptr<const Collider>(new Collider(
        ColliderType::Box, new btBoxShape(btVector3(halfExtents.x, halfExtents.y, halfExtents.z))));
}

std::shared_ptr<const Collider> Collider::Sphere(float radius)
{
    if (radius <= 0)
        throw std::invalid_argument("Collider::Sphere: radius must be positive");
    return std::shared_ptr<const Collider>(new Collider(ColliderType::Sphere, new btSphereShape(radius)));
}

std::shared_ptr<const Collider> Collider::Capsule(float radius, float height)
{
    if (radius <= 0 || height < 2 * radius)
        throw std::invalid_argument("Collider::Capsule: needs radius > 0 and height >= 2 * radius");
    // Bullet takes the distance between the cap centres, not the full length: radius 0.5 and
    // height 2 pass 1. A height of exactly twice the radius passes 0, which is a sphere.
    return std::shared_ptr<const Collider>(
        new Collider(ColliderType::Capsule, new btCapsuleShape(radius, height - 2 * radius)));
}

std::shared_ptr<const Collider> Collider::ConvexHull(const std::vector<Vector3>& points)
{
    if (points.size() < 4)
        throw std::invalid_argument("Collider::ConvexHull: needs at least four points");
    auto* hull = new btConvexHullShape();
    // Passing false postpones the bounding box update, so it is computed once after the loop
    // instead of for every point.
    for (const Vector3& p : points)
        hull->addPoint(btVector3(p.x, p.y, p.z), false);
    hull->recalcLocalAabb();
    return std::shared_ptr<const Collider>(new Collider(ColliderType::ConvexHull, hull));
}

std::shared_ptr<const Collider> Collider::Compound(std::vector<Child> children)
{
    if (children.empty())
        throw std::invalid_argument("Collider::Compound: needs at least one child");
    // A tree over the children only pays off for large compounds.
    auto* compound = new btCompoundShape(children.size() > 8, static_cast<int>(children.size()));
    for (const Child& child : children)
    {
        if (!child.Shape)
            throw std::invalid_argument("Collider::Compound: null child");
        const Quaternion& q = child.Rotation;
        btTransform local(btQuaternion(q.x, q.y, q.z, q.w),
                          btVector3(child.Position.x, child.Position.y, child.Position.z));
        // Bullet stores only a raw pointer to the child shape and does not own it. The children
        // moved into the result below hold the references that keep those shapes alive.
        compound->addChildShape(local, child.Shape->Native());
    }
    // Held as non-const until the children are stored; callers receive it as const.
    std::shared_ptr<Collider> result(new Collider(ColliderType::Compound, compound));
    result->m_children = std::move(children);
    return result;
}

// Gives only the size, not the centre: a compound spanning -1 to 3 on an axis returns 2 there,
// although its box is centred at 1.
Vector3 Collider::HalfExtents() const
{
    btVector3 min, max;
    m_shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    return {half.x(), half.y(), half.z()};
}

} // namespace Engine::Physics
