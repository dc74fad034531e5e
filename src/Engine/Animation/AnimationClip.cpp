/*
 * Stores a clip's curves and events and works out how long it lasts. The Add methods return the
 * clip itself so that calls can be chained.
 */
#include "Engine/Animation/AnimationClip.hpp"

#include <algorithm>

namespace Engine
{

float AnimationClip::Length() const
{
    // Only a positive length overrides; zero or less means it is measured on every call. Keys are
    // sorted, so a curve's last key is its latest.
    if (m_length > 0.0f)
        return m_length;
    float length = 0.0f;
    for (const Binding& b : m_bindings)
        if (!b.Curve.Keys().empty())
            length = std::max(length, b.Curve.Keys().back().Time);
    for (const ClipEvent& e : m_events)
        length = std::max(length, e.Time);
    return length;
}

AnimationClip& AnimationClip::AddCurve(std::string path, std::string property, AnimationCurve curve)
{
    m_bindings.push_back({std::move(path), std::move(property), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name)
{
    // Keeps events in time order, which playback relies on to fire them in sequence. Events at
    // equal times stay in the order they were added.
    const auto at = std::upper_bound(m_events.begin(), m_events.end(), time,
                                     [](float t, const ClipEvent& e) { return t < e.Time; });
    m_events.insert(at, {time, std::move(name)});
    return *this;
}

} // namespace Engine
