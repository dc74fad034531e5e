#include "Engine/Platform/SdlWindow.hpp"

#include "Engine/App/Screen.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/Clipboard.hpp"

#include <SDL.h>

namespace Engine::Platform
{

namespace
{

constexpr std::string_view kTag = "[Platform]";

Clipboard::SystemClipboard SdlClipboard()
{
    Clipboard::SystemClipboard system;
    system.Set = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
    system.Get = []() -> std::optional<std::string>
    {
        if (!SDL_HasClipboardText())
            return std::nullopt;
        char* text = SDL_GetClipboardText();
        std::string result = text != nullptr ? text : "";
        SDL_free(text);
        return result;
    };
    return system;
}

// The editing keys a text field acts on; None for the rest.
Key ToKey(SDL_Keycode code)
{
    switch (code)
    {
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_a:
        return Key::A;
    case SDLK_c:
        return Key::C;
    case SDLK_v:
        return Key::V;
    case SDLK_x:
        return Key::X;
    default:
        return Key::None;
    }
}

// Set before each context is made: SDL keeps them for the process, and other windows change them.
void SetContextAttributes(int profile, int major, int minor)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

} // namespace

bool SdlWindow::TryCreate(const WindowOptions& options, std::unique_ptr<SdlWindow>& out)
{
    // Long compositions (a CJK sentence) arrive whole instead of cut at 32 bytes; the IME shows its
    // own candidate list while the field draws the composition itself.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        Log::Warning(kTag, Format("no video: {0}", SDL_GetError()));
        return false;
    }
    // Loaded once for the process: SDL would otherwise unload the GL driver with every last window,
    // and loading it again costs time and leaves the driver's start-up allocations behind.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!glLoaded)
        Log::Warning(kTag, Format("no OpenGL library: {0}", SDL_GetError()));
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Hidden)
        flags |= SDL_WINDOW_HIDDEN;

    // Desktop GL first unless ES is preferred; phones and some EGL set-ups only offer ES 3.0.
    struct Attempt
    {
        int Profile, Major, Minor;
    };
    const Attempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};
    const Attempt attempts[] = {options.PreferEs ? es : core, options.PreferEs ? core : es};
    for (const Attempt a : attempts)
    {
        SetContextAttributes(a.Profile, a.Major, a.Minor);
        window->m_window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                            SDL_WINDOWPOS_CENTERED, options.Width, options.Height, flags);
        if (!window->m_window)
            continue;
        window->m_context = SDL_GL_CreateContext(window->m_window);
        if (window->m_context)
        {
            window->m_es = a.Profile == SDL_GL_CONTEXT_PROFILE_ES;
            window->m_profile = a.Profile;
            window->m_major = a.Major;
            window->m_minor = a.Minor;
            break;
        }
        SDL_DestroyWindow(window->m_window);
        window->m_window = nullptr;
    }
    if (!window->m_context)
    {
        Log::Warning(kTag,
                     Format("no OpenGL context on the \"{0}\" video driver: {1}",
                            SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    if (window->m_es)
        Log::Info(kTag, Format("OpenGL ES 3.0 context on the \"{0}\" video driver", window->VideoDriver()));
    else if (options.PreferEs)
        Log::Warning(kTag, "no OpenGL ES 3.0 context: drawing with OpenGL 3.3 core");
    SDL_GL_MakeCurrent(window->m_window, window->m_context);
    window->m_wantVsync = options.VSync;
    window->m_vsync = options.VSync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.VSync)
        SDL_GL_SetSwapInterval(0);
    window->UpdateSize();
    // A desktop SDL starts with text input on; it belongs on only while a field is edited (on a
    // phone it is what brings the on-screen keyboard up).
    SDL_StopTextInput();
    window->SyncTextInput();
    Clipboard::SetSystem(SdlClipboard());
    SDL_AddEventWatch(&SdlWindow::WatchNotices, window.get());
    out = std::move(window);
    return true;
}

SdlWindow::~SdlWindow()
{
    SDL_DelEventWatch(&SdlWindow::WatchNotices, this);
    Clipboard::SetSystem({});
    if (m_textInput)
        SDL_StopTextInput();
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    // The video subsystem stays up for the rest of the process: quitting it unloads the GL driver,
    // which frees nothing that matters at exit and turns the driver's own bookkeeping into leak reports.
}

void SdlWindow::LoseContext()
{
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
}

bool SdlWindow::ContextUsable()
{
    if (!m_context)
        return false;
    return SDL_GL_GetCurrentContext() == m_context || SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

bool SdlWindow::TryRemakeContext()
{
    void* const old = m_context;
    void* const current = SDL_GL_GetCurrentContext();
    if (current != nullptr && current != old && SDL_GL_GetCurrentWindow() == m_window)
    {
        // A phone's SDL has already put a new context on the window when the old one would not come back.
        m_context = current;
    }
    else
    {
        SetContextAttributes(m_profile, m_major, m_minor);
        m_context = SDL_GL_CreateContext(m_window);
    }
    // What is left of a lost context is its handle: let it go.
    if (old && old != m_context)
        SDL_GL_DeleteContext(old);
    if (!m_context || SDL_GL_MakeCurrent(m_window, m_context) != 0)
    {
        // Tried again at each poll: said once.
        if (!m_contextPending)
            Log::Warning(kTag,
                         Format("no new OpenGL context after the last one was lost: {0}", SDL_GetError()));
        if (m_context)
            SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
        m_contextPending = true;
        return false;
    }
    m_vsync = m_wantVsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!m_wantVsync)
        SDL_GL_SetSwapInterval(0);
    m_contextPending = false;
    return true;
}

void SdlWindow::RecoverContext()
{
    if (ContextUsable())
        return;
    if (TryRemakeContext())
        OnContextRemade.Invoke();
}

std::string SdlWindow::VideoDriver() const
{
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

void SdlWindow::UpdateSize()
{
    SDL_GL_GetDrawableSize(m_window, &m_width, &m_height);
    SDL_GetWindowSize(m_window, &m_windowWidth, &m_windowHeight);
    if (m_width <= 0 || m_height <= 0)
    {
        m_width = m_windowWidth;
        m_height = m_windowHeight;
    }
    Screen::SetSize(m_width, m_height);
    SetSafeAreaInsets(m_insets);
    // The diagonal figure is the one a phone's density comes from (Android's density bucket); SDL's
    // offscreen driver reports none, and the screen then stays at "unknown".
    float diagonal = 0, horizontal = 0, vertical = 0;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    Screen::SetDpi(
        display >= 0 && SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) == 0 ? diagonal : 0.0f);
}

// Insets are in drawable pixels and are remembered for the next resize. On a 1000x2000 screen, Top
// 100 and Bottom 50 give a rectangle at (0, 50) of 1000x1850, measured from the bottom left.
// Insets larger than the screen give a zero extent, not a negative one.
void SdlWindow::SetSafeAreaInsets(const SafeAreaInsets& insets)
{
    m_insets = insets;
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    if (insets.Top == 0 && insets.Bottom == 0 && insets.Left == 0 && insets.Right == 0)
    {
        Screen::ClearSafeArea();
        return;
    }
    Screen::SetSafeArea({insets.Left, insets.Bottom, std::max(0.0f, w - insets.Left - insets.Right),
                         std::max(0.0f, h - insets.Top - insets.Bottom)});
}

// With a 1000x500 window and a 2000x1000 drawable, the window point (100, 50) becomes (200, 900).
// A window size of zero falls back to a scale of 1 to avoid dividing by zero.
Vector2 SdlWindow::ToScreen(float windowX, float windowY) const
{
    const float sx = m_windowWidth > 0 ? static_cast<float>(m_width) / m_windowWidth : 1.0f;
    const float sy = m_windowHeight > 0 ? static_cast<float>(m_height) / m_windowHeight : 1.0f;
    // SDL counts from the top; the engine from the bottom.
    return {windowX * sx, static_cast<float>(m_height) - windowY * sy};
}

void SdlWindow::SetNoticeHandler(std::function<void(AppNotice)> handler)
{
    m_noticeHandler = std::move(handler);
}

// SDL calls a watch as an event is added to the queue, without waiting for PollEvents; a
// terminating app may never get to poll again. SDL ignores the result of a watch, so 1 has no
// effect.
int SdlWindow::WatchNotices(void* self, SDL_Event* event)
{
    auto* window = static_cast<SdlWindow*>(self);
    if (!window->m_noticeHandler)
        return 1;
    if (event->type == SDL_APP_LOWMEMORY)
        window->m_noticeHandler(AppNotice::LowMemory);
    else if (event->type == SDL_APP_TERMINATING)
        window->m_noticeHandler(AppNotice::Terminating);
    return 1;
}

// Gives the zero vector for a finger that is not being tracked.
Vector2 SdlWindow::FingerPosition(long long id) const
{
    for (const auto& [finger, position] : m_fingers)
        if (finger == id)
            return position;
    return {};
}

// Sends the whole list each time, including fingers that do not hold the pointer.
void SdlWindow::PublishTouches() const
{
    std::vector<Vector2> touches;
    touches.reserve(m_fingers.size());
    for (const auto& f : m_fingers)
        touches.push_back(f.second);
    Input::SetTouches(std::move(touches));
}

Rect SdlWindow::ToWindow(const Rect& screen) const
{
    const float sx = m_width > 0 ? static_cast<float>(m_windowWidth) / m_width : 1.0f;
    const float sy = m_height > 0 ? static_cast<float>(m_windowHeight) / m_height : 1.0f;
    return {screen.x * sx, (static_cast<float>(m_height) - screen.yMax()) * sy, screen.width * sx,
            screen.height * sy};
}

void SdlWindow::SyncTextInput()
{
    const bool wanted = Input::TextInputRequested();
    if (wanted && (!m_textInput || Input::TextInputRect() != m_textInputRect))
    {
        m_textInputRect = Input::TextInputRect();
        const Rect r = ToWindow(m_textInputRect);
        SDL_Rect rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width + 0.5f),
                      static_cast<int>(r.height + 0.5f)};
        // Before starting: the IME places its window from it.
        SDL_SetTextInputRect(&rect);
    }
    if (wanted == m_textInput)
        return;
    m_textInput = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlWindow::PollEvents()
{
    SyncTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        HandleEvent(event);
        // The one event whose text SDL hands over to the application.
        if (event.type == SDL_TEXTEDITING_EXT)
            SDL_free(event.editExt.text);
    }
    if (m_contextPending)
        RecoverContext();
}

