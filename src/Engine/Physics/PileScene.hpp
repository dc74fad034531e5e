#pragma once

#include "Engine/Physics/PhysicsWorld.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::Physics
{

struct PileOptions
{
    int ItemCount = 510;
    // Inner size of the open box; its floor's top is at y = 0, centred on the origin.
    float Width = 8.0f;
    float Depth = 11.0f;
    float WallHeight = 6.0f;
    float ItemSize = 0.7f;
    // Every item with its own 30-point hull: the slow set-up the primitives are measured against.
    bool NaiveHulls = false;
    std::int32_t Seed = 1;
    int ItemLayer = 1;
    int WallLayer = 0;
};

// A box of tumbling items (boxes, spheres, capsules): the engine demo's pile, also used by its
// tests and benchmarks so they all measure the same scene.
class PileScene
{
public:
    enum class Kind
    {
        Box,
        Sphere,
        Capsule,
    };
    struct Item
    {
        Kind Shape;
        std::shared_ptr<RigidBody> Body;
    };
    struct Wall
    {
        std::shared_ptr<RigidBody> Body;
        Vector3 HalfExtents;
    };

    PileScene(PhysicsWorld& world, const PileOptions& options = {});

    const std::vector<Item>& Items() const { return m_items; }
    const std::vector<Wall>& Walls() const { return m_walls; }
    const PileOptions& Options() const { return m_options; }

    // Items whose centre has left the box (with a small tolerance for ones resting on a wall's top).
    int CountOutside() const;
    int CountSleeping() const;

    // The colliders the pile uses for each kind (shared by all items of that kind).
    static std::shared_ptr<const Collider> MakeCollider(Kind kind, float size);
    // A hull of `points` points on the surface of the kind's shape.
    static std::shared_ptr<const Collider> MakeHull(Kind kind, float size, int points, std::uint32_t seed);

private:
    PileOptions m_options;
    std::vector<Item> m_items;
    std::vector<Wall> m_walls;
};

} // namespace Engine::Physics
