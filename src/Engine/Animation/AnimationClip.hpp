#pragma once

#include "Engine/Animation/AnimationCurve.hpp"

#include <string>
#include <vector>

namespace Engine
{

// A named clip of keyed float properties of a node tree, with events at given times.
//
// Properties are addressed by a path relative to the animated node ("" for the node itself,
// "Panel/Title") and a property name:
//   localPosition.x|y|z   localScale.x|y|z   localScale (uniform)   localEulerAngles.x|y|z   active (> 0.5)
//   anchoredPosition.x|y  sizeDelta.x|y      alpha (CanvasGroup)    color.r|g|b|a (first widget)
//   fillAmount (Image)
class AnimationClip
{
public:
    enum class WrapMode
    {
        Once, // holds the last frame and stops
        Loop,
    };
    struct Binding
    {
        std::string Path;
        std::string Property;
        AnimationCurve Curve;
    };
    struct ClipEvent
    {
        float Time = 0.0f;
        std::string Name;
    };

    explicit AnimationClip(std::string name, float length = 0.0f) : m_name(std::move(name)), m_length(length)
    {
    }

    const std::string& Name() const { return m_name; }
    // The longest curve or event unless set.
    float Length() const;
    void SetLength(float length) { m_length = length; }
    WrapMode Wrap = WrapMode::Once;

    AnimationClip& AddCurve(std::string path, std::string property, AnimationCurve curve);
    AnimationClip& AddEvent(float time, std::string name);
    const std::vector<Binding>& Bindings() const { return m_bindings; }
    const std::vector<ClipEvent>& Events() const { return m_events; }

private:
    std::string m_name;
    float m_length = 0.0f;
    std::vector<Binding> m_bindings;
    std::vector<ClipEvent> m_events;
};

} // namespace Engine
