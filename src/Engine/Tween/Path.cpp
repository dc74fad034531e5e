/*
 * Builds a curve from points and finds the position at a fraction of its length. The constructor
 * turns each path type into cubic Bezier segments, then walks them to fill two parallel tables:
 * length so far and curve parameter. Evaluate searches the first table, blends the second and
 * passes the result to EvaluateSegment, so equal steps of t cover nearly equal distances.
 */
#include "Engine/Tween/Path.hpp"

#include <algorithm>

namespace Engine
{

Path::Path(std::vector<Vector3> points, PathType type, int resolution)
{
    resolution = std::max(1, resolution);
    if (points.empty())
        return;
    // Kept for a path with too few points to form a segment; Evaluate then returns it for any t.
    m_single = points.front();
    if (type == PathType::CubicBezier)
    {
        // An incomplete triple at the end is ignored.
        for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        {
            const Vector3 previous = m_segments.empty() ? points.front() : m_segments.back().P3;
            m_segments.push_back({previous, points[i + 1], points[i + 2], points[i]});
        }
    }
    else if (type == PathType::CatmullRom)
    {
        // Uniform Catmull-Rom written as Bezier segments: the curve passes through every point.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
        {
            // The end points stand in for their missing neighbours. For x values 0, 3, 6 the
            // handles around 3 are 2 and 4, equally far on both sides, so the segments join
            // smoothly.
            const Vector3 p0 = points[i == 0 ? 0 : i - 1];
            const Vector3 p1 = points[i];
            const Vector3 p2 = points[i + 1];
            const Vector3 p3 = points[std::min(i + 2, points.size() - 1)];
            m_segments.push_back({p1, p1 + (p2 - p0) / 6.0f, p2 - (p3 - p1) / 6.0f, p2});
        }
    }
    else
    {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
        {
            const Vector3 a = points[i], b = points[i + 1];
            // Handles at the thirds make position linear in u, which is why one sample per segment
            // measures a straight line exactly.
            m_segments.push_back({a, Lerp(a, b, 1.0f / 3.0f), Lerp(a, b, 2.0f / 3.0f), b});
        }
    }
    if (m_segments.empty())
        return;

    const int samplesPerSegment = type == PathType::Linear ? 1 : resolution;
    m_sampleLength.push_back(0.0f);
    m_sampleParam.push_back(0.0f);
    Vector3 previous = m_segments.front().P0;
    for (std::size_t s = 0; s < m_segments.size(); ++s)
    {
        for (int k = 1; k <= samplesPerSegment; ++k)
        {
            const float u = static_cast<float>(k) / static_cast<float>(samplesPerSegment);
            const Vector3 p = EvaluateSegment(s, u);
            m_length += (p - previous).Magnitude();
            previous = p;
            m_sampleLength.push_back(m_length);
            // The whole part names the segment and the rest is u within it; Evaluate splits it
            // again.
            m_sampleParam.push_back(static_cast<float>(s) + u);
        }
    }
}

Vector3 Path::EvaluateSegment(std::size_t segment, float u) const
{
    const Segment& s = m_segments[segment];
    const float v = 1.0f - u;
    return s.P0 * (v * v * v) + s.P1 * (3.0f * v * v * u) + s.P2 * (3.0f * v * u * u) + s.P3 * (u * u * u);
}

Vector3 Path::Evaluate(float t) const
{
    if (m_segments.empty())
        return m_single;
    t = std::clamp(t, 0.0f, 1.0f);
    // All points coincide, so there is no length to divide up.
    if (m_length <= 1e-9f)
        return EvaluateSegment(m_segments.size() - 1, 1.0f);
    const float distance = t * m_length;
    // For segments of length 1 and 3, t = 0.5 gives distance 2. The lengths are 0, 1, 4, so hi is
    // 2, f is 1/3 and param 1.33: segment 1 at u = 0.33.
    const auto it = std::lower_bound(m_sampleLength.begin(), m_sampleLength.end(), distance);
    std::size_t hi = static_cast<std::size_t>(std::distance(m_sampleLength.begin(), it));
    if (hi == 0)
        return m_segments.front().P0;
    if (hi >= m_sampleLength.size())
        hi = m_sampleLength.size() - 1;
    const std::size_t lo = hi - 1;
    const float span = m_sampleLength[hi] - m_sampleLength[lo];
    const float f = span > 1e-9f ? (distance - m_sampleLength[lo]) / span : 0.0f;
    const float param = m_sampleParam[lo] + (m_sampleParam[hi] - m_sampleParam[lo]) * f;
    std::size_t segment = static_cast<std::size_t>(param);
    float u = param - static_cast<float>(segment);
    // At t = 1 param equals the segment count, one past the last index, so it becomes the end of
    // the last segment.
    if (segment >= m_segments.size())
    {
        segment = m_segments.size() - 1;
        u = 1.0f;
    }
    return EvaluateSegment(segment, u);
}

} // namespace Engine
