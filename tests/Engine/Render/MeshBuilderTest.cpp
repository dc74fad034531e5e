/*
 * Measures generated meshes by their vertices and indices instead of comparing them with stored
 * copies. The shadow test runs a table of shapes through ShadowCaster and compares the extents of
 * the returned triangles with the mesh's own, axis by axis. The funnel test takes rim radii,
 * triangle facing and stripe colours from a single mesh.
 */
#include "Engine/Render/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Render;

namespace
{

// Works on its own copy and scales positions only. Any normals keep their old directions, so the
// result suits checks on shape, not on lighting.
MeshData Squashed(MeshData mesh, Vector3 scale)
{
    for (Vector3& p : mesh.Positions)
        p = {p.x * scale.x, p.y * scale.y, p.z * scale.z};
    return mesh;
}

// Starts inside out, so the first point added sets both corners. With no points Lo stays above Hi,
// which is why empty meshes must not be measured.
struct Bounds
{
    Vector3 Lo{1e9f, 1e9f, 1e9f}, Hi{-1e9f, -1e9f, -1e9f};
    void Add(Vector3 p)
    {
        Lo = {std::min(Lo.x, p.x), std::min(Lo.y, p.y), std::min(Lo.z, p.z)};
        Hi = {std::max(Hi.x, p.x), std::max(Hi.y, p.y), std::max(Hi.z, p.z)};
    }
};

} // namespace

