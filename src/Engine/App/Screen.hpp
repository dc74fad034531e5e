#pragma once

#include "Engine/Core/Math.hpp"

namespace Engine
{

enum class ScreenOrientation
{
    Portrait,
    Landscape,
};

// The drawable surface in pixels, origin at the lower-left corner. The platform (or a test) sets the
// size and the safe area (the part not covered by notches and rounded corners).
class Screen
{
public:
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

private:
    static inline int s_width = 540;
    static inline int s_height = 1170;
    static inline Rect s_safeArea;
    static inline bool s_hasSafeArea = false;
};

} // namespace Engine
