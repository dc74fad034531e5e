#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Render/MeshBuilder.hpp"

using namespace Engine;
using namespace Engine::Render;

namespace
{

MeshData Squashed(MeshData mesh, Vector3 scale)
{
    for (Vector3& p : mesh.Positions)
        p = {p.x * scale.x, p.y * scale.y, p.z * scale.z};
    return mesh;
}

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
    const Case cases[] = {
        {"a cube is small enough to be its own", MeshBuilder::Cube({1, 2, 3}), true, true, -1},
        {"a coin: a flattened ball", Squashed(MeshBuilder::Sphere(0.5f, 24, 12), {1, 1, 0.1f}), true, false, 2},
        {"flat along x", Squashed(MeshBuilder::Sphere(0.5f, 24, 12), {0.2f, 1, 1.4f}), true, false, 0},
        {"a ball is neither", MeshBuilder::Sphere(0.5f, 24, 12), false, false, -1},
        {"a thick slab is not flat enough", Squashed(MeshBuilder::Sphere(0.5f, 24, 12), {1, 1, 0.7f}), false, false, -1},
        {"no triangles", MeshData{}, false, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const std::vector<Vector3> caster = MeshBuilder::ShadowCaster(c.Mesh);
        EXPECT_EQ(!caster.empty(), c.Expected);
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
