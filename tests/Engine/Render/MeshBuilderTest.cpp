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

TEST(MeshBuilderTest, ShadowCasterIsTheMeshWhenSmallAHullPrismWhenFlatAndNothingOtherwise)
{
    struct Case
    {
        const char* Name;
        MeshData Mesh;
        bool Expected;
        bool Itself;
    };
    const Case cases[] = {
        {"a cube is small enough to be its own", MeshBuilder::Cube({1, 2, 3}), true, true},
        {"a coin: a flattened ball", Squashed(MeshBuilder::Sphere(0.5f, 24, 12), {1, 1, 0.1f}), true, false},
        {"flat along x", Squashed(MeshBuilder::Sphere(0.5f, 24, 12), {0.2f, 1, 1.4f}), true, false},
        {"a ball is neither", MeshBuilder::Sphere(0.5f, 24, 12), false, false},
        {"a thick slab is not flat enough", Squashed(MeshBuilder::Sphere(0.5f, 24, 12), {1, 1, 0.7f}), false, false},
        {"no triangles", MeshData{}, false, false},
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
            EXPECT_NEAR((&stand.Lo.x)[a], (&mesh.Lo.x)[a], span * 0.08f + 1e-5f) << "axis " << a;
            EXPECT_NEAR((&stand.Hi.x)[a], (&mesh.Hi.x)[a], span * 0.08f + 1e-5f) << "axis " << a;
            EXPECT_GE((&stand.Lo.x)[a], (&mesh.Lo.x)[a] - 1e-5f) << "never beyond the mesh";
            EXPECT_LE((&stand.Hi.x)[a], (&mesh.Hi.x)[a] + 1e-5f) << "never beyond the mesh";
        }
    }
}
