// What drawing a full board costs and shows: the 510-item field of the game, drawn by the null
// renderer and by the GL renderer on an offscreen context.
#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/PlayfieldDemo.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/SdlWindow.hpp"
#include "Engine/Render/GlRenderer.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Light.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Models/Game/ItemManager.hpp"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace SW::Controllers::Game::Testing
{
namespace
{

constexpr int kWidth = 270, kHeight = 585;
constexpr int kTuples = 170;
constexpr int kTriangleBudget = 150000;

void ResetScene()
{
    Engine::TweenManager::Main().KillAll();
    Engine::RoutineScheduler::Main().StopAll();
    Engine::SceneManager::Reset();
    Engine::Input::Reset();
    Engine::Time::Reset();
}

// The field of 170 random tuples on `renderer`, settled for a second.
class Board
{
public:
    explicit Board(Engine::Render::Renderer& renderer)
    {
        ResetScene();
        Engine::Random::InitState(4242);
        m_app = std::make_unique<Engine::App>(Engine::AppSettings{kWidth, kHeight});
        m_app->SetRenderer(&renderer);
        m_resources = std::make_unique<Engine::Resources::ResourceCache>(&renderer);
        Models::Game::ItemManager::Instance().LoadCatalogue();
        Field = PlayfieldDemo::BuildField(*m_resources, kTuples, 0);
        m_app->RunSeconds(1.0);
    }
    ~Board()
    {
        ResetScene();
        m_app.reset();
    }

    void Step() { m_app->Step(); }
    const Engine::Render::FrameDrawList& Frame() const { return m_app->LastDrawList(); }
    std::size_t DistinctMeshes() const
    {
        std::set<Engine::Render::MeshId> meshes;
        for (const auto& m : Frame().Meshes)
            meshes.insert(m.Mesh);
        return meshes.size();
    }

    PlaygroundManager* Field = nullptr;

private:
    std::unique_ptr<Engine::App> m_app;
    std::unique_ptr<Engine::Resources::ResourceCache> m_resources;
};

class PlayfieldRenderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::Platform::WindowOptions options;
        options.Width = kWidth;
        options.Height = kHeight;
        options.Hidden = true;
        ASSERT_TRUE(Engine::Platform::SdlWindow::TryCreate(options, s_window)) << "no GL context";
    }
    static void TearDownTestSuite() { s_window.reset(); }

    static inline std::unique_ptr<Engine::Platform::SdlWindow> s_window;
};

struct Counts
{
    int DrawCalls, Triangles, Instances;
    std::size_t Meshes, InFrame;
};

Counts Measure(Engine::Render::Renderer& renderer)
{
    Board board(renderer);
    board.Step();
    const auto stats = renderer.LastFrameStats();
    return {stats.DrawCalls, stats.Triangles, stats.MeshInstances, board.DistinctMeshes(),
            board.Frame().Meshes.size()};
}

struct Picture
{
    std::vector<std::uint8_t> Rgba;
    int Width = 0, Height = 0;

