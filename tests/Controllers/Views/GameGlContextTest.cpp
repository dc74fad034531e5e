// The game's field and heads-up widgets drawn with OpenGL on an offscreen surface, through a GL
// context the system takes away (as a phone does while the app is in the background).
#include "Controllers/Views/GameViewFixture.hpp"
#include "Engine/Platform/Display.hpp"
#include "Engine/Render/Renderer.hpp"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 540, kHeight = 1170;

class GameGlContextTest : public TumbleTest::GameViewFixture
{
protected:
    // For the whole suite: the scene's font and caches, which the fixture lets go after each test,
    // hold textures of this renderer until then.
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::Platform::DisplayOptions options;
        options.Width = kWidth;
        options.Height = kHeight;
        options.Headless = true;
        options.NeedsPixels = true;
        std::string error;
        ASSERT_TRUE(Engine::Platform::Display::TryCreate(options, s_display, error)) << error;
    }
    static void TearDownTestSuite() { s_display.reset(); }
    void SetUp() override
    {
        ASSERT_NE(s_display, nullptr);
        GameViewFixture::SetUp();
    }
    Engine::Render::Renderer& SceneRenderer() override { return s_display->GetRenderer(); }

    // `frame` drawn again; false when the picture cannot be read.
    bool Draw(const Engine::Render::FrameDrawList& frame, std::vector<std::uint8_t>& rgba)
    {
        Engine::Render::Renderer& renderer = s_display->GetRenderer();
        renderer.Render(frame, kWidth, kHeight);
        int w = 0, h = 0;
        return renderer.ReadPixels(rgba, w, h) && w == kWidth && h == kHeight;
    }

    static std::size_t Colours(const std::vector<std::uint8_t>& rgba, int top, int bottom)
    {
        std::set<std::uint32_t> colours;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                colours.insert(std::uint32_t(p[0]) | p[1] << 8 | p[2] << 16);
            }
        return colours.size();
    }

    static inline std::unique_ptr<Engine::Platform::Display> s_display;
};

} // namespace

// The frame of a running level is the same to the pixel on the context the window puts in place of
// a lost one; the same frame drawn on a new context nobody re-made the renderer's objects for is not,
// so a missing re-make shows. The level then goes on drawing.
TEST_F(GameGlContextTest, TheFieldAndItsWidgetsComeBackTheSameOnANewContext)
{
    ASSERT_TRUE(StartLevel(4));
    Frame();
    const Engine::Render::FrameDrawList frame = m_app->LastDrawList();
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(Draw(frame, before));
    // The items over the field's middle, and the HUD's widgets along the top.
    ASSERT_GT(Colours(before, 300, 900), 200u);
    ASSERT_GT(Colours(before, 0, 120), 20u);
    Engine::Platform::SdlWindow& window = *s_display->Window();

    window.LoseContext();
    ASSERT_TRUE(window.TryRemakeContext());
    std::vector<std::uint8_t> stale;
    EXPECT_FALSE(Draw(frame, stale) && stale == before) << "a frame without a re-make looks right";

    window.LoseContext();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    window.HandleEvent(reset);
    EXPECT_EQ(LogLines().Count(Engine::LogLevel::Info, "[Render] GL context re-made: "), 1u);
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(Draw(frame, after));
    int worst = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        const int d = std::abs(int(after[i]) - int(before[i]));
        worst = std::max(worst, d);
        differing += d > 0 ? 1 : 0;
    }
    EXPECT_LE(worst, 1) << differing << " channels differ";

    Run(0.5);
    std::vector<std::uint8_t> later;
    ASSERT_TRUE(Draw(m_app->LastDrawList(), later));
    EXPECT_GT(Colours(later, 300, 900), 200u);
    EXPECT_GT(Colours(later, 0, 120), 20u);
}
