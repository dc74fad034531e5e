/*
 * Turns a loop time into a value and hands it to a setter. The overloads give each value type the
 * same four operations, so one template can serve numbers, vectors, colors and rotations.
 * TweenerCore fixes its start, end and change on the first start, and Apply then computes the
 * value from these alone, so no error builds up from frame to frame. OffsetTweenerCore adds a
 * function of progress to a fixed start instead.
 */
#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Tween/TweenCore.hpp"

#include <functional>

namespace Engine::Detail
{

// Arithmetic the tweener needs per value type.
inline float TweenLerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t)
{
    return a + (b - a) * t;
}
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t)
{
    return a + (b - a) * t;
}
inline Color TweenLerp(Color a, Color b, float t)
{
    return Color::Lerp(a, b, t);
}
inline Quaternion TweenLerp(Quaternion a, Quaternion b, float t)
{
    // Slerp clamps nothing: back and elastic eases overshoot by extrapolating the arc.
    if (t >= 0.0f && t <= 1.0f)
        return Quaternion::Slerp(a, b, t);
    // The rotation that leads from a to b; its vector part has the length of the sine of half the
    // angle.
    const Quaternion delta = (b * a.Inverse()).Normalized();
    Vector3 axis{delta.x, delta.y, delta.z};
    const float s = axis.Magnitude();
    // With almost no vector part there is no usable axis, and dividing by s would blow up.
    if (s < 1e-7f)
        return a;
    float angle = 2.0f * std::atan2(s, delta.w) * kRad2Deg;
    // Takes the short way round: 270 degrees becomes -90. With 90 degrees and t = 1.1 the result
    // is 99 degrees from a.
    if (angle > 180.0f)
        angle -= 360.0f;
    return (Quaternion::AngleAxis(angle * t, axis / s) * a).Normalized();
}

inline float TweenAdd(float a, float b)
{
    return a + b;
}
inline Vector2 TweenAdd(Vector2 a, Vector2 b)
{
    return a + b;
}
inline Vector3 TweenAdd(Vector3 a, Vector3 b)
{
    return a + b;
}
inline Color TweenAdd(Color a, Color b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Quaternion TweenAdd(Quaternion a, Quaternion b)
{
    // Applies a first, then b. TweenSub matches this order, so adding TweenSub(b, a) to a gives b.
    return (b * a).Normalized();
}

inline float TweenSub(float a, float b)
{
    return a - b;
}
inline Vector2 TweenSub(Vector2 a, Vector2 b)
{
    return a - b;
}
inline Vector3 TweenSub(Vector3 a, Vector3 b)
{
    return a - b;
}
inline Color TweenSub(Color a, Color b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Quaternion TweenSub(Quaternion a, Quaternion b)
{
    return (a * b.Inverse()).Normalized();
}

inline float TweenScale(float a, float k)
{
    return a * k;
}
inline Vector2 TweenScale(Vector2 a, float k)
{
    return a * k;
}
inline Vector3 TweenScale(Vector3 a, float k)
{
    return a * k;
}
inline Color TweenScale(Color a, float k)
{
    return {a.r * k, a.g * k, a.b * k, a.a * k};
}
inline Quaternion TweenScale(Quaternion a, float k)
{
    // Scales the angle, beyond one turn of the input too: 90 degrees times 3 goes through the
    // extrapolating branch and gives 270.
    return TweenLerp(Quaternion::Identity(), a, k);
}

// A value moving from its start (read when the tween starts, unless given) to an end.
template <typename T> class TweenerCore : public TweenCore
{
public:
    std::function<T()> Getter;
    std::function<void(T)> Setter;
    T From{};
    T To{};
    bool HasFrom = false;

protected:
    void OnFirstStart() override
    {
        if (!HasFrom && Getter)
            From = Getter();
        // Must come before m_change is taken. It runs once per tween, so a rewind does not add
        // From to To again.
        if (Relative)
            To = TweenAdd(From, To);
        m_change = TweenSub(To, From);
    }

    void Apply(double loopTime, int loopIndex) override
    {
        // A tween without duration jumps to its end instead of dividing by zero.
        float fraction = Duration > 0.0 ? static_cast<float>(loopTime / Duration) : 1.0f;
        // Flipped before easing, so the way back retraces the same curve.
        if (Loop == LoopType::Yoyo && (loopIndex % 2) == 1)
            fraction = 1.0f - fraction;
        T value = TweenLerp(From, To, EasedFraction(fraction));
        // With From 0, To 10 and linear ease, the middle of loop 2 is 5 + 2 * 10 = 25.
        if (Loop == LoopType::Incremental && loopIndex > 0)
            value = TweenAdd(value, TweenScale(m_change, static_cast<float>(loopIndex)));
        if (Setter)
            Setter(value);
    }

private:
    T m_change{};
};

// Adds an offset, a function of eased progress, to the start value (shakes, punches).
class OffsetTweenerCore : public TweenCore
{
public:
    std::function<Vector3()> Getter;
    std::function<void(Vector3)> Setter;
    std::function<Vector3(float)> Offset;

protected:
    void OnFirstStart() override
    {
        if (Getter)
            m_start = Getter();
    }
    // The loop index is ignored, so every loop plays the same offsets whatever the loop type.
    void Apply(double loopTime, int) override
    {
        const float fraction = Duration > 0.0 ? static_cast<float>(loopTime / Duration) : 1.0f;
        if (Setter)
            Setter(m_start + (Offset ? Offset(EasedFraction(fraction)) : Vector3{}));
    }

private:
    Vector3 m_start;
};

} // namespace Engine::Detail
