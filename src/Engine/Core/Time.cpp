/*
 * Keeps two clocks in static state, one real and one capped and scaled, both moved by Advance.
 * Unusable settings are clamped, defaulted or ignored.
 */
#include "Engine/Core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace Engine
{

void Time::SetTimeScale(float scale)
{
    // NaN and infinity fall back to 1, negatives to 0.
    s_timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}

void Time::SetFixedDeltaTime(float seconds)
{
    if (seconds > 0.0f && std::isfinite(seconds))
        s_fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds)
{
    if (seconds > 0.0f && std::isfinite(seconds))
        s_maximumDeltaTime = seconds;
}

void Time::Advance(float unscaledSeconds)
{
    const float real = std::isfinite(unscaledSeconds) ? std::max(0.0f, unscaledSeconds) : 0.0f;
    s_unscaledDeltaTime = real;
    // The cap applies before the scale: 0.5 s at scale 2 gives 1/3 * 2, about 0.67 s.
    s_deltaTime = std::min(real, s_maximumDeltaTime) * s_timeScale;
    s_unscaledTime += real;
    s_gameTime += s_deltaTime;
    ++s_frameCount;
}

void Time::Reset()
{
    s_deltaTime = 0.0f;
    s_unscaledDeltaTime = 0.0f;
    s_gameTime = 0.0;
    s_unscaledTime = 0.0;
    s_frameCount = 0;
    s_timeScale = 1.0f;
    s_fixedDeltaTime = 1.0f / 60.0f;
    s_maximumDeltaTime = 1.0f / 3.0f;
}

} // namespace Engine
