/*
 * Checks what a frame costs in draw calls, instances and triangles, as counted by NullRenderer.
 * Each test creates meshes first, puts their ids into the instances of a draw list seen from one
 * shared camera, renders, and then reads LastFrameStats, which describes the latest Render alone.
 */
#include "Engine/Render/MeshBuilder.hpp"
#include "Engine/Render/NullRenderer.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Render;

namespace
{

MeshData Coin(float radius)
{
    MeshData mesh = MeshBuilder::Sphere(radius, 24, 12);
    for (Vector3& p : mesh.Positions)
        p.z *= 0.15f;
    return mesh;
}

FrameDrawList Camera()
{
    FrameDrawList frame;
    frame.Camera.View = Matrix4::LookAt({0, 10, 0}, {0, 0, 0}, {0, 0, -1});
    frame.Camera.Projection = Matrix4::Perspective(40, 0.5f, 0.1f, 50);
    return frame;
}

} // namespace

// Twelve different coins and twelve different balls, four of each in view, one outlined.
TEST(RenderPlanTest, OneCallPerMeshInViewOneSharedShadowCallAndTheReferenceSplit)
{
    struct Case
    {
        const char* Name;
        RenderPlanSettings Settings;
        int Colour; // colour calls
        int Shadow; // shadow calls
        int Drawn;  // instances in the colour pass
    };
    const Case cases[] = {
        {"shared shadows, culled", {true, true}, 24, 1 + 12, 24 * 4},
        {"shared shadows, everything drawn", {true, false}, 24, 1 + 12, 24 * 5},
        {"reference: a shadow call per mesh, no culling", {false, false}, 24, 24, 24 * 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        NullRenderer renderer(c.Settings);
        std::vector<MeshId> meshes;
        for (int i = 0; i < 12; ++i)
        {
            // The radius grows from 0.3 to 0.41, so no two coins or balls are the same mesh.
            meshes.push_back(renderer.CreateMesh(Coin(0.3f + 0.01f * i)));
            meshes.push_back(renderer.CreateMesh(MeshBuilder::Sphere(0.3f + 0.01f * i, 24, 12)));
        }
        FrameDrawList frame = Camera();
        for (std::size_t m = 0; m < meshes.size(); ++m)
            for (int k = 0; k < 5; ++k)
            {
                MeshInstance instance;
                instance.Mesh = meshes[m];
                // The fifth copy lies far off to the side, out of view.
                const float x = k < 4 ? -1.5f + k : 60.0f;
                instance.Model = Matrix4::Translate({x, 0, -2.0f + 0.2f * static_cast<float>(m)});
                frame.Meshes.push_back(instance);
            }
        // Index 3 is the fourth copy of the first coin, which is in view; index 4 would be the
        // copy far off to the side.
        frame.Meshes[3].OutlineWidth = 4;
        renderer.Render(frame, 100, 200);
        const RenderStats stats = renderer.LastFrameStats();
        // The outline adds two calls, its mark and its ring. The first case comes to 24 + 13 + 2 =
        // 39, the reference to 24 + 24 + 2 = 50.
        EXPECT_EQ(stats.DrawCalls, c.Colour + c.Shadow + 2);
        EXPECT_EQ(stats.MeshInstances, c.Drawn);

        frame.Light.Shadows = false;
        renderer.Render(frame, 100, 200);
        EXPECT_EQ(renderer.LastFrameStats().DrawCalls, c.Colour + 2) << "no shadow pass without shadows";
    }
}

TEST(RenderPlanTest, TrianglesCountEveryPassWithStandInsForTheSharedShadows)
{
    NullRenderer renderer;
    const MeshData coin = Coin(0.5f);
    const MeshId id = renderer.CreateMesh(coin);
    const int own = static_cast<int>(coin.Indices.size() / 3);
    const int standIn = static_cast<int>(MeshBuilder::ShadowCaster(coin).size() / 3);
    ASSERT_GT(standIn, 0);
    ASSERT_LT(standIn, own);
    FrameDrawList frame = Camera();
    for (int k = 0; k < 3; ++k)
    {
        MeshInstance instance;
        instance.Mesh = id;
        instance.Model = Matrix4::Translate({-1.0f + k, 0, 0});
        frame.Meshes.push_back(instance);
    }
    frame.Meshes[0].OutlineWidth = 3;
    // This instance still counts in the colour pass, so three coins are drawn but only two cast.
    frame.Meshes[2].CastsShadow = false;
    renderer.Render(frame, 100, 200);
    // Colour 3x, two casters by stand-in, the outline's mark and ring.
    EXPECT_EQ(renderer.LastFrameStats().Triangles, 3 * own + 2 * standIn + 2 * own);
}

TEST(RenderPlanTest, InstancesOfUnknownOrDestroyedMeshesAreLeftOut)
{
    NullRenderer renderer;
    const MeshId kept = renderer.CreateMesh(MeshBuilder::Cube());
    const MeshId gone = renderer.CreateMesh(MeshBuilder::Cube());
    renderer.DestroyMesh(gone);
    FrameDrawList frame = Camera();
    // Four instances go in: a live mesh, a destroyed one, an id that was not handed out and the
    // invalid id. Only the first may be counted, and the others must not stop the frame.
    for (MeshId id : {kept, gone, MeshId{777}, kInvalidId})
    {
        MeshInstance instance;
        instance.Mesh = id;
        frame.Meshes.push_back(instance);
    }
    renderer.Render(frame, 100, 200);
    EXPECT_EQ(renderer.LastFrameStats().MeshInstances, 1);
    EXPECT_EQ(renderer.LastFrameStats().DrawCalls, 2) << "colour and the shared shadow call";
}
