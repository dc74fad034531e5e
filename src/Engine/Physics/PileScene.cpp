/*
 * Builds a repeatable pile: five static walls forming an open box, and a grid of boxes, spheres
 * and capsules that fall into it. The constructor does all the work and keeps the bodies alive
 * through shared pointers; the counting methods then only read their state. Random values come
 * from seeded generators, so the order of the draws is part of the scene, and moving one changes
 * the items after it.
 */
#include "Engine/Physics/PileScene.hpp"

#include "Engine/Core/Random.hpp"

#include <cmath>

namespace Engine::Physics
{

namespace
{

float Unit(Random::Generator& g)
{
    // Dropping 8 bits leaves 24 of a 32-bit draw, which a float holds exactly. Dividing by 2^24
    // then gives a value from 0 up to but not including 1.
    return static_cast<float>(g.Next() >> 8) / 16777216.0f;
}
float Range(Random::Generator& g, float a, float b)
{
    return a + (b - a) * Unit(g);
}

Quaternion RandomRotation(Random::Generator& g)
{
    // Braced initialisers are evaluated left to right, so the three draws go to x, y and z in a
    // fixed order. Ordinary function arguments would not promise that.
    return Quaternion::Euler({Range(g, 0, 360), Range(g, 0, 360), Range(g, 0, 360)});
}

} // namespace

std::shared_ptr<const Collider> PileScene::MakeCollider(Kind kind, float size)
{
    switch (kind)
    {
    case Kind::Box:
        return Collider::Box({size * 0.5f, size * 0.5f, size * 0.5f});
    case Kind::Sphere:
        return Collider::Sphere(size * 0.5f);
    case Kind::Capsule:
    {
        // Two overlapping spheres instead of a true capsule: sphere pairs have exact, cheap contact
        // tests while capsules go through GJK against boxes and spheres, the pile's dearest pairs.
        const auto end = Collider::Sphere(size * 0.34f);
        // The ends reach 0.26 + 0.34 = 0.6 of the size from the centre, so the shape is 1.2 sizes
        // tall: 0.84 for a size of 0.7. Both children share one sphere.
        return Collider::Compound({{end, {0, size * 0.26f, 0}, {}}, {end, {0, -size * 0.26f, 0}, {}}});
    }
    }
    return Collider::Sphere(size * 0.5f);
}

std::shared_ptr<const Collider> PileScene::MakeHull(Kind kind, float size, int points, std::uint32_t seed)
{
    Random::Generator g(static_cast<std::int32_t>(seed));
    std::vector<Vector3> cloud;
    for (int i = 0; i < points; ++i)
    {
        // A direction on the unit sphere, then pushed onto the shape's surface.
        const float z = Range(g, -1, 1), a = Range(g, 0, 2 * kPi);
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vector3 d{r * std::cos(a), z, r * std::sin(a)};
        Vector3 p;
        switch (kind)
        {
        case Kind::Box:
        {
            // Dividing by the largest component puts the point on a cube face. For size 1, (0.6,
            // 0.8, 0) has m = 0.8 and becomes (0.375, 0.5, 0). A unit vector has a component of at
            // least 0.57, so m is not zero.
            const float m = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
            p = d * (size * 0.5f / m);
            break;
        }
        case Kind::Sphere:
            p = d * (size * 0.5f);
            break;
        case Kind::Capsule:
        {
            const float radius = size * 0.3f, half = size * 0.3f;
            // Splits the sphere into two caps moved apart along y; the hull fills in the straight
            // side between them. The top is at 0.3 + 0.3 = 0.6 of the size, as in MakeCollider.
            p = d * radius + Vector3{0, d.y >= 0 ? half : -half, 0};
            break;
        }
        }
        cloud.push_back(p);
    }
    return Collider::ConvexHull(cloud);
}

PileScene::PileScene(PhysicsWorld& world, const PileOptions& options) : m_options(options)
{
    const float w = options.Width, d = options.Depth, h = options.WallHeight, t = 0.5f;
    // Walls collide with items only. Both masks have to agree, so the items list the wall layer in
    // theirs.
    const std::uint32_t wallMask = 1u << options.ItemLayer;
    auto addWall = [&](Vector3 center, Vector3 half)
    {
        RigidBodyDesc desc;
        desc.Shape = Collider::Box(half);
        desc.Mass = 0.0f;
        desc.Position = center;
        desc.Layer = options.WallLayer;
        desc.Mask = wallMask;
        desc.Friction = 0.6f;
        m_walls.push_back({world.CreateBody(desc), half});
    };
    // t is half the wall thickness, and each centre lies t outside the inner size. For a width of
    // 8 the left wall is centred at -4.5 and its inner face is at -4. The side walls run past the
    // depth to close the corners.
    addWall({0, -t, 0}, {w * 0.5f + t * 2, t, d * 0.5f + t * 2});           // floor
    addWall({-w * 0.5f - t, h * 0.5f, 0}, {t, h * 0.5f, d * 0.5f + t * 2}); // left
    addWall({w * 0.5f + t, h * 0.5f, 0}, {t, h * 0.5f, d * 0.5f + t * 2});  // right
    addWall({0, h * 0.5f, -d * 0.5f - t}, {w * 0.5f, h * 0.5f, t});         // back
    addWall({0, h * 0.5f, d * 0.5f + t}, {w * 0.5f, h * 0.5f, t});          // front

    const float size = options.ItemSize;
    // The order must match Kind, because i % 3 picks both the kind and the entry here.
    std::shared_ptr<const Collider> shared[3] = {
        MakeCollider(Kind::Box, size), MakeCollider(Kind::Sphere, size), MakeCollider(Kind::Capsule, size)};
    Random::Generator g(options.Seed);
    // Items start in loose layers above the box so that they rain in rather than explode apart.
    const float spacing = size * 1.35f;
    // With the defaults the spacing is 0.945, giving 7 columns and 10 rows, so 510 items fill 8
    // layers. The minimum of 1 keeps the divisions below from dividing by zero.
    const int columns = std::max(1, static_cast<int>((w - size) / spacing));
    const int rows = std::max(1, static_cast<int>((d - size) / spacing));
    for (int i = 0; i < options.ItemCount; ++i)
    {
        const Kind kind = static_cast<Kind>(i % 3);
        const int layer = i / (columns * rows), cell = i % (columns * rows);
        const float x =
            (static_cast<float>(cell % columns) - (columns - 1) * 0.5f) * spacing + Range(g, -0.1f, 0.1f);
        const float z =
            (static_cast<float>(cell / columns) - (rows - 1) * 0.5f) * spacing + Range(g, -0.1f, 0.1f);
        const float y = 1.0f + size + static_cast<float>(layer) * spacing;
        RigidBodyDesc desc;
        desc.Shape =
            options.NaiveHulls ? MakeHull(kind, size, 30, static_cast<std::uint32_t>(i + 1)) : shared[i % 3];
        desc.Mass = 1.0f;
        desc.Position = {x, y, z};
        desc.Rotation = RandomRotation(g);
        desc.LinearVelocity = {Range(g, -0.5f, 0.5f), 0, Range(g, -0.5f, 0.5f)};
        desc.Layer = options.ItemLayer;
        desc.Mask = (1u << options.ItemLayer) | (1u << options.WallLayer);
        if (!options.NaiveHulls)
        {
            // Damping rather than rolling friction lets round items rest: rolling friction adds a
            // torsional constraint to every contact.
            desc.AngularDamping = 0.4f;
            desc.LinearDamping = 0.1f;
        }
        m_items.push_back({kind, world.CreateBody(desc)});
    }
}

int PileScene::CountOutside() const
{
    const float margin = m_options.ItemSize;
    const float hw = m_options.Width * 0.5f + margin, hd = m_options.Depth * 0.5f + margin;
    int outside = 0;
    for (const Item& item : m_items)
    {
        const Vector3 p = item.Body->Position();
        // Height has no upper limit, so items still falling in from above count as inside. With
        // the defaults the limits are 4.7 in x and 6.2 in z.
        if (std::fabs(p.x) > hw || std::fabs(p.z) > hd || p.y < -margin)
            ++outside;
    }
    return outside;
}

int PileScene::CountSleeping() const
{
    int sleeping = 0;
    for (const Item& item : m_items)
        sleeping += item.Body->IsSleeping() ? 1 : 0;
    return sleeping;
}

} // namespace Engine::Physics
