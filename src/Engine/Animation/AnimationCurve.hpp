#pragma once

#include <vector>

namespace Engine
{

struct Keyframe
{
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;  // slope arriving at the key
    float OutTangent = 0.0f; // slope leaving it
};

// A float over time through keyframes (cubic Hermite between keys, held flat outside them).
class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float time0, float time1, float value);
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);

    void AddKey(Keyframe key);
    void AddKey(float time, float value);
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    float Evaluate(float time) const;
    float Duration() const { return m_keys.empty() ? 0.0f : m_keys.back().Time - m_keys.front().Time; }

private:
    std::vector<Keyframe> m_keys;
};

} // namespace Engine
