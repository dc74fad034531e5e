#pragma once

#include "Engine/Core/Math.hpp"

#include <vector>

namespace Engine
{

enum class PathType
{
    Linear,
    CatmullRom,
    // After the start point, waypoints come in triples: (waypoint, control point leaving the
    // previous waypoint, control point entering this waypoint).
    CubicBezier,
};

// A curve through points, evaluated at constant speed (by arc length).
class Path
{
public:
    Path() = default;
    // `points` starts with the start point. `resolution` is the number of samples per segment used
    // to measure the curve.
    Path(std::vector<Vector3> points, PathType type, int resolution = 10);

    // Position at fraction t of the path's length (0 start, 1 end).
    Vector3 Evaluate(float t) const;
    float Length() const { return m_length; }
    std::size_t SegmentCount() const { return m_segments.size(); }

private:
    struct Segment
    {
        Vector3 P0, P1, P2, P3; // cubic Bezier control points
    };
    Vector3 EvaluateSegment(std::size_t segment, float u) const;

    std::vector<Segment> m_segments;
    // Samples along the path: cumulative length and (segment + u) parameter.
    std::vector<float> m_sampleLength;
    std::vector<float> m_sampleParam;
    float m_length = 0.0f;
    Vector3 m_single;
};

} // namespace Engine