// The counter's starting point is arbitrary, so only differences between two calls mean anything.
double SdlWindow::NowSeconds() const
{
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlWindow::PacesFrames() const
{
    // The offscreen driver swaps at once whatever the interval says.
    return m_vsync && VideoDriver() != "offscreen";
}

void SdlWindow::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimised = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focusLost = false;
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        m_systemBackground = true;
        break;
    case SDL_APP_WILLENTERFOREGROUND:
        m_systemBackground = false;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        m_systemBackground = false;
        // SDL has tried to bring the context back by now; it may not have come.
        RecoverContext();
        break;
    case SDL_RENDER_DEVICE_RESET:
        // SDL's word that the context was lost; on a phone it has made a new one current already.
        RecoverContext();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthetic mouse events; the finger events below handle them.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && m_finger < 0)
        {
            m_mouseHeld = true;
            Input::Enqueue({PointerEvent::Type::Down, ToScreen(static_cast<float>(event.button.x),
                                                               static_cast<float>(event.button.y))});
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && m_mouseHeld)
            Input::Enqueue({PointerEvent::Type::Move, ToScreen(static_cast<float>(event.motion.x),
                                                               static_cast<float>(event.motion.y))});
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && m_mouseHeld)
        {
            m_mouseHeld = false;
            Input::Enqueue({PointerEvent::Type::Up, ToScreen(static_cast<float>(event.button.x),
                                                             static_cast<float>(event.button.y))});
        }
        break;
    case SDL_KEYDOWN:
    {
        if (event.key.repeat == 0 &&
            (event.key.keysym.sym == SDLK_AC_BACK || event.key.keysym.sym == SDLK_ESCAPE))
            Input::EnqueueBack();
        // Held editing keys repeat (a held Backspace keeps deleting).
        if (const Key key = ToKey(event.key.keysym.sym); key != Key::None)
            Input::EnqueueKey(key, (event.key.keysym.mod & KMOD_SHIFT) != 0,
                              (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0);
        break;
    }
    case SDL_TEXTINPUT:
        Input::EnqueueText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        Input::EnqueueComposition(event.edit.text, event.edit.start, event.edit.length);
        break;
    case SDL_TEXTEDITING_EXT:
        if (event.editExt.text != nullptr)
            Input::EnqueueComposition(event.editExt.text, event.editExt.start, event.editExt.length);
        break;
    case SDL_FINGERDOWN:
    {
        const long long id = static_cast<long long>(event.tfinger.fingerId);
        const Vector2 at = ToScreen(event.tfinger.x * m_windowWidth, event.tfinger.y * m_windowHeight);
        m_fingers.emplace_back(id, at);
        PublishTouches();
        if (m_mouseHeld)
            break;
        // Each new finger takes the pointer, so that a tap with a second finger picks while the
        // first still rests on the screen: the old finger's press ends where it is.
        if (m_finger >= 0)
            Input::Enqueue({PointerEvent::Type::Up, FingerPosition(m_finger)});
        m_finger = id;
        Input::Enqueue({PointerEvent::Type::Down, at});
        break;
    }
    case SDL_FINGERMOTION:
    {
        const long long id = static_cast<long long>(event.tfinger.fingerId);
        const Vector2 at = ToScreen(event.tfinger.x * m_windowWidth, event.tfinger.y * m_windowHeight);
        for (auto& [finger, position] : m_fingers)
            if (finger == id)
                position = at;
        PublishTouches();
        if (id == m_finger)
            Input::Enqueue({PointerEvent::Type::Move, at});
        break;
    }
    case SDL_FINGERUP:
    {
        const long long id = static_cast<long long>(event.tfinger.fingerId);
        const Vector2 at = ToScreen(event.tfinger.x * m_windowWidth, event.tfinger.y * m_windowHeight);
        std::erase_if(m_fingers, [id](const auto& f) { return f.first == id; });
        PublishTouches();
        // A finger that no longer holds the pointer lifts without a release; nor does the pointer
        // pass back to a finger still down, which would press where nobody tapped.
        if (id == m_finger)
        {
            m_finger = -1;
            Input::Enqueue({PointerEvent::Type::Up, at});
        }
        break;
    }
    default:
        break;
    }
}

void SdlWindow::Present()
{
    // With a swap interval of 1 this call may wait for the display's refresh.
    SDL_GL_SwapWindow(m_window);
}

} // namespace Engine::Platform
