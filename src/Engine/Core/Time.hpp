#pragma once

#include <cstdint>

namespace Engine
{

// Frame timing as the game reads it. The App advances it once per frame; tests may drive it with
// Advance directly. Scaled time follows TimeScale (0 freezes gameplay); unscaled time always runs.
class Time
{
public:
    // Seconds of the current frame, scaled by TimeScale and capped at MaximumDeltaTime.
    static float DeltaTime() { return s_deltaTime; }
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    // Scaled seconds since start-up.
    static double GameTime() { return s_gameTime; }
    // Real (unscaled) seconds since start-up.
    static double UnscaledTime() { return s_unscaledTime; }
    static std::int64_t FrameCount() { return s_frameCount; }

    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale);
    static float FixedDeltaTime() { return s_fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds);
    // A long stall (debugger, a clock that jumps) must not turn into one giant gameplay step.
    static float MaximumDeltaTime() { return s_maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds);

    // Starts a new frame that lasted `unscaledSeconds` of real time (negative counts as 0).
    static void Advance(float unscaledSeconds);
    // Back to frame 0 at time 0 with a time scale of 1.
    static void Reset();

private:
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline double s_gameTime = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline std::int64_t s_frameCount = 0;
    static inline float s_timeScale = 1.0f;
    static inline float s_fixedDeltaTime = 1.0f / 60.0f;
    static inline float s_maximumDeltaTime = 1.0f / 3.0f;
};

} // namespace Engine