TEST(MeshBuilderTest, ShadowCasterIsTheMeshWhenSmallItsHullWhenFlatAndNothingOtherwise)
{
    struct Case
    {
        const char* Name;
        MeshData Mesh;
        bool Expected;
        bool Itself;
        int Thin; // the axis a flat mesh's stand-in lies across, at its middle
    };
    // The ball is about 1 across, so the scale factors are nearly the extents: the coin is 1 by 1
    // by 0.1 and thin along z, axis 2. At 0.7 the slab gets no caster at all. A Thin of -1 matches
    // no axis.
    const Case cases[] = {
        {"a cube is small enough to be its own", MeshBuilder::Cube({1, 2, 3}), true, true, -1},
        {"a coin: a flattened ball", Squashed(MeshBuilder::Sphere(0.5f, 24, 12), {1, 1, 0.1f}), true, false,
         2},
        {"flat along x", Squashed(MeshBuilder::Sphere(0.5f, 24, 12), {0.2f, 1, 1.4f}), true, false, 0},
        {"a ball is neither", MeshBuilder::Sphere(0.5f, 24, 12), false, false, -1},
        {"a thick slab is not flat enough", Squashed(MeshBuilder::Sphere(0.5f, 24, 12), {1, 1, 0.7f}), false,
         false, -1},
        {"no triangles", MeshData{}, false, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const std::vector<Vector3> caster = MeshBuilder::ShadowCaster(c.Mesh);
        EXPECT_EQ(!caster.empty(), c.Expected);
        // The caster has no index list: every three points are one triangle. That is also why its
        // size is compared with the mesh's index count below.
        EXPECT_EQ(caster.size() % 3, 0u);
        EXPECT_LE(caster.size(), static_cast<std::size_t>(MeshBuilder::CT_MAX_SHADOW_TRIANGLES) * 3);
        if (c.Itself)
        {
            EXPECT_EQ(caster.size(), c.Mesh.Indices.size());
        }
        if (caster.empty())
            continue;
        // The stand-in covers about what the mesh covers: its hull loses only small corners.
        Bounds mesh, stand;
        for (const Vector3& p : c.Mesh.Positions)
            mesh.Add(p);
        for (const Vector3& p : caster)
            stand.Add(p);
        for (int a = 0; a < 3; ++a)
        {
            // Indexing from x selects the axis, 0 for x, 1 for y and 2 for z, which relies on the
            // three floats lying in that order.
            const float span = (&mesh.Hi.x)[a] - (&mesh.Lo.x)[a];
            if (a == c.Thin)
            {
                const float middle = ((&mesh.Hi.x)[a] + (&mesh.Lo.x)[a]) * 0.5f;
                EXPECT_NEAR((&stand.Lo.x)[a], middle, 1e-5f);
                EXPECT_NEAR((&stand.Hi.x)[a], middle, 1e-5f);
                continue;
            }
            EXPECT_NEAR((&stand.Lo.x)[a], (&mesh.Lo.x)[a], span * 0.08f + 1e-5f) << "axis " << a;
            EXPECT_NEAR((&stand.Hi.x)[a], (&mesh.Hi.x)[a], span * 0.08f + 1e-5f) << "axis " << a;
            EXPECT_GE((&stand.Lo.x)[a], (&mesh.Lo.x)[a] - 1e-5f) << "never beyond the mesh";
            EXPECT_LE((&stand.Hi.x)[a], (&mesh.Hi.x)[a] + 1e-5f) << "never beyond the mesh";
        }
    }
}

namespace
{
float FunnelRadius(const Vector3& p)
{
    return std::sqrt(p.x * p.x + p.z * p.z);
}
} // namespace

TEST(MeshBuilderTest, AFunnelIsNarrowBelowWideAboveStripedAndSeenFromBothSides)
{
    const Color light = Color::FromHex(0xFFFFFF), dark = Color::FromHex(0x203040);
    const auto m = MeshBuilder::Funnel(0.1f, 0.5f, 2.0f, 3, 1.5f, light, dark, 24, 8);
    ASSERT_EQ(m.Positions.size(), m.Colors.size());
    // Each triangle is stored twice, once for each side of the wall, so indices come in multiples
    // of six.
    ASSERT_EQ(m.Indices.size() % 6, 0u);
    // The height of 2 is centred on zero, so the rims lie at y = -1 and y = 1. If no vertex
    // reached a rim, its start value would remain and fail the check.
    float bottom = 1e9f, top = -1e9f;
    for (const auto& p : m.Positions)
    {
        EXPECT_LE(std::abs(p.y), 1.0f + 1e-5f);
        if (p.y < -0.999f)
            bottom = std::min(bottom, FunnelRadius(p));
        if (p.y > 0.999f)
            top = std::max(top, FunnelRadius(p));
    }
    EXPECT_NEAR(bottom, 0.1f, 1e-4f);
    EXPECT_NEAR(top, 0.5f, 1e-4f);

    // The first half of the triangles faces out, the second half the same triangles facing in.
    const std::size_t half = m.Indices.size() / 2;
    int facingOut = 0, facingIn = 0, wrong = 0;
    for (std::size_t i = 0; i < m.Indices.size(); i += 3)
    {
        const Vector3 a = m.Positions[m.Indices[i]], b = m.Positions[m.Indices[i + 1]],
                      c = m.Positions[m.Indices[i + 2]];
        const Vector3 e1 = b - a, e2 = c - a;
        const Vector3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const Vector3 centre = (a + b + c) * (1.0f / 3.0f);
        // The centre's x and z point away from the axis, so a positive product with the normal
        // means the triangle faces outwards. Height is left out because the wall slopes.
        const float facing = n.x * centre.x + n.z * centre.z;
        if (std::abs(facing) < 1e-7f)
            continue; // a sliver at the seam
        (facing > 0 ? facingOut : facingIn) += 1;
        wrong += (i < half) != (facing > 0) ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(facingOut, facingIn);
    EXPECT_GT(facingOut, 0);

    // Both colours of the stripes show on the wall.
    bool nearLight = false, nearDark = false;
    for (std::size_t i = 0; i < m.Colors.size() / 2; ++i)
    {
        // Red alone tells the stripes apart: white has 1, while the dark colour has 0x20 of 0xFF,
        // about 0.13.
        nearLight |= m.Colors[i].r > 0.95f;
        nearDark |= m.Colors[i].r < 0.2f;
    }
    EXPECT_TRUE(nearLight && nearDark);
}
