#pragma once

#include "Engine/Core/Math.hpp"

// Conversions between quaternions, Euler angles and bases, matching Quaternion::Euler (Z, then X,
// then Y, degrees).
namespace Engine::Orientation
{

// Rotation that maps +Z to `forward` and keeps +Y as close to `up` as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
// Euler angles in degrees, each in (-180, 180].
Vector3 ToEuler(Quaternion q);
// Rotation of the shortest arc from `from` to `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to);
// Angle between two rotations in degrees.
float Angle(Quaternion a, Quaternion b);

} // namespace Engine::Orientation
