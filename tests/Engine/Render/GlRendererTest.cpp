/*
 * Draws small frames with the OpenGL renderer in a hidden window and checks the pixels read back
 * and the frame's counters. One window, one renderer and two meshes are made once and shared by
 * the whole suite, so a test destroys the meshes and textures it adds. A test builds a
 * FrameDrawList, renders it and probes single points with At, using ToPixel to find where a world
 * point lands. Several tests replay their frame on a NullRenderer, with mesh ids swapped for its
 * own, and expect equal counts.
 */
#include "Engine/Render/GlRenderer.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/SdlWindow.hpp"
#include "Engine/Render/MeshBuilder.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/Image.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Render;

namespace
{

// The two sizes differ, so a swap of width and height would show in RenderAndRead's checks.
constexpr int kWidth = 160, kHeight = 240;

// Channels run from 0 to 255 but are held as ints: a uint8_t streamed into a failure message
// prints as a character, not a number.
struct Pixel
{
    int r, g, b, a;
};

class GlRendererTest : public ::testing::Test
{
protected:
    // The window comes first since it brings the GL context that the renderer starts on. The 0
    // passed to setenv leaves a driver already named in the environment in place.
    static void SetUpTestSuite()
    {
        // No display here: SDL's offscreen driver gives a real GL context through EGL.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Platform::WindowOptions options;
        options.Width = kWidth;
        options.Height = kHeight;
        options.Hidden = true;
        ASSERT_TRUE(Platform::SdlWindow::TryCreate(options, s_window)) << "no GL context";
        ASSERT_TRUE(GlRenderer::TryCreate(s_renderer)) << "renderer did not start";
        s_cube = s_renderer->CreateMesh(MeshBuilder::Cube());
        s_sphere = s_renderer->CreateMesh(MeshBuilder::Sphere());
    }
    // Reverse order of creation: the renderer goes while the context it drew with still exists,
    // and neither waits for static destruction at program exit.
    static void TearDownTestSuite()
    {
        s_renderer.reset();
        s_window.reset();
    }

    // Index 0 is the floor and index 1 the cube; tests rely on that order when they resize Meshes
    // to 1 or change Meshes[1]. The list is returned by value, so each test alters its own copy.
    static FrameDrawList Scene()
    {
        FrameDrawList frame;
        frame.Camera.View = Matrix4::LookAt({0, 4, 6}, {0, 0, 0}, {0, 1, 0});
        // The cast keeps 160 / 240 from being integer division, which would give an aspect of 0
        // instead of about 0.67.
        frame.Camera.Projection = Matrix4::Perspective(40, float(kWidth) / kHeight, 0.1f, 50);
        frame.Camera.ClearColor = {0, 0, 1, 1};
        MeshInstance floor;
        floor.Mesh = s_cube;
        // The centre at -0.55 and a height of 0.1 put the floor's top at -0.55 + 0.05 = -0.5, the
        // y that the tests use for floor points and the level of the cube's underside.
        floor.Model = Matrix4::TRS({0, -0.55f, 0}, {}, {8, 0.1f, 8});
        floor.Tint = {0.5f, 0.5f, 0.5f, 1};
        frame.Meshes.push_back(floor);
        MeshInstance cube;
        cube.Mesh = s_cube;
        cube.Model = Matrix4::TRS({0, 0, 0}, Quaternion::AngleAxis(30, {0, 1, 0}), {1, 1, 1});
        cube.Tint = {1, 0, 0, 1};
        frame.Meshes.push_back(cube);
        return frame;
    }

