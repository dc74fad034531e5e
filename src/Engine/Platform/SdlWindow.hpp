#pragma once

#include "Engine/App/IPlatform.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Core/Math.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace Engine::Platform
{

struct WindowOptions
{
    std::string Title = "Tumble";
    int Width = 540;
    int Height = 1170;
    bool Hidden = false;
    bool VSync = true;
    // Ask for OpenGL ES 3.0 before desktop GL: what a phone offers, and the path to test it on here.
    bool PreferEs = PhoneDefaultPrefersEs();

    static constexpr bool PhoneDefaultPrefersEs()
    {
#if defined(__ANDROID__)
        return true;
#else
        return false;
#endif
    }
};

// Insets of the screen's unsafe borders (notch, home bar, rounded corners) in pixels.
struct SafeAreaInsets
{
    float Top = 0;
    float Bottom = 0;
    float Left = 0;
    float Right = 0;
};

// The SDL window with its OpenGL context (3.3 core, or ES 3.0 when asked for or when that is all there is).
// Without a display SDL's "offscreen" video driver gives a real context through EGL. Feeds mouse and touch to
// Engine::Input as one pointer (the newest finger holds it) and every finger for gestures, keeps
// Engine::Screen's size, safe area and density current, and tells the App when the app goes to the background
// (minimised, focus lost, the system's notices) and comes back. The keyboard's text, IME compositions
// and editing keys go to Input too; the system's text input (IME, on-screen keyboard) is on exactly
// while Input asks for it (a text field has the focus). While it exists the window also lends the
// system's clipboard to Platform::Clipboard. A phone may take the GL context away while the app is in the
// background; when the system's notices say so (SDL_RENDER_DEVICE_RESET, or coming back to the foreground
// without a context that can be made current) the window puts a new one in its place and raises
// OnContextRemade, for the renderer to make its objects again before the next frame.
class SdlWindow final : public IPlatform
{
public:
    [[nodiscard]] static bool TryCreate(const WindowOptions& options, std::unique_ptr<SdlWindow>& out);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every pending event.
    void PollEvents() override;
    bool QuitRequested() const override { return m_quit; }
    void Present() override;
    double NowSeconds() const override;
    bool PacesFrames() const override;
    bool InBackground() const override { return m_minimised || m_focusLost || m_systemBackground; }
    void SetNoticeHandler(std::function<void(AppNotice)> handler) override;
    void RequestQuit() { m_quit = true; }

    int DrawableWidth() const { return m_width; }
    int DrawableHeight() const { return m_height; }
    void SetSafeAreaInsets(const SafeAreaInsets& insets);
    bool IsEs() const { return m_es; }
    std::string VideoDriver() const;

    // Translates one SDL event into pointer events and screen changes (public for tests).
    void HandleEvent(const SDL_Event& event);

    // Raised once a new GL context is current in place of one that was lost.
    Event<> OnContextRemade;
    // Deletes the GL context as the system does when it takes it away: nothing is current and every GL
    // object is gone (for tests; the next foreground notice or reset makes a new one).
    void LoseContext();
    // Puts a current GL context in place of one that is gone: the one SDL has already made on this
    // window (a phone's SDL does before it sends SDL_RENDER_DEVICE_RESET), else a new one of the same
    // kind. Raises nothing (public for tests); false, logged, when no context can be made.
    [[nodiscard]] bool TryRemakeContext();
    // Turns the system's text input on or off, and moves its rectangle, as Input asks (PollEvents
    // does this first; public for tests).
    void SyncTextInput();

private:
    SdlWindow() = default;
    void UpdateSize();
    Vector2 ToScreen(float windowX, float windowY) const;
    Vector2 FingerPosition(long long id) const;
    // Screen pixels (from the lower left) to window units (from the upper left).
    Rect ToWindow(const Rect& screen) const;
    void PublishTouches() const;
    bool ContextUsable();
    // After a notice that may mean the context was lost: a new one and OnContextRemade when it was.
    void RecoverContext();

    // SDL delivers the system's notices through an event watch, at once: on a phone they do not
    // wait for the next poll, and the app may be gone by then.
    static int WatchNotices(void* self, SDL_Event* event);

    SDL_Window* m_window = nullptr;
    std::function<void(AppNotice)> m_noticeHandler;
    void* m_context = nullptr;
    int m_profile = 0, m_major = 0, m_minor = 0; // of the context, to make the same kind again
    bool m_contextPending = false;               // lost and not made again yet: tried at each poll
    bool m_es = false;
    bool m_wantVsync = false;
    bool m_vsync = false;
    bool m_quit = false;
    bool m_mouseHeld = false;
    bool m_minimised = false;
    bool m_focusLost = false;
    bool m_systemBackground = false;                      // the system's will/did-enter-background notices
    long long m_finger = -1;                              // the touch that drives the pointer, -1 when none
    std::vector<std::pair<long long, Vector2>> m_fingers; // every finger down, in the order they went down
    int m_width = 0, m_height = 0;                        // drawable pixels
    int m_windowWidth = 0, m_windowHeight = 0;            // window units (differ on high-density screens)
    SafeAreaInsets m_insets;
    bool m_textInput = false;
    Rect m_textInputRect;
};

} // namespace Engine::Platform
