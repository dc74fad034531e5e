/*
 * Builds the drawing target for a run and connects it to the App. TryCreate chooses between a GL
 * window, a hidden GL surface and the null renderer, and AttachTo later passes that choice and the
 * safe area on. The two parsers turn size and inset text into values and touch no shared state.
 */
#include "Engine/Platform/Display.hpp"

#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Render/GlRenderer.hpp"
#include "Engine/Render/NullRenderer.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Engine::Platform
{

// Defined here because the header only forward-declares the renderers, and destroying the owning
// pointers needs their full types.
Display::~Display() = default;

bool Display::TryParseSize(std::string_view text, int& width, int& height)
{
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    auto whole = [](std::string_view part, int& out)
    {
        const auto r = std::from_chars(part.data(), part.data() + part.size(), out);
        // The number must fill its whole part: in "540x1170x2" the second part leaves "x2" unread
        // and is refused.
        return r.ec == std::errc() && r.ptr == part.data() + part.size() && out >= 64 && out <= 8192;
    };
    int w = 0, h = 0;
    if (!whole(text.substr(0, x), w) || !whole(text.substr(x + 1), h))
        return false;
    // The outputs are written only after both sides pass, so a failed parse leaves the caller's
    // values alone.
    width = w;
    height = h;
    return true;
}

bool Display::TryParseSafeArea(std::string_view text, SafeAreaInsets& out)
{
    // Parts not given stay 0: "44,34" sets top and bottom only, and an empty text succeeds with no
    // insets.
    float parts[4] = {0, 0, 0, 0};
    int count = 0;
    std::string_view rest = text;
    while (!rest.empty() && count < 4)
    {
        const auto comma = rest.find(',');
        // strtof needs a terminated string, which a view into the text does not provide.
        const std::string piece(rest.substr(0, comma));
        char* end = nullptr;
        const float value = std::strtof(piece.c_str(), &end);
        if (piece.empty() || end != piece.c_str() + piece.size() || !std::isfinite(value) || value < 0)
            return false;
        parts[count++] = value;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

bool Display::TryCreate(const DisplayOptions& options, std::unique_ptr<Display>& out, std::string& error)
{
    std::unique_ptr<Display> display(new Display());
    display->m_options = options;
    const bool wantGl = !options.Headless || options.NeedsPixels;
    // Must come before the window is created, when SDL picks its driver. The final 0 keeps a value
    // already in the environment.
    if (options.Headless && wantGl)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (wantGl)
    {
        WindowOptions w;
        w.Width = options.Width;
        w.Height = options.Height;
        w.Hidden = options.Headless;
        w.PreferEs = options.PreferEs;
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
        // No window exists on this path to report a size, so the screen gets it directly.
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
        // The rectangle starts at the left and bottom insets: 540x1170 with top 44 and bottom 34
        // gives {0, 34, 540, 1092}.
        if (!presents)
            Screen::SetSafeArea(
                {s.Left, s.Bottom, Screen::Width() - s.Left - s.Right, Screen::Height() - s.Top - s.Bottom});
    }
}

} // namespace Engine::Platform
