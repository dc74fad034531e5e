#pragma once

#include "Engine/Core/Vector.hpp"

namespace Engine::UI::Detail
{
// Component 0 (x) or 1 (y) of a 2D vector, for code written once for both layout axes.
inline float& Axis(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
inline float Axis(const Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
} // namespace Engine::UI::Detail
