#pragma once

#include "Engine/Platform/SdlWindow.hpp"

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
// that take screenshots, or no display at all with the null renderer (bots and tests).
class Display
{
public:
    // False with `error` when GL was needed but no window or context could be made.
    [[nodiscard]] static bool TryCreate(const DisplayOptions& options, std::unique_ptr<Display>& out,
                                        std::string& error);
    ~Display();

    Render::Renderer& GetRenderer() const { return *m_renderer; }
    // "540x1170": false unless both sides are whole pixels from 64 to 8192.
    [[nodiscard]] static bool TryParseSize(std::string_view text, int& width, int& height);
    // "TOP[,BOTTOM[,LEFT,RIGHT]]" in pixels, none negative: a notch, a home bar.
    [[nodiscard]] static bool TryParseSafeArea(std::string_view text, SafeAreaInsets& out);

    // Hands the renderer, and a visible window's event pump, to the frame loop, and applies the safe
    // area (the App starts with the whole screen as safe, so this comes after it is made).
    void AttachTo(App& app) const;

private:
    Display() = default;

    DisplayOptions m_options;
    std::unique_ptr<SdlWindow> m_window;
    std::shared_ptr<Render::GlRenderer> m_gl;
    std::unique_ptr<Render::NullRenderer> m_null;
    Render::Renderer* m_renderer = nullptr;
};

} // namespace Engine::Platform
