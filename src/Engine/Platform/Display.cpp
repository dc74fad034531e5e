#include "Engine/Platform/Display.hpp"

#include <cstdlib>

#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Render/GlRenderer.hpp"
#include "Engine/Render/NullRenderer.hpp"

namespace Engine::Platform
{

Display::~Display() = default;

bool Display::TryCreate(const DisplayOptions& options, std::unique_ptr<Display>& out, std::string& error)
{
    std::unique_ptr<Display> display(new Display());
    display->m_options = options;
    const bool wantGl = !options.Headless || options.NeedsPixels;
    if (options.Headless && wantGl)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (wantGl)
    {
        WindowOptions w;
        w.Width = options.Width;
        w.Height = options.Height;
        w.Hidden = options.Headless;
        if (!SdlWindow::TryCreate(w, display->m_window) || !Render::GlRenderer::TryCreate(display->m_gl))
        {
            error = "no OpenGL window (without a display, use --headless or set SDL_VIDEODRIVER=offscreen)";
            return false;
        }
        display->m_gl->SetPresentToWindow(!options.Headless);
        display->m_renderer = display->m_gl.get();
    }
    else
    {
        display->m_null = std::make_unique<Render::NullRenderer>();
        display->m_renderer = display->m_null.get();
        Screen::SetSize(options.Width, options.Height);
    }
    out = std::move(display);
    return true;
}

void Display::AttachTo(App& app) const
{
    const SafeAreaInsets& s = m_options.Insets;
    const bool presents = m_window && !m_options.Headless;
    // Headless runs keep the virtual clock even when they draw with GL for a screenshot.
    if (presents)
        app.SetPlatform(m_window.get());
    app.SetRenderer(m_renderer);
    if (s.Top > 0 || s.Bottom > 0 || s.Left > 0 || s.Right > 0)
    {
        // A window's event pump keeps its own insets current; headless runs keep these.
        if (m_window)
            m_window->SetSafeAreaInsets(s);
        if (!presents)
            Screen::SetSafeArea({s.Left, s.Bottom, Screen::Width() - s.Left - s.Right, Screen::Height() - s.Top - s.Bottom});
    }
}

} // namespace Engine::Platform