    // Projects a world point to pixel coordinates of the read-back image (top row first).
    static void ToPixel(const FrameDrawList& frame, Vector3 world, int& x, int& y)
    {
        const Vector3 ndc = (frame.Camera.Projection * frame.Camera.View).TransformPoint(world);
        // Maps -1..1 to the image size. The middle of the view, ndc (0, 0), gives x = 80 and y =
        // 240 - 1 - 120 = 119: ndc y points up while the image's rows run down. Nothing is
        // clamped, so the point must be in view.
        x = static_cast<int>((ndc.x + 1) * 0.5f * kWidth);
        y = kHeight - 1 - static_cast<int>((ndc.y + 1) * 0.5f * kHeight);
    }

    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros only work in functions that
    // return void. LastFrameStats afterwards describes this frame, so tests can check the counters
    // right after the read.
    static std::vector<std::uint8_t> RenderAndRead(const FrameDrawList& frame)
    {
        s_renderer->Render(frame, kWidth, kHeight);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(s_renderer->ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return rgba;
    }

    // Four bytes a pixel, rows packed without padding: (2, 2) starts at byte (2 * 160 + 2) * 4 =
    // 1288. The index isn't checked, so x and y must lie inside the image.
    static Pixel At(const std::vector<std::uint8_t>& rgba, int x, int y)
    {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    static inline std::unique_ptr<Platform::SdlWindow> s_window;
    static inline std::shared_ptr<GlRenderer> s_renderer;
    static inline MeshId s_cube = kInvalidId, s_sphere = kInvalidId;
};

} // namespace

// Three probes tell the parts of the frame apart. The bounds on the cube and the floor are loose
// because lighting changes the tint, while the clear colour must come back exactly.
TEST_F(GlRendererTest, DrawsTheSceneAndReadsItBack)
{
    const FrameDrawList frame = Scene();
    const auto rgba = RenderAndRead(frame);
    int x, y;
    ToPixel(frame, {0, 0.5f, 0}, x, y); // top face of the red cube
    const Pixel top = At(rgba, x, y);
    EXPECT_GT(top.r, 120);
    EXPECT_LT(top.g, 40);
    EXPECT_LT(top.b, 40);
    const Pixel sky = At(rgba, 2, 2);
    EXPECT_EQ(sky.b, 255) << "clear colour in the corner above the floor";
    EXPECT_EQ(sky.r, 0);
    ToPixel(frame, {-3, -0.5f, 2}, x, y); // the floor, off to the side
    const Pixel floor = At(rgba, x, y);
    EXPECT_NEAR(floor.r, floor.g, 3) << "grey";
    EXPECT_GT(floor.r, 40);
    EXPECT_EQ(s_renderer->LastFrameStats().MeshInstances, 2);
}

// The probe stays still and the cube moves. With the light straight down, a cube at z 0 shades z
// -0.5 to 0.5 and misses the floor point at z 1.2; moved to z 1.2 it shades 0.7 to 1.7 and covers
// it.
TEST_F(GlRendererTest, TheCubeCastsAShadowOnTheFloor)
{
    FrameDrawList frame = Scene();
    frame.Light.Direction = {0, -1, 0}; // straight down: the shadow lies under the cube
    frame.Meshes[1].Model = Matrix4::Translate({0, 1.5f, 0});
    int x, y;
    // A floor point beside the cube, visible from the camera both times.
    ToPixel(frame, {0, -0.5f, 1.2f}, x, y);
    const Pixel lit = At(RenderAndRead(frame), x, y);
    // The cube must not hide the probe from the camera, or the drop in red would prove nothing.
    // The line of sight from (0, 4, 6) passes the cube's heights, y 2 to 1, at about z 3.9 to 2.8,
    // well in front of its face at z 1.7.
    frame.Meshes[1].Model = Matrix4::TRS({0, 1.5f, 1.2f}, {}, {1, 1, 1});
    const Pixel shadowed = At(RenderAndRead(frame), x, y);
    EXPECT_LT(shadowed.r + 30, lit.r) << "lit " << lit.r << " shadowed " << shadowed.r;

    // The cube still hangs over the point, so getting the lit value back shows that the darkening
    // came from the shadow pass alone.
    frame.Light.Shadows = false;
    const Pixel unshadowed = At(RenderAndRead(frame), x, y);
    EXPECT_NEAR(unshadowed.r, lit.r, 4);
}

TEST_F(GlRendererTest, FlatMeshesCastTheirShadowsTogetherInOneCall)
{
    // Three different coins lying flat: each is drawn by its own colour call, all cast in one.
    std::vector<MeshId> coins;
    for (float radius : {0.5f, 0.45f, 0.4f})
    {
        MeshData coin = MeshBuilder::Sphere(radius, 24, 12);
        // Squashing y to a tenth turns a sphere of radius 0.5 into a disc 0.1 high.
        for (Vector3& p : coin.Positions)
            p.y *= 0.1f;
        coins.push_back(s_renderer->CreateMesh(coin));
    }
    FrameDrawList frame = Scene();
    frame.Meshes.resize(1); // the floor
    frame.Light.Direction = {0, -1, 0};
    const float xs[3] = {-1.2f, 0.0f, 1.2f};
    for (int i = 0; i < 3; ++i)
    {
        MeshInstance coin;
        coin.Mesh = coins[static_cast<std::size_t>(i)];
        coin.Model = Matrix4::Translate({xs[i], 1.5f, 0});
        frame.Meshes.push_back(coin);
    }
    int x, y;
    ToPixel(frame, {0, -0.5f, 1.0f}, x, y);
    const Pixel lit = At(RenderAndRead(frame), x, y);
    // Four colour calls, for the floor and three different coin meshes, plus the one shadow call.
    EXPECT_EQ(s_renderer->LastFrameStats().DrawCalls, 4 + 1);
    // Index 2 is the middle coin, since the floor holds index 0. At z 0 its radius of 0.45 leaves
    // the probe at z 1.0 lit; moved to z 1.0 it hangs right above it.
    frame.Meshes[2].Model = Matrix4::Translate({0, 1.5f, 1.0f});
    const Pixel shadowed = At(RenderAndRead(frame), x, y);
    EXPECT_LT(shadowed.r + 30, lit.r) << "lit " << lit.r << " shadowed " << shadowed.r;

    // Mesh ids belong to the renderer that issued them, so the same shapes are built again here
    // and the copied list is pointed at the new ids. The counts are compared with the last GL
    // frame, the shadowed one, which has the same content.
    NullRenderer null;
    FrameDrawList same = frame;
    std::vector<MeshId> nullCoins;
    const MeshId floor = null.CreateMesh(MeshBuilder::Cube());
    for (float radius : {0.5f, 0.45f, 0.4f})
    {
        MeshData coin = MeshBuilder::Sphere(radius, 24, 12);
        for (Vector3& p : coin.Positions)
            p.y *= 0.1f;
        nullCoins.push_back(null.CreateMesh(coin));
    }
    same.Meshes[0].Mesh = floor;
    for (int i = 0; i < 3; ++i)
        same.Meshes[static_cast<std::size_t>(i) + 1].Mesh = nullCoins[static_cast<std::size_t>(i)];
    null.Render(same, kWidth, kHeight);
    EXPECT_EQ(null.LastFrameStats().DrawCalls, s_renderer->LastFrameStats().DrawCalls);
    EXPECT_EQ(null.LastFrameStats().Triangles, s_renderer->LastFrameStats().Triangles);
    // The re-make test expects an exact number of live meshes in its log line, so the coins must
    // not stay behind in the shared renderer.
    for (MeshId id : coins)
        s_renderer->DestroyMesh(id);
}

// A first render without an outline finds the silhouette, then the same row is probed at fixed
// distances from it: 2 pixels out lies in the 6 pixel ring, 12 pixels out lies past it.
TEST_F(GlRendererTest, OutlineDrawsARingOfItsWidthAroundTheSilhouette)
{
    FrameDrawList frame = Scene();
    frame.Meshes.resize(1); // the floor only
    MeshInstance ball;
    ball.Mesh = s_sphere;
    ball.Model = Matrix4::Translate({0, 0.5f, 0});
    ball.Tint = {1, 0, 0, 1};
    frame.Meshes.push_back(ball);
    int cx, cy;
    ToPixel(frame, {0, 0.5f, 0}, cx, cy);
    auto plain = RenderAndRead(frame);
    // Walk right from the centre to the sphere's edge.
    int edge = cx;
    // Steps on while the pixel is clearly red, so edge ends on the first pixel that no longer is.
    // The width test comes first and stops the walk at the last column, before At could read past
    // the row.
    while (edge < kWidth - 1 && At(plain, edge, cy).r > 100 && At(plain, edge, cy).g < 60)
        ++edge;
    frame.Meshes[1].OutlineWidth = 6;
    frame.Meshes[1].OutlineColor = {1, 1, 0, 1};
    auto outlined = RenderAndRead(frame);
    const Pixel ring = At(outlined, edge + 2, cy);
    auto where = [&](const Pixel& p, int x)
    {
        return ::testing::Message() << "pixel (" << x << ", " << cy << ") is " << p.r << "," << p.g << ","
                                    << p.b << "; centre " << cx << ", edge " << edge;
    };
    EXPECT_GT(ring.r, 200) << where(ring, edge + 2);
    EXPECT_GT(ring.g, 200) << where(ring, edge + 2);
    EXPECT_LT(ring.b, 60) << where(ring, edge + 2);
    const Pixel inside = At(outlined, cx, cy);
    EXPECT_LT(inside.g, 60) << "the item itself keeps its colour; " << where(inside, cx);
    const Pixel beyond = At(outlined, edge + 12, cy);
    EXPECT_FALSE(beyond.r > 200 && beyond.g > 200)
        << "the ring is about 6 pixels wide; " << where(beyond, edge + 12);
    // Floor and ball are different meshes, so each takes its own colour call, and the ball's
    // shadow isn't merged with the floor's.
    EXPECT_EQ(s_renderer->LastFrameStats().DrawCalls, 2 + 2 + 2) << "colour, shadow, outline mark and ring";
}

// The second rectangle runs from 90 to 150 on both axes and its clip from 100 to 120. Points 95
// and 140 are inside the rectangle but outside the clip, so the black there comes from clipping
// alone.
TEST_F(GlRendererTest, InterfaceQuadsBlendAndClip)
{
    FrameDrawList frame;
    frame.Camera.ClearColor = {0, 0, 0, 1};
    UiDrawList canvas;
    canvas.AddRect({10, 10, 60, 60}, {0, 1, 0, 1});
    const Rect clip{100, 100, 20, 20};
    canvas.AddRect({90, 90, 60, 60}, {1, 1, 1, 1}, kInvalidId, {0, 0, 1, 1}, false, &clip);
    // Half red over the black clear colour gives 0.5 * 255, about 128.
    canvas.AddRect({10, 150, 40, 40}, {1, 0, 0, 0.5f});
    frame.Canvases.push_back(canvas);
    const auto rgba = RenderAndRead(frame);
    // Canvas y counts from the bottom; the image's rows from the top.
    auto atCanvas = [&](int x, int y) { return At(rgba, x, kHeight - 1 - y); };
    EXPECT_EQ(atCanvas(40, 40).g, 255);
    EXPECT_EQ(atCanvas(110, 110).r, 255) << "inside the clip";
    EXPECT_EQ(atCanvas(95, 95).r, 0) << "outside the clip";
    EXPECT_EQ(atCanvas(140, 140).r, 0) << "outside the clip";
    EXPECT_NEAR(atCanvas(30, 170).r, 128, 2) << "half transparent";
    // The clip goes from none to set and back to none, and each of the three rectangles counts as
    // a call of its own.
    EXPECT_EQ(s_renderer->LastFrameStats().DrawCalls, 3);
}

// The blue cube covers x 50 to 110 and y 70 to 130, with z up to 30; the green one covers 85 to
// 115 on both axes, with z from 45 to 75. So (60, 110) shows only blue, while (100, 110) lies on
// both and must show green.
TEST_F(GlRendererTest, ModelsInTheInterfaceDrawInTheCanvasOrderAndHideEachOther)
{
    FrameDrawList frame;
    frame.Camera.ClearColor = {0, 0, 0, 1};
    UiDrawList canvas;
    canvas.AddRect({0, 0, 160, 240}, {1, 0, 0, 1}); // under the models
    // Two cubes in screen pixels, the green one nearer the viewer (z up): it hides the blue one.
    MeshInstance far;
    far.Mesh = s_cube;
    far.Model = Matrix4::TRS({80, 100, 0}, {}, {60, 60, 60});
    far.Tint = {0, 0, 1, 1};
    MeshInstance near = far;
    near.Model = Matrix4::TRS({100, 100, 60}, {}, {30, 30, 30});
    near.Tint = {0, 1, 0, 1};
    canvas.AddMesh(far);
    canvas.AddMesh(near);
    canvas.AddRect({60, 60, 20, 20}, {1, 1, 1, 1}); // over the models
    frame.Canvases.push_back(canvas);
    // Two AddMesh calls in a row share one command, placed between those of the rectangles before
    // and after. That split is what keeps the canvas order.
    ASSERT_EQ(canvas.Commands.size(), 3u);
    EXPECT_EQ(canvas.Commands[1].MeshCount, 2u);

    const auto rgba = RenderAndRead(frame);
    auto atCanvas = [&](int x, int y) { return At(rgba, x, kHeight - 1 - y); };
    EXPECT_GT(atCanvas(5, 5).r, 200) << "the interface under the models";
    EXPECT_GT(atCanvas(60, 110).b, 100) << "the far cube";
    EXPECT_EQ(atCanvas(60, 110).r, 0);
    EXPECT_GT(atCanvas(100, 110).g, 100) << "the near cube in front of the far one";
    EXPECT_LT(atCanvas(100, 110).b, 50);
    EXPECT_EQ(atCanvas(70, 70).g, 255) << "the interface over the models";
    EXPECT_EQ(atCanvas(70, 70).r, 255);
    // Each model is one call; the headless count agrees.
    EXPECT_EQ(s_renderer->LastFrameStats().DrawCalls, 4);
    NullRenderer null;
    FrameDrawList same = frame;
    const MeshId cube = null.CreateMesh(MeshBuilder::Cube());
    for (MeshInstance& m : same.Canvases[0].Meshes)
        m.Mesh = cube;
    null.Render(same, kWidth, kHeight);
    EXPECT_EQ(null.LastFrameStats().DrawCalls, 4);
    EXPECT_EQ(null.LastFrameStats().Triangles, s_renderer->LastFrameStats().Triangles);
}

// The 80 pixel square shows 8 texels a side, 10 pixels each: x 70 falls in the updated right half
// and x 10 in the half still at 0. The texture gives coverage only, so the blue seen is the
// rectangle's own colour.
TEST_F(GlRendererTest, AlphaTexturesTintWhiteAndUpdateInPlace)
{
    std::vector<std::uint8_t> alpha(8 * 8, 0);
    const TextureId atlas = s_renderer->CreateTexture(8, 8, TextureFormat::Alpha8, alpha.data());
    // The update data holds just the 4 by 8 region, packed row after row, not the full width of
    // the texture.
    std::vector<std::uint8_t> full(4 * 8, 255);
    s_renderer->UpdateTexture(atlas, 4, 0, 4, 8, full.data()); // right half opaque
    FrameDrawList frame;
    frame.Camera.ClearColor = {0, 0, 0, 1};
    UiDrawList canvas;
    canvas.AddRect({0, 0, 80, 80}, {0, 0, 1, 1}, atlas, {0, 0, 1, 1}, true);
    frame.Canvases.push_back(canvas);
    const auto rgba = RenderAndRead(frame);
    EXPECT_EQ(At(rgba, 70, kHeight - 40).b, 255);
    EXPECT_EQ(At(rgba, 10, kHeight - 40).b, 0);
    s_renderer->DestroyTexture(atlas);
}

TEST_F(GlRendererTest, InstancesOfOneMeshShareADrawCallAndMatchTheHeadlessCount)
{
    FrameDrawList frame = Scene();
    // A grid of 20 columns and 15 rows: x runs from -1.2 to 1.08 and z from -0.8 to 0.88, with the
    // integer division i / 20 picking the row. Spheres and cubes alternate, so the renderer has to
    // group instances that aren't neighbours in the list.
    for (int i = 0; i < 300; ++i)
    {
        MeshInstance m;
        m.Mesh = i % 2 ? s_cube : s_sphere;
        // All in view: none is culled.
        m.Model =
            Matrix4::TRS({(i % 20) * 0.12f - 1.2f, 0.2f, (i / 20) * 0.12f - 0.8f}, {}, {0.1f, 0.1f, 0.1f});
        // Every third instance casts no shadow, so instances of one mesh differ in casting while
        // their colour draw must still be a single call.
        m.CastsShadow = i % 3 != 0;
        frame.Meshes.push_back(m);
    }
    // Index 5 is i = 3, after the floor and the scene's cube: an odd i, hence a cube, and one that
    // casts no shadow.
    frame.Meshes[5].OutlineWidth = 3;
    BillboardInstance spark;
    spark.Position = {0, 1, 0};
    frame.Billboards.push_back(spark);
    frame.Billboards.push_back(spark);
    UiDrawList canvas;
    canvas.AddRect({0, 0, 10, 10}, Color::White());
    frame.Canvases.push_back(canvas);
    s_renderer->Render(frame, kWidth, kHeight);
    const RenderStats gl = s_renderer->LastFrameStats();
    // Two meshes: colour each, the cube's casters in the shared shadow call and the sphere's in one of
    // its own, one outline (two calls), one billboard batch, one interface command.
    EXPECT_EQ(gl.DrawCalls, 4 + 2 + 1 + 1);
    EXPECT_EQ(gl.MeshInstances, 302);

    NullRenderer null;
    FrameDrawList same = frame;
    const MeshId cube = null.CreateMesh(MeshBuilder::Cube()), sphere = null.CreateMesh(MeshBuilder::Sphere());
    // Works because the list holds only two meshes; a third kind would be turned into a sphere.
    for (MeshInstance& m : same.Meshes)
        m.Mesh = m.Mesh == s_cube ? cube : sphere;
    null.Render(same, kWidth, kHeight);
    EXPECT_EQ(null.LastFrameStats().DrawCalls, gl.DrawCalls);
    EXPECT_EQ(null.LastFrameStats().MeshInstances, gl.MeshInstances);
    EXPECT_EQ(null.LastFrameStats().Triangles, gl.Triangles);
}

// The ghost's id names no mesh. The frame must still draw, and the count stays at the scene's own
// two instances.
TEST_F(GlRendererTest, UnknownMeshesAreSkipped)
{
    FrameDrawList frame = Scene();
    MeshInstance ghost;
    ghost.Mesh = 9999;
    frame.Meshes.push_back(ghost);
    s_renderer->Render(frame, kWidth, kHeight);
    EXPECT_EQ(s_renderer->LastFrameStats().MeshInstances, 2);
}

// PNG is lossless, so the loaded bytes must equal the rendered ones exactly, alpha included. The
// file gets a folder of its own under the temp directory, which remove_all can then delete whole.
TEST_F(GlRendererTest, ScreenshotRoundTripsThroughPng)
{
    const auto rgba = RenderAndRead(Scene());
    const auto path = std::filesystem::temp_directory_path() / "tumble-gl-test" / "shot.png";
    ASSERT_TRUE(Resources::Image::WritePng(path, kWidth, kHeight, rgba));
    std::optional<Resources::Image> back;
    ASSERT_TRUE(Resources::Image::TryLoad(path, back));
    EXPECT_EQ(back->Width, kWidth);
    EXPECT_EQ(back->Height, kHeight);
    EXPECT_EQ(back->Pixels, rgba);
    std::filesystem::remove_all(path.parent_path());
}

// A phone takes the context away in the background: on the new one every object (textures as last
// written, meshes, the shared shadow stand-ins, shaders, buffers, the frame's own target) comes back
// under the same ids and the frame is the same to the pixel; a frame drawn on the new context without
// that is not. Textures, meshes and updates made after the re-make work as before.
TEST_F(GlRendererTest, EveryObjectIsMadeAgainUnderItsIdOnANewContext)
{
    // A texture written in two steps, the second after creation: the re-made one must hold both.
    std::vector<std::uint8_t> checker(16 * 16 * 4);
    // Makes squares of 4 by 4 texels. Texel 0 gives (0 + 0) % 2 = 0, dark; texel 4 gives (1 + 0) %
    // 2 = 1, bright; texel 64 starts the fifth row and gives (0 + 1) % 2 = 1, bright too.
    for (int i = 0; i < 16 * 16; ++i)
    {
        const bool dark = ((i % 16) / 4 + (i / 16) / 4) % 2 == 0;
        checker[static_cast<std::size_t>(i) * 4 + 0] = dark ? 30 : 250;
        checker[static_cast<std::size_t>(i) * 4 + 1] = dark ? 90 : 200;
        checker[static_cast<std::size_t>(i) * 4 + 2] = 40;
        checker[static_cast<std::size_t>(i) * 4 + 3] = 255;
    }
    const TextureId picture = s_renderer->CreateTexture(16, 16, TextureFormat::Rgba8, checker.data());
    const TextureId atlas = s_renderer->CreateTexture(8, 8, TextureFormat::Alpha8, nullptr);
    const std::vector<std::uint8_t> opaque(4 * 8, 255);
    s_renderer->UpdateTexture(atlas, 4, 0, 4, 8, opaque.data());
    // A destroyed texture must not come back: the log line checked below counts picture, atlas and
    // the renderer's own two, but not this one.
    const TextureId gone = s_renderer->CreateTexture(4, 4, TextureFormat::Rgba8, checker.data());
    s_renderer->DestroyTexture(gone);
    MeshData texturedCube = MeshBuilder::Cube();
    texturedCube.Texture = picture;
    const MeshId boxed = s_renderer->CreateMesh(texturedCube);

    FrameDrawList frame = Scene();
    frame.Light.Direction = {0.3f, -1, 0.2f};
    MeshInstance ball;
    ball.Mesh = s_sphere;
    ball.Model = Matrix4::Translate({-1.3f, 0.5f, 0.5f});
    ball.Tint = {0.2f, 0.8f, 0.3f, 1};
    ball.OutlineWidth = 3;
    frame.Meshes.push_back(ball);
    MeshInstance box;
    box.Mesh = boxed;
    box.Model = Matrix4::Translate({1.3f, 0.3f, 0.6f});
    frame.Meshes.push_back(box);
    BillboardInstance spark;
    spark.Position = {0, 1.4f, 0};
    spark.Size = 0.8f;
    spark.Tint = {1, 0.9f, 0.2f, 1};
    frame.Billboards.push_back(spark);
    spark.Position = {0.9f, 1.6f, 0};
    spark.Texture = picture;
    frame.Billboards.push_back(spark);
    UiDrawList canvas;
    canvas.AddRect({4, 4, 60, 40}, {1, 0.3f, 0.3f, 1}, atlas, {0, 0, 1, 1}, true);
    canvas.AddRect({90, 4, 60, 40}, Color::White(), picture);
    MeshInstance badge;
    badge.Mesh = boxed;
    badge.Model = Matrix4::TRS({130, 200, 0}, Quaternion::AngleAxis(30, {1, 1, 0}), {30, 30, 30});
    canvas.AddMesh(badge);
    frame.Canvases.push_back(canvas);

    const auto before = RenderAndRead(frame);
    const RenderStats drawn = s_renderer->LastFrameStats();
    ASSERT_GT(drawn.DrawCalls, 8) << "every pass has work";

    // The system's loss, and a new context that nobody told the renderer about.
    s_window->LoseContext();
    ASSERT_TRUE(s_window->TryRemakeContext());
    s_renderer->Render(frame, kWidth, kHeight);
    std::vector<std::uint8_t> stale;
    int w = 0, h = 0;
    // A failed read is accepted as well as a different image. The one result ruled out is the old
    // picture, since the test would then prove nothing about the re-make.
    const bool read = s_renderer->ReadPixels(stale, w, h);
    EXPECT_FALSE(read && stale == before) << "the old names drew the same frame on a new context";

    // The three meshes in the expected message are the suite's cube and sphere plus boxed.
    // Anything an earlier test left in the shared renderer would change the numbers and fail the
    // check.
    Log::Capture log;
    ASSERT_TRUE(s_renderer->TryRemakeGpuObjects());
    // The white texel and the particle dot are the renderer's own.
    EXPECT_EQ(log.Count(LogLevel::Info, "[Render] GL context re-made: 4 textures, 3 meshes, 6 shaders"), 1u);
    const auto after = RenderAndRead(frame);
    ASSERT_EQ(after.size(), before.size());
    int differing = 0, worst = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        // A step of 1 in a channel, such as 200 against 201, is allowed; differing only tells a
        // failure message how widespread the change is.
        const int d = std::abs(int(after[i]) - int(before[i]));
        differing += d > 0 ? 1 : 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 1) << differing << " channels differ";
    EXPECT_EQ(s_renderer->LastFrameStats().DrawCalls, drawn.DrawCalls);
    EXPECT_EQ(s_renderer->LastFrameStats().Triangles, drawn.Triangles);

