// tumble-widgets: the framework's gallery with screenshots, until the tumble program lists it.
//   tumble-widgets [--size WxH] [--safe-area TOP,BOTTOM] [--screenshot PATH --at SECONDS] [--seconds S]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Platform/SdlWindow.hpp"
#include "Engine/Render/GlRenderer.hpp"
#include "Engine/Resources/Image.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Framework/Demo/WidgetsDemo.hpp"

using namespace Engine;

// Returns 2 for arguments it can't parse, 1 when the surface, the demo scene or the screenshot
// fails, and 0 once the loop has run its time.
int main(int argc, char** argv)
{
    std::string screenshot;
    double at = 2.0, seconds = -1.0;
    int width = 540, height = 1170;
    float top = 0, bottom = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // A value is consumed only when one follows. The two sscanf branches must also fill both
        // numbers, so "--size 540" matches one field and falls through to the usage text.
        if (arg == "--screenshot" && hasValue)
            screenshot = argv[++i];
        else if (arg == "--at" && hasValue)
            at = std::atof(argv[++i]);
        else if (arg == "--seconds" && hasValue)
            seconds = std::atof(argv[++i]);
        else if (arg == "--size" && hasValue && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            ++i;
        else if (arg == "--safe-area" && hasValue && std::sscanf(argv[i + 1], "%f,%f", &top, &bottom) == 2)
            ++i;
        else
        {
            std::fprintf(stderr, "usage: tumble-widgets [--size WxH] [--safe-area TOP,BOTTOM] "
                                 "[--screenshot PATH --at S] [--seconds S]\n");
            return 2;
        }
    }
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // window is created, since SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Platform::WindowOptions options;
    options.Width = width;
    options.Height = height;
    options.Hidden = true;
    // The window is declared before the renderer, so it is destroyed after it.
    std::unique_ptr<Platform::SdlWindow> window;
    std::shared_ptr<Render::GlRenderer> gl;
    if (!Platform::SdlWindow::TryCreate(options, window) || !Render::GlRenderer::TryCreate(gl))
    {
        std::fprintf(stderr, "tumble-widgets: no OpenGL surface\n");
        return 1;
    }
    gl->SetPresentToWindow(false);
    AppSettings settings;
    settings.Width = Screen::Width();
    settings.Height = Screen::Height();
    App app(settings);
    app.SetRenderer(gl.get());
    // The insets become a rectangle measured from the bottom edge. On a 540x1170 screen, "100,50"
    // gives x 0, y 50, width 540, height 1020.
    if (top > 0 || bottom > 0)
        Screen::SetSafeArea({0, bottom, static_cast<float>(Screen::Width()), Screen::Height() - top - bottom});
    Resources::ResourceCache resources(gl.get());
    // A fixed seed starts the random sequence from the same state in each run, so screenshots can
    // be compared.
    Random::InitState(20240601);
    if (!Norva::Demo::WidgetsDemo::Build(resources))
        return 1;
    // Without --seconds, a run with a screenshot lasts just past the capture time: the default 2.0
    // gives 2.01. With no screenshot it lasts 5.
    if (seconds < 0)
        seconds = screenshot.empty() ? 5.0 : at + 0.01;
    const double start = Time::UnscaledTime();
    bool taken = screenshot.empty();
    while (Time::UnscaledTime() - start < seconds)
    {
        app.Step();
        // Checked after the step, so the pixels read belong to a frame already stepped. The small
        // tolerance accepts a clock that rounding left a hair short of the requested time.
        if (!taken && Time::UnscaledTime() - start + 1e-6 >= at)
        {
            taken = true;
            std::vector<std::uint8_t> rgba;
            int w = 0, h = 0;
            if (!gl->ReadPixels(rgba, w, h) || !Resources::Image::WritePng(screenshot, w, h, rgba))
            {
                std::fprintf(stderr, "tumble-widgets: cannot write %s\n", screenshot.c_str());
                return 1;
            }
        }
    }
    // Runs while the cache, app, renderer and window still exist; those locals are destroyed only
    // after the return.
    SceneManager::Reset();
    return 0;
}
