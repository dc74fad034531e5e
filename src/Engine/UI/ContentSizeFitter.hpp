#pragma once

#include "Engine/Scene/Component.hpp"

namespace Engine::UI
{

// Sizes its own rectangle to the natural size of its content (a layout group or a text).
class ContentSizeFitter : public Component
{
public:
    ContentSizeFitter() { AddKinds(ComponentKind::ContentSizeFitter); }

    enum class FitMode
    {
        Unconstrained,
        MinSize,
        PreferredSize,
    };
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;
};

} // namespace Engine::UI