    // Pixels within the box of the field (the middle of the screen) for which `test` holds.
    template <typename Test> int Count(Test test) const
    {
        int n = 0;
        for (int y = Height / 5; y < Height * 4 / 5; ++y)
            for (int x = Width / 10; x < Width * 9 / 10; ++x)
            {
                const std::uint8_t* p = &Rgba[(static_cast<std::size_t>(y) * Width + x) * 4];
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
    long Brightness() const
    {
        long sum = 0;
        Count(
            [&](int r, int g, int b)
            {
                sum += r + g + b;
                return true;
            });
        return sum;
    }
};

Picture Read(Engine::Render::Renderer& renderer)
{
    Picture picture;
    EXPECT_TRUE(renderer.ReadPixels(picture.Rgba, picture.Width, picture.Height));
    return picture;
}

} // namespace

// One call per mesh on the board (every item is in view), their shadows in one more, and a triangle
// count a phone can pay; the headless count is the one the GL renderer issues.
TEST_F(PlayfieldRenderTest, AFullBoardCostsOneCallPerMeshAndStaysUnderTheTriangleBudget)
{
    Engine::Render::NullRenderer null;
    const Counts headless = Measure(null);
    std::shared_ptr<Engine::Render::GlRenderer> gl;
    ASSERT_TRUE(Engine::Render::GlRenderer::TryCreate(gl));
    gl->SetPresentToWindow(false);
    const Counts drawn = Measure(*gl);

    for (const Counts& c : {headless, drawn})
    {
        EXPECT_EQ(c.InFrame, 3u * kTuples + 5) << "every item, the floor and its four rims";
        EXPECT_EQ(c.Instances, static_cast<int>(c.InFrame)) << "the whole board is in view: nothing culled";
        EXPECT_GT(c.Meshes, 60u) << "a board of many kinds";
        EXPECT_LE(c.DrawCalls, static_cast<int>(c.Meshes) + 10);
        EXPECT_LE(c.Triangles, kTriangleBudget);
    }
    EXPECT_EQ(headless.Meshes, drawn.Meshes);
    EXPECT_EQ(headless.DrawCalls, drawn.DrawCalls);
    EXPECT_EQ(headless.Triangles, drawn.Triangles);
}

// The offscreen picture of the board shows the items, their shadows and a focused item's outline.
TEST_F(PlayfieldRenderTest, TheBoardShowsItemsShadowsAndTheOutline)
{
    std::shared_ptr<Engine::Render::GlRenderer> gl;
    ASSERT_TRUE(Engine::Render::GlRenderer::TryCreate(gl));
    gl->SetPresentToWindow(false);
    Board board(*gl);
    board.Step();
    const Picture shaded = Read(*gl);
    ASSERT_EQ(shaded.Width, kWidth);

    // Items: saturated colours on the pale floor, over much of the box.
    const int area = (kHeight * 3 / 5) * (kWidth * 8 / 10);
    const int colourful = shaded.Count(
        [](int r, int g, int b) {
            return std::max({r, g, b}) - std::min({r, g, b}) > 90;
        });
    EXPECT_GT(colourful, area / 10) << "items cover the field (the bare floor has no such colour)";

    // Shadows: the same frame without them is brighter.
    Engine::Light::Main()->Shadows = false;
    board.Step();
    const Picture flat = Read(*gl);
    EXPECT_GT(flat.Brightness(), shaded.Brightness() + static_cast<long>(area) * 6)
        << "shadows darken the board: " << shaded.Brightness() << " with, " << flat.Brightness()
        << " without";
    Engine::Light::Main()->Shadows = true;

    // The outline: a pale yellow ring around a focused item on top of the pile, in the middle of the
    // picture (not one still falling in from above).
    std::vector<ItemProp*> props;
    board.Field->GetProps(props);
    ItemProp* top = nullptr;
    for (ItemProp* prop : props)
    {
        const Engine::Vector3 screen = board.Field->GetCamera()->WorldToScreenPoint(prop->Position());
        const bool central = screen.x > kWidth * 0.3f && screen.x < kWidth * 0.7f &&
                             screen.y > kHeight * 0.3f && screen.y < kHeight * 0.7f;
        if (central && (top == nullptr || prop->Position().y > top->Position().y))
            top = prop;
    }
    ASSERT_NE(top, nullptr);
    auto ring = [](int r, int g, int b) { return r > 235 && g > 220 && b > 120 && b < 190; };
    board.Step();
    const int before = Read(*gl).Count(ring);
    top->ToggleFocus(true, false, 0.0f);
    board.Step();
    const int after = Read(*gl).Count(ring);
    EXPECT_GT(after, before + 60) << "ring pixels before " << before << ", after " << after;
}

} // namespace SW::Controllers::Game::Testing
