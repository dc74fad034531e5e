/*
 * Builds what a program draws on and keeps the screen's safe area current. TryCreate makes either
 * an SDL window with a GL renderer, hidden for headless runs that need pixels, or a null renderer;
 * AttachTo then gives the renderer to the App and adds a pump that watches for new insets. Reports
 * may come from another thread, so the value sits behind a mutex with an atomic counter beside it,
 * and the pump takes the lock only when the counter has moved. The two parsers leave their outputs
 * untouched when they fail.
 */
#include "Engine/Platform/Display.hpp"

#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Render/GlRenderer.hpp"
#include "Engine/Render/NullRenderer.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace Engine::Platform
{

namespace
{

constexpr std::string_view kTag = "[Platform]";

// Written by the system's thread (a phone's activity), read by the frame loop.
std::mutex g_reportedMutex;
std::optional<SafeAreaInsets> g_reported;
std::atomic<std::uint64_t> g_reportedRevision{0};

bool operator==(const SafeAreaInsets& a, const SafeAreaInsets& b)
{
    return a.Top == b.Top && a.Bottom == b.Bottom && a.Left == b.Left && a.Right == b.Right;
}

} // namespace

bool Display::SafeArea::Report(const SafeAreaInsets& insets)
{
    for (const float inset : {insets.Top, insets.Bottom, insets.Left, insets.Right})
    {
        // One bad value refuses the whole report. The finite test is needed because NaN is not
        // below zero and would pass the second test alone.
        if (!std::isfinite(inset) || inset < 0)
        {
            Log::Warning(kTag, Format("the system's safe area ({0}, {1}, {2}, {3}) is not a set of insets: "
                                      "kept the one before",
                                      insets.Top, insets.Bottom, insets.Left, insets.Right));
            return false;
        }
    }
    {
        std::lock_guard lock(g_reportedMutex);
        g_reported = insets;
    }
    // Raised only after the value is stored. The other way round, the frame loop could note the
    // new number, apply the old insets and never look again.
    ++g_reportedRevision;
    return true;
}

void Display::SafeArea::Forget()
{
    {
        std::lock_guard lock(g_reportedMutex);
        g_reported.reset();
    }
    ++g_reportedRevision;
}

bool Display::SafeArea::TryGetReported(SafeAreaInsets& out)
{
    std::lock_guard lock(g_reportedMutex);
    if (!g_reported)
        return false;
    out = *g_reported;
    return true;
}

SafeAreaInsets Display::SafeArea::Resolve(const SafeAreaInsets& fallback)
{
    SafeAreaInsets reported;
    return TryGetReported(reported) ? reported : fallback;
}

std::uint64_t Display::SafeArea::Revision()
{
    return g_reportedRevision.load();
}

Display::~Display() = default;

bool Display::TryParseSize(std::string_view text, int& width, int& height)
{
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    auto whole = [](std::string_view part, int& out)
    {
        // The end pointer must reach the end of the part, so "540x1170px" fails at the "p", and
        // "540x" fails because its second part is empty.
        const auto r = std::from_chars(part.data(), part.data() + part.size(), out);
        return r.ec == std::errc() && r.ptr == part.data() + part.size() && out >= 64 && out <= 8192;
    };
    int w = 0, h = 0;
    if (!whole(text.substr(0, x), w) || !whole(text.substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

bool Display::TryParseSafeArea(std::string_view text, SafeAreaInsets& out)
{
    float parts[4] = {0, 0, 0, 0};
    int count = 0;
    std::string_view rest = text;
    // Parts not given stay 0: "47,34" means top 47, bottom 34, left and right 0, and an empty text
    // gives four zeros.
    while (!rest.empty() && count < 4)
    {
        const auto comma = rest.find(',');
        // strtof needs a terminated string, which a string_view does not promise, hence the copy.
        // It also accepts "inf" and "nan", so the value is tested for being finite.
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
    // The last argument 0 keeps a driver already set in the environment. This must come before the
    // window is made, as SDL reads the variable when its video part starts.
    if (options.Headless && wantGl)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (wantGl)
    {
        WindowOptions w;
        w.Width = options.Width;
        w.Height = options.Height;
        w.Hidden = options.Headless;
        w.PreferEs = options.PreferEs;
        // The window comes first because the renderer needs its GL context. On failure `out` is
        // not touched and the local display frees what was made.
        if (!SdlWindow::TryCreate(w, display->m_window) || !Render::GlRenderer::TryCreate(display->m_gl))
        {
            error = "no OpenGL window (without a display, use --headless or set SDL_VIDEODRIVER=offscreen)";
            return false;
        }
        display->m_gl->SetPresentToWindow(!options.Headless);
        display->m_renderer = display->m_gl.get();
        // The handler holds a plain pointer to the renderer. The token is declared after m_gl, so
        // it is destroyed before the renderer is released.
        display->m_contextRemade = display->m_window->OnContextRemade.Subscribe(
            [gl = display->m_gl.get()]
            {
                if (!gl->TryRemakeGpuObjects())
                    Log::Error(
                        kTag,
                        "nothing is drawn: the renderer could not make its objects on the new GL context");
            });
    }
    else
    {
        display->m_null = std::make_unique<Render::NullRenderer>();
        display->m_renderer = display->m_null.get();
        // With no window, ApplySafeArea computes the safe rectangle from Screen's size, so the
        // size must be set by then.
        Screen::SetSize(options.Width, options.Height);
    }
    out = std::move(display);
    return true;
}

void Display::AttachTo(App& app)
{
    const bool presents = m_window && !m_options.Headless;
    // Headless runs keep the virtual clock even when they draw with GL for a screenshot.
    if (presents)
        app.SetPlatform(m_window.get());
    app.SetRenderer(m_renderer);
    // Forces the first apply: insets equal to those given to an earlier App would otherwise be
    // skipped.
    m_safeAreaApplied = false;
    ApplySafeArea();
    m_safeAreaPump = app.AddPump(
        [this]
        {
            if (SafeArea::Revision() != m_safeAreaRevision)
                ApplySafeArea();
        });
}

// Without a window the insets become a rectangle of left, bottom, width and height: on 540x1170
// with top 47 and bottom 34 it is {0, 34, 540, 1089}. Width and height stop at 0 when the insets
// exceed the screen.
void Display::ApplySafeArea()
{
    // Read before the insets. A report landing in between is then applied now and checked once
    // more next frame, where equal insets return early; read afterwards, it could be missed.
    m_safeAreaRevision = SafeArea::Revision();
    SafeAreaInsets reported;
    const bool fromSystem = SafeArea::TryGetReported(reported);
    const SafeAreaInsets s = fromSystem ? reported : m_options.Insets;
    if (m_safeAreaApplied && s == m_appliedInsets)
        return;
    const bool none = s.Top == 0 && s.Bottom == 0 && s.Left == 0 && s.Right == 0;
    // The App starts with the whole screen safe: nothing to say, or to set, for a screen without borders.
    if (m_safeAreaApplied || !none)
        Log::Info(kTag, Format("safe area insets top {0}, bottom {1}, left {2}, right {3} ({4})", s.Top,
                               s.Bottom, s.Left, s.Right, fromSystem ? "the system's" : "the program's own"));
    m_safeAreaApplied = true;
    m_appliedInsets = s;
    // A window keeps its insets through later size changes; without one the screen's size is fixed.
    if (m_window)
        m_window->SetSafeAreaInsets(s);
    else if (none)
        Screen::ClearSafeArea();
    else
        Screen::SetSafeArea({s.Left, s.Bottom, std::max(0.0f, Screen::Width() - s.Left - s.Right),
                             std::max(0.0f, Screen::Height() - s.Top - s.Bottom)});
}

} // namespace Engine::Platform