    // Life goes on on the new context: an update, a new mesh with an id of its own.
    const std::vector<std::uint8_t> clear(4 * 8, 0);
    // The atlas rectangle spans x 4 to 64, so its opaque half starts at 34: x 50 changes when that
    // half is cleared, x 10 doesn't.
    s_renderer->UpdateTexture(atlas, 4, 0, 4, 8, clear.data());
    // Ids handed out after the re-make must not collide with those kept through it, or a fresh
    // mesh would take over one already in use.
    const MeshId another = s_renderer->CreateMesh(MeshBuilder::Cube());
    EXPECT_NE(another, boxed);
    EXPECT_NE(another, s_cube);
    const auto updated = RenderAndRead(frame);
    auto redAt = [](const std::vector<std::uint8_t>& rgba, int x, int y)
    { return At(rgba, x, kHeight - 1 - y).r; };
    EXPECT_EQ(redAt(before, 50, 24), 255) << "the atlas' opaque half, tinted";
    EXPECT_LT(redAt(updated, 50, 24), 200) << "cleared after the re-make";
    EXPECT_EQ(redAt(updated, 10, 24), redAt(before, 10, 24)) << "the half that was clear all along";
    s_renderer->DestroyMesh(another);
    s_renderer->DestroyMesh(boxed);
    s_renderer->DestroyTexture(atlas);
    s_renderer->DestroyTexture(picture);
}
