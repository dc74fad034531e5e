#pragma once

#include "Engine/Core/Math.hpp"

#include <cmath>

namespace Engine
{

enum class ScreenOrientation
{
    Portrait,
    Landscape,
};

// The drawable surface in pixels, origin at the lower-left corner. The platform (or a test) sets the
// size, the safe area (the part not covered by notches and rounded corners) and the density.
class Screen
{
public:
    // Android's baseline: one density-independent pixel is one pixel at 160 dots per inch.
    static constexpr float CT_BASELINE_DPI = 160.0f;

    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static ScreenOrientation Orientation()
    {
        return s_height >= s_width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
    }
    // The whole screen unless one was set.
    static Rect SafeArea()
    {
        return s_hasSafeArea ? s_safeArea : Rect{0, 0, float(s_width), float(s_height)};
    }

    static void SetSize(int width, int height)
    {
        s_width = width > 0 ? width : 1;
        s_height = height > 0 ? height : 1;
    }
    static void SetSafeArea(Rect safeArea)
    {
        s_safeArea = safeArea;
        s_hasSafeArea = true;
    }
    static void ClearSafeArea() { s_hasSafeArea = false; }

    // Dots per inch as the system reports them; 0 when it does not say (headless, SDL's offscreen driver).
    static float Dpi() { return s_dpi; }
    // Pixels per density-independent pixel: 1 on a 160-dpi screen or when the density is unknown.
    static float Density() { return s_dpi > 0.0f ? s_dpi / CT_BASELINE_DPI : 1.0f; }
    static void SetDpi(float dpi) { s_dpi = dpi > 0.0f && std::isfinite(dpi) ? dpi : 0.0f; }

private:
    static inline int s_width = 540;
    static inline int s_height = 1170;
    static inline Rect s_safeArea;
    static inline bool s_hasSafeArea = false;
    static inline float s_dpi = 0.0f;
};

} // namespace Engine
