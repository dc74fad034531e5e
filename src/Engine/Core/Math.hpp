/*
 * Supplies the colour, rectangle, rotation and matrix arithmetic of the engine as small value
 * types without shared state. Angles enter in degrees and are turned into radians just before the
 * trigonometric calls. Rotations are built as quaternions, combined by multiplication and turned
 * into matrices by TRS; view and projection matrices are then multiplied on the left, because
 * vectors are columns and the rightmost factor acts first. The matrix builders start from the
 * identity that a default Matrix4 holds and overwrite only what differs, so that default must
 * stay.
 */
#pragma once

#include "Engine/Core/Vector.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine
{

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB or 0xRRGGBBAA when `hasAlpha`.
    static constexpr Color FromHex(std::uint32_t hex, bool hasAlpha = false)
    {
        // Without alpha the value moves up one byte and gets 0xFF as its lowest, so both forms
        // share the unpacking below. For example 0x336699 becomes 0x336699FF, which is (0.2, 0.4,
        // 0.6, 1).
        if (!hasAlpha)
            hex = (hex << 8) | 0xFFu;
        return {((hex >> 24) & 0xFF) / 255.0f, ((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f,
                (hex & 0xFF) / 255.0f};
    }
    // Encodes a linear colour (as glTF stores vertex colours and factors) for display, the space
    // every colour of the renderer is in.
    static Color FromLinear(const Color& linear)
    {
        auto encode = [](float v)
        {
            // This is the sRGB transfer curve: a straight segment near black and a power curve
            // above it. Input outside 0..1 is clamped first, so brighter values end at 1. A linear
            // 0.5 becomes about 0.735. Alpha is coverage rather than light and passes through
            // unchanged.
            v = std::clamp(v, 0.0f, 1.0f);
            return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
        };
        return {encode(linear.r), encode(linear.g), encode(linear.b), linear.a};
    }
    // Neither t nor the result is clamped, so a t outside 0..1 extrapolates beyond the two
    // colours.
    static Color Lerp(const Color& a, const Color& b, float t)
    {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Packed as bytes R, G, B, A in memory order (little-endian 0xAABBGGRR).
    std::uint32_t ToRgba8() const
    {
        // Clamping keeps a channel within 8 bits, so the shifted channels cannot overlap. Rounding
        // is to nearest, with halves going up: 0.5 gives 127.5 and is stored as 128.
        auto c = [](float v)
        { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
    }
};

// Axis-aligned rectangle: x, y is the lower-left corner in the space it belongs to.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is in both.
    constexpr bool Contains(Vector2 p) const
    {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    static Rect Intersect(const Rect& a, const Rect& b)
    {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        // Rectangles that do not overlap give a size of zero instead of a negative one: x ranges
        // 0..2 and 5..8 give x0 = 5, x1 = 2 and width 0. Because Contains includes the edges, such
        // an empty result still contains its own corner; test the size to detect a miss.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

// Rotation with the vector part in x, y, z and the scalar part in w. The default is no rotation.
// Rotating a vector, Inverse, Slerp and Matrix4::TRS expect unit length, so call Normalized after
// long chains of products to remove rounding drift.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis)
    {
        const Vector3 n = axis.Normalized();
        // The half angle is needed because rotating a vector applies the quaternion twice, once on
        // either side. For example, 90 degrees about Y gives (0, 0.707, 0, 0.707).
        const float half = degrees * kDeg2Rad * 0.5f;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Rotation about Z, then X, then Y (degrees), the usual order for yaw-pitch-roll in a Y-up world.
    static Quaternion Euler(Vector3 degrees)
    {
        return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
               AngleAxis(degrees.z, {0, 0, 1});
    }
    // Hamilton product: a * b rotates by b first and then by a, so swapping the operands generally
    // changes the result.
    constexpr Quaternion operator*(const Quaternion& q) const
    {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const
    {
        const Vector3 u{x, y, z};
        // Equals q * v * inverse(q) for a unit quaternion, but needs only two cross products. With
        // 90 degrees about Y and v = (0, 0, 1), t * w is (1, 0, 0) and the last term is (0, 0,
        // -1), so the result is (1, 0, 0).
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; } // unit quaternions only
    Quaternion Normalized() const
    {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A length near zero has no usable direction, so the identity is returned instead of
        // dividing by it.
        return m > 1e-12f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t)
    {
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // q and -q are the same rotation. Negating one end when the dot product is negative makes
        // the blend take the shorter arc.
        if (d < 0.0f)
        {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // For nearly equal rotations sin(theta) approaches zero and the division below loses
        // precision, so a normalised linear blend is used. This branch also keeps the argument of
        // acos below 1 when rounding pushes the dot product slightly over.
        if (d > 0.9995f)
        {
            return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t}
                .Normalized();
        }
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. Halfway across a theta of 90
        // degrees both are about 0.707, which keeps the result at unit length.
        const float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
};

// Column-major 4x4 matrix (as OpenGL expects): m[column * 4 + row].
struct Matrix4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4 Identity() { return {}; }
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

    // The product applies o first and then this matrix. It is gathered in a separate r because
    // both operands are still being read.
    constexpr Matrix4 operator*(const Matrix4& o) const
    {
        Matrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
            {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k)
                    s += (*this)(row, k) * o(k, c);
                r(row, c) = s;
            }
        return r;
    }
    constexpr Vector3 TransformPoint(Vector3 p) const
    {
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        // The division matters for projection matrices. Affine ones give w = 1 and skip it, and w
        // = 0 leaves the coordinates undivided, since there is no finite point to return.
        return (w != 0.0f && w != 1.0f) ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
    }
    // Leaves out the translation column and the division by w, since a direction has no position.
    // Scale still applies, so a unit vector may not stay one.
    constexpr Vector3 TransformDirection(Vector3 d) const
    {
        return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                m[2] * d.x + m[6] * d.y + m[10] * d.z};
    }

    // Scales first, then rotates, then translates. The first three columns are the rotated axes
    // times their scale factor, and the fourth is the translation. The products below assume a
    // unit quaternion; another length would distort the axes.
    static Matrix4 TRS(Vector3 t, Quaternion q, Vector3 s)
    {
        Matrix4 r;
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r.m[0] = (1 - 2 * (yy + zz)) * s.x;
        r.m[1] = (2 * (xy + wz)) * s.x;
        r.m[2] = (2 * (xz - wy)) * s.x;
        r.m[3] = 0;
        r.m[4] = (2 * (xy - wz)) * s.y;
        r.m[5] = (1 - 2 * (xx + zz)) * s.y;
        r.m[6] = (2 * (yz + wx)) * s.y;
        r.m[7] = 0;
        r.m[8] = (2 * (xz + wy)) * s.z;
        r.m[9] = (2 * (yz - wx)) * s.z;
        r.m[10] = (1 - 2 * (xx + yy)) * s.z;
        r.m[11] = 0;
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        r.m[15] = 1;
        return r;
    }
    static Matrix4 Translate(Vector3 t) { return TRS(t, Quaternion::Identity(), {1, 1, 1}); }
    static Matrix4 Scale(Vector3 s) { return TRS({}, Quaternion::Identity(), s); }

    // Right-handed view matrix looking from `eye` at `target`.
    static Matrix4 LookAt(Vector3 eye, Vector3 target, Vector3 up)
    {
        // f points forward, s to the right and u up, all perpendicular. The eye must differ from
        // the target and up must not be parallel to the view direction, otherwise a cross product
        // or a normalisation has nothing to work on.
        const Vector3 f = (target - eye).Normalized();
        const Vector3 s = Vector3::Cross(f, up).Normalized();
        const Vector3 u = Vector3::Cross(s, f);
        Matrix4 r;
        r(0, 0) = s.x;
        r(0, 1) = s.y;
        r(0, 2) = s.z;
        r(0, 3) = -Vector3::Dot(s, eye);
        r(1, 0) = u.x;
        r(1, 1) = u.y;
        r(1, 2) = u.z;
        r(1, 3) = -Vector3::Dot(u, eye);
        // The camera looks along negative Z, hence the negated forward row. With the eye at (0, 0,
        // 5) and the target at the origin, r(2, 2) is 1 and r(2, 3) is -5, so the target lands at
        // z = -5.
        r(2, 0) = -f.x;
        r(2, 1) = -f.y;
        r(2, 2) = -f.z;
        r(2, 3) = Vector3::Dot(f, eye);
        return r;
    }
    // OpenGL clip space (z in -1..1); vertical field of view in degrees.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane)
    {
        // Cotangent of half the field of view: 90 degrees gives 1, and a narrower angle gives a
        // larger factor and so a larger image.
        const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
        Matrix4 r;
        r.m[0] = f / aspect;
        r.m[5] = f;
        // Together with m[14] this maps z = -nearPlane to -1 and z = -farPlane to 1 after the
        // division by w. For planes 1 and 3 the two entries are -2 and -3: z = -3 gives 6 - 3 = 3,
        // and dividing by w = 3 gives 1. The planes must differ.
        r.m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
        r.m[11] = -1;
        r.m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
        // Clears the identity's 1, so that w is exactly -z, the distance in front of the camera.
        r.m[15] = 0;
        return r;
    }
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                float farPlane)
    {
        // Maps the box onto -1..1 on the three axes, so opposite bounds must differ. With left 0
        // and right 800, m[0] is 0.0025 and m[12] is -1, which sends x = 0 to -1 and x = 800 to 1.
        Matrix4 r;
        r.m[0] = 2 / (right - left);
        r.m[5] = 2 / (top - bottom);
        // Negative because visible points have negative z; z = -nearPlane ends at -1.
        r.m[10] = -2 / (farPlane - nearPlane);
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        return r;
    }
    // General inverse; returns the identity for a singular matrix.
    Matrix4 Inverse() const;
};

// Builds the adjugate, the transposed matrix of cofactors, and divides it by the determinant. The
// index patterns are tied to the column-major layout and must change with it.
inline Matrix4 Matrix4::Inverse() const
{
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, not relative to the size of the entries: a uniform scale of 1e-7 has
    // a determinant of 1e-21 and counts as singular.
    if (std::fabs(det) < 1e-20f)
        return Identity();
    det = 1.0f / det;
    Matrix4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * det;
    return r;
}

// t is not limited: Lerp(2, 4, 1.5) is 5. Pass it through Clamp01 first where overshoot is
// unwanted.
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t)
{
    return a + (b - a) * t;
}
inline float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace Engine
