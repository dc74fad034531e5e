#include "Engine/Platform/Display.hpp"

#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Render/MeshBuilder.hpp"
#include "Engine/Render/Renderer.hpp"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

using namespace Engine;
using namespace Engine::Platform;

namespace
{

bool Same(const SafeAreaInsets& a, const SafeAreaInsets& b)
{
    return a.Top == b.Top && a.Bottom == b.Bottom && a.Left == b.Left && a.Right == b.Right;
}

class DisplaySafeAreaTest : public ::testing::Test
{
protected:
    void SetUp() override { Display::SafeArea::Forget(); }
    void TearDown() override
    {
        Display::SafeArea::Forget();
        Screen::ClearSafeArea();
    }
};

} // namespace

// What the system reports wins over the program's own insets until it is forgotten; a report that is
// not a set of insets changes nothing.
TEST_F(DisplaySafeAreaTest, TheSystemsReportWinsAndBadReportsAreRefused)
{
    const SafeAreaInsets own{40, 20, 0, 0}, notch{88, 34, 0, 0};
    SafeAreaInsets reported;
    EXPECT_FALSE(Display::SafeArea::TryGetReported(reported));
    EXPECT_TRUE(Same(Display::SafeArea::Resolve(own), own));

    const std::uint64_t before = Display::SafeArea::Revision();
    ASSERT_TRUE(Display::SafeArea::Report(notch));
    EXPECT_GT(Display::SafeArea::Revision(), before);
    EXPECT_TRUE(Same(Display::SafeArea::Resolve(own), notch));

    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const SafeAreaInsets bad[] = {{-1, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, nan, 0}, {0, 0, 0, inf}};
    for (const SafeAreaInsets& b : bad)
    {
        SCOPED_TRACE(::testing::Message() << b.Top << "," << b.Bottom << "," << b.Left << "," << b.Right);
        const std::uint64_t revision = Display::SafeArea::Revision();
        EXPECT_FALSE(Display::SafeArea::Report(b));
        EXPECT_EQ(Display::SafeArea::Revision(), revision);
        EXPECT_TRUE(Same(Display::SafeArea::Resolve(own), notch));
    }

    Display::SafeArea::Forget();
    EXPECT_FALSE(Display::SafeArea::TryGetReported(reported));
    EXPECT_TRUE(Same(Display::SafeArea::Resolve(own), own));
}

// The activity reports from its own thread; the screen's safe area follows at the next frame, with or
// without a GL surface, and the program's own insets come back once the system says nothing again.
TEST_F(DisplaySafeAreaTest, AReportFromAnotherThreadReachesTheScreenAtTheNextFrame)
{
    for (const bool gl : {false, true})
    {
        SCOPED_TRACE(gl ? "offscreen GL surface" : "no GL");
        DisplayOptions options;
        options.Width = 200;
        options.Height = 400;
        options.Headless = true;
        options.NeedsPixels = gl;
        options.Insets = {40, 20, 0, 0};
        std::unique_ptr<Display> display;
        std::string error;
        ASSERT_TRUE(Display::TryCreate(options, display, error)) << error;
        App app(AppSettings{Screen::Width(), Screen::Height()});
        display->AttachTo(app);
        const Rect own{0, 20, 200, 340};
        EXPECT_EQ(Screen::SafeArea(), own);

        std::thread([] { EXPECT_TRUE(Display::SafeArea::Report({88, 34, 10, 0})); }).join();
        EXPECT_EQ(Screen::SafeArea(), own) << "applied outside the frame loop";
        app.Step(1.0f / 60.0f);
        EXPECT_EQ(Screen::SafeArea(), (Rect{10, 34, 190, 278}));
        EXPECT_TRUE(Same(display->CurrentSafeArea(), {88, 34, 10, 0}));

        ASSERT_TRUE(Display::SafeArea::Report({0, 0, 0, 0}));
        app.Step(1.0f / 60.0f);
        EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 200, 400}));

        Display::SafeArea::Forget();
        app.Step(1.0f / 60.0f);
        EXPECT_EQ(Screen::SafeArea(), own);
    }
}

