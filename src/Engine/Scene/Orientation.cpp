/*
 * Converts between direction vectors, quaternions and Euler angles without keeping any state.
 * LookRotation builds an orthonormal basis and turns it into a quaternion through FromBasis, while
 * ToEuler goes the other way by rotating the three axes and reading matrix entries off them.
 */
#include "Engine/Scene/Orientation.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::Orientation
{

namespace
{
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f)
{
    // Columns r, u, f of a rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves for a component that is well away from zero, because s is four times that
    // component and divides the others. The identity has trace 3, so s = 4 and w = 1; a half turn
    // about Z has trace -1 and takes the last branch, with s = 4 and z = 1.
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}
} // namespace

Quaternion LookRotation(Vector3 forward, Vector3 up)
{
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f)
        return Quaternion::Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f)
    {
        // Looking straight along `up`: any perpendicular will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, f);
    }
    r = r.Normalized();
    // f and r are perpendicular unit vectors, so u has unit length already.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Vector3 ToEuler(Quaternion q)
{
    q = q.Normalized();
    const Vector3 r = q * Vector3{1, 0, 0};
    const Vector3 u = q * Vector3{0, 1, 0};
    const Vector3 f = q * Vector3{0, 0, 1};
    // R = Ry * Rx * Rz: m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x), m10 = cos(x)sin(z), m11 =
    // cos(x)cos(z)
    const float m12 = f.y, m02 = f.x, m22 = f.z, m10 = r.y, m11 = u.y;
    // Rounding can push the value just past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Near x = ±90 degrees cos(x) vanishes, and both atan2 calls would work on rounding noise.
    // With x = 90, yaw 30 and roll 10 come back as yaw 20 and roll 0, the same rotation.
    if (std::fabs(sx) < 0.99999f)
    {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    }
    else
    {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-r.z, r.x);
        z = 0.0f;
    }
    auto wrap = [](float degrees)
    {
        while (degrees <= -180.0f)
            degrees += 360.0f;
        while (degrees > 180.0f)
            degrees -= 360.0f;
        return degrees;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quaternion FromToRotation(Vector3 from, Vector3 to)
{
    const Vector3 a = from.Normalized(), b = to.Normalized();
    const float d = Vector3::Dot(a, b);
    if (d > 0.999999f)
        return Quaternion::Identity();
    // For opposite vectors the cross product vanishes and 1 + d is near 0, so a half turn about
    // some perpendicular axis is used; Y replaces X when `a` lies along X.
    if (d < -0.999999f)
    {
        Vector3 axis = Vector3::Cross({1, 0, 0}, a);
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::Cross({0, 1, 0}, a);
        return Quaternion::AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(t) and w is 1 + cos(t), which normalises to the half-angle
    // form. From X to Y gives (0, 0, 1, 1), a quarter turn about Z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Angle(Quaternion a, Quaternion b)
{
    // q and -q are the same rotation, so the sign of the dot product is dropped and the result
    // stays within 0 to 180.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(1.0f, d)) * kRad2Deg;
}

} // namespace Engine::Orientation
