#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Platform/SdlWindow.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
class App;
namespace Render
{
class Renderer;
class GlRenderer;
class NullRenderer;
} // namespace Render
} // namespace Engine

namespace Engine::Platform
{

struct DisplayOptions
{
    int Width = 540;
    int Height = 1170;
    bool Headless = false;
    // A headless run that still wants pixels (screenshots) draws into an offscreen GL surface.
    bool NeedsPixels = false;
    SafeAreaInsets Insets;
    bool PreferEs = WindowOptions::PhoneDefaultPrefersEs();
};

// What a program draws on: a window with the GL renderer, an offscreen GL surface for headless runs
// that take screenshots, or no display at all with the null renderer (bots and tests). When the window
// has to replace a lost GL context, the renderer makes its objects again on the new one.
class Display
{
public:
    // The screen's unsafe borders as the system reports them. SDL 2 has no call for them (the window's
    // cutout and system bars are known to a phone's activity, not to SDL), so the activity reports them
    // through TumbleReportSafeArea, from its own thread, whenever they change; a desktop reports none.
    // What the system reports wins over the program's own insets (--safe-area), which stand in where it
    // says nothing.
    class SafeArea
    {
    public:
        // False, keeping what was reported before, unless every inset is a finite number of pixels >= 0.
        [[nodiscard]] static bool Report(const SafeAreaInsets& insets);
        // Back to "the system says nothing".
        static void Forget();
        [[nodiscard]] static bool TryGetReported(SafeAreaInsets& out);
        // The system's insets when it reported any, else `fallback`.
        static SafeAreaInsets Resolve(const SafeAreaInsets& fallback);
        // Grows with every report and Forget, so a frame can tell cheaply that something changed.
        static std::uint64_t Revision();
    };

    // False with `error` when GL was needed but no window or context could be made.
    [[nodiscard]] static bool TryCreate(const DisplayOptions& options, std::unique_ptr<Display>& out,
                                        std::string& error);
    ~Display();

    Render::Renderer& GetRenderer() const { return *m_renderer; }
    // The window, when GL is drawn on (null with the null renderer).
    SdlWindow* Window() const { return m_window.get(); }
    // "540x1170": false unless both sides are whole pixels from 64 to 8192.
    [[nodiscard]] static bool TryParseSize(std::string_view text, int& width, int& height);
    // "TOP[,BOTTOM[,LEFT,RIGHT]]" in pixels, none negative: a notch, a home bar.
    [[nodiscard]] static bool TryParseSafeArea(std::string_view text, SafeAreaInsets& out);

    // Hands the renderer, and a visible window's event pump, to the frame loop, and applies the safe
    // area (the App starts with the whole screen as safe, so this comes after it is made); a new
    // report from the system is applied at the start of the next frame. The display outlives the App.
    void AttachTo(App& app);
    // The insets in force: the system's, else the options'.
    SafeAreaInsets CurrentSafeArea() const { return SafeArea::Resolve(m_options.Insets); }

private:
    Display() = default;
    void ApplySafeArea();

    DisplayOptions m_options;
    std::unique_ptr<SdlWindow> m_window;
    std::shared_ptr<Render::GlRenderer> m_gl;
    std::unique_ptr<Render::NullRenderer> m_null;
    Render::Renderer* m_renderer = nullptr;
    EventToken m_contextRemade;
    EventToken m_safeAreaPump;
    std::uint64_t m_safeAreaRevision = 0;
    bool m_safeAreaApplied = false;
    SafeAreaInsets m_appliedInsets;
};

} // namespace Engine::Platform