// The system's notices that may mean the GL context is gone, through the window to the renderer, on
// either kind of context. After a loss, a reset or the return to the foreground puts a context in
// place (the one a phone's SDL has already made on the window, else a new one), the renderer makes its
// objects again (one line with the counts) and the frame is drawn as before; while the context is
// still there the same notices change nothing.
TEST(DisplayContextTest, ALostGlContextIsMadeAgainWithTheRenderersObjects)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    enum class Loss
    {
        None,
        Deleted,            // nothing current afterwards
        ReplacedByTheSystem // SDL has already made a new context current on the window
    };
    const struct
    {
        const char* Name;
        Uint32 Notice;
        Loss Lost;
    } cases[] = {
        {"reset after a loss", SDL_RENDER_DEVICE_RESET, Loss::Deleted},
        {"reset after SDL made the new context", SDL_RENDER_DEVICE_RESET, Loss::ReplacedByTheSystem},
        {"foreground after a loss", SDL_APP_DIDENTERFOREGROUND, Loss::Deleted},
        {"foreground with the context kept", SDL_APP_DIDENTERFOREGROUND, Loss::None},
        {"reset with the context kept", SDL_RENDER_DEVICE_RESET, Loss::None},
    };
    constexpr int kWidth = 96, kHeight = 128;
    for (const bool es : {false, true})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(es ? "ES 3.0, " : "GL 3.3, ") + c.Name);
            DisplayOptions options;
            options.Width = kWidth;
            options.Height = kHeight;
            options.Headless = true;
            options.NeedsPixels = true;
            options.PreferEs = es;
            std::unique_ptr<Display> display;
            std::string error;
            ASSERT_TRUE(Display::TryCreate(options, display, error)) << error;
            ASSERT_NE(display->Window(), nullptr);
            ASSERT_EQ(display->Window()->IsEs(), es);
            Render::Renderer& renderer = display->GetRenderer();
            Render::FrameDrawList frame;
            frame.Camera.View = Matrix4::LookAt({0, 3, 4}, {0, 0, 0}, {0, 1, 0});
            frame.Camera.Projection = Matrix4::Perspective(45, float(kWidth) / kHeight, 0.1f, 20);
            frame.Camera.ClearColor = {0.1f, 0.2f, 0.6f, 1};
            Render::MeshInstance cube;
            cube.Mesh = renderer.CreateMesh(Render::MeshBuilder::Cube());
            cube.Tint = {0.9f, 0.4f, 0.1f, 1};
            frame.Meshes.push_back(cube);
            Render::UiDrawList canvas;
            canvas.AddRect({4, 4, 30, 20}, {0.2f, 1, 0.2f, 1});
            frame.Canvases.push_back(canvas);
            auto draw = [&]
            {
                renderer.Render(frame, kWidth, kHeight);
                std::vector<std::uint8_t> rgba;
                int w = 0, h = 0;
                EXPECT_TRUE(renderer.ReadPixels(rgba, w, h));
                return rgba;
            };
            const auto before = draw();

            Log::Capture log;
            if (c.Lost != Loss::None)
            {
                SDL_Window* const window = SDL_GL_GetCurrentWindow();
                display->Window()->LoseContext();
                EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
                if (c.Lost == Loss::ReplacedByTheSystem)
                {
                    ASSERT_NE(SDL_GL_CreateContext(window), nullptr) << SDL_GetError();
                }
            }
            SDL_Event notice{};
            notice.type = c.Notice;
            display->Window()->HandleEvent(notice);
            EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
            // The renderer's white texel and particle dot, the cube, and the passes' shaders.
            EXPECT_EQ(
                log.Count(LogLevel::Info, "[Render] GL context re-made: 2 textures, 1 meshes, 6 shaders"),
                c.Lost == Loss::None ? 0u : 1u);
            EXPECT_EQ(log.Count(LogLevel::Info, "re-made"), c.Lost == Loss::None ? 0u : 1u) << "one line";
            EXPECT_TRUE(draw() == before) << "the frame differs after the re-make";
        }
    }
}
