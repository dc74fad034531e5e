/*
 * Keeps keyframes sorted by time and interpolates between the two that surround a given time.
 * Every way of adding keys preserves that order, because Evaluate finds its pair by binary search.
 */
#include "Engine/Animation/AnimationCurve.hpp"

#include <algorithm>

namespace Engine
{

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys))
{
    // The sort is stable, so keys at equal times keep their given order. Two such keys between the
    // ends make a jump: before that time the curve heads for the first, from it on it leaves the
    // second.
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

AnimationCurve AnimationCurve::Constant(float time0, float time1, float value)
{
    return AnimationCurve({{time0, value, 0, 0}, {time1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1)
{
    // Equal tangents along the chord make the cubic a straight line; from 0 to 10 over 2 seconds
    // the slope is 5. Equal times would divide by zero, so they get slope 0.
    const float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0.0f;
    return AnimationCurve({{time0, value0, 0, slope}, {time1, value1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1)
{
    return AnimationCurve({{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key)
{
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.Time,
                                     [](float t, const Keyframe& k) { return t < k.Time; });
    m_keys.insert(at, key);
}

void AnimationCurve::AddKey(float time, float value)
{
    AddKey(Keyframe{time, value, 0, 0});
}

float AnimationCurve::Evaluate(float time) const
{
    if (m_keys.empty())
        return 0.0f;
    if (time <= m_keys.front().Time)
        return m_keys.front().Value;
    if (time >= m_keys.back().Time)
        return m_keys.back().Value;
    // The time is now strictly between the first and last key, so the first later key exists and
    // has one before it.
    const auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    const float span = b.Time - a.Time;
    if (span <= 0.0f)
        return b.Value;
    const float s = (time - a.Time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite weights. Tangents are slopes per unit of time, hence the factor span. Easing from 0
    // to 10 over 2 seconds, time 0.5 gives s 0.25 and h01 0.15625, so the result is 1.5625.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

} // namespace Engine
