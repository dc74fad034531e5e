#pragma once

#include "Engine/Core/Math.hpp"

#include <memory>
#include <vector>

class btCollisionShape;

namespace Engine::Physics
{

enum class ColliderType
{
    Box,
    Sphere,
    Capsule,
    ConvexHull,
    Compound,
};

// A collision shape. Shapes are immutable and meant to be shared: every body of one item type can use
// the same collider, which keeps a large pile cheap in memory and cache.
class Collider
{
public:
    struct Child
    {
        std::shared_ptr<const Collider> Shape;
        Vector3 Position;
        Quaternion Rotation;
    };

    static std::shared_ptr<const Collider> Box(Vector3 halfExtents);
    static std::shared_ptr<const Collider> Sphere(float radius);
    // Along the local Y axis; `height` is the whole length including both caps.
    static std::shared_ptr<const Collider> Capsule(float radius, float height);
    // At least four points; hull simplification is left to the caller.
    static std::shared_ptr<const Collider> ConvexHull(const std::vector<Vector3>& points);
    static std::shared_ptr<const Collider> Compound(std::vector<Child> children);

    ~Collider();
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    ColliderType Type() const { return m_type; }
    // The half size of the shape's local bounding box.
    Vector3 HalfExtents() const;
    btCollisionShape* Native() const { return m_shape.get(); }

private:
    struct Deleter
    {
        void operator()(btCollisionShape* shape) const;
    };
    Collider(ColliderType type, btCollisionShape* shape);

    ColliderType m_type;
    std::unique_ptr<btCollisionShape, Deleter> m_shape;
    std::vector<Child> m_children; // keeps the children of a compound alive
};

} // namespace Engine::Physics
