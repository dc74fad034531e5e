#pragma once

#include "Engine/Core/Vector.hpp"
#include "Engine/Scene/Component.hpp"

namespace Engine::UI
{

// Scales a canvas designed for ReferenceResolution to the screen. MatchWidthOrHeight 0 keeps the
// reference width, 1 the reference height; in between blends them logarithmically.
class CanvasScaler : public Component
{
public:
    Vector2 ReferenceResolution{1080.0f, 1920.0f};
    float MatchWidthOrHeight = 0.0f;

    float ComputeScale(float screenWidth, float screenHeight) const;
};

} // namespace Engine::UI
