#pragma once

#include "Engine/Core/Math.hpp"

namespace Engine
{

struct Ray
{
    Vector3 Origin;
    Vector3 Direction{0, 0, 1}; // unit length

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
    // Distance along the ray to the plane through `point` with `normal`; false when parallel or behind.
    bool IntersectPlane(Vector3 normal, Vector3 point, float& distance) const
    {
        const float d = Vector3::Dot(normal, Direction);
        if (d > -1e-6f && d < 1e-6f)
            return false;
        distance = Vector3::Dot(point - Origin, normal) / d;
        return distance >= 0.0f;
    }
};

} // namespace Engine
