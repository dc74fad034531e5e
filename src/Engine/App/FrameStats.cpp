/*
 * Keeps one sample per recorded frame in parallel vectors and reduces them to a line of medians,
 * so a few slow frames do not skew the figures. The longest total is a running maximum instead,
 * because there the single outlier is what counts.
 */
#include "Engine/App/FrameStats.hpp"

#include <algorithm>
#include <cstdio>

namespace Engine
{

namespace
{

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const std::size_t mid = values.size() / 2;
    // Only the middle element lands in its sorted place, with nothing larger before it. An even
    // count therefore takes the maximum of the front part as its lower middle: {4, 1, 3, 2} gives
    // 3 and 2, so 2.5.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
}

} // namespace

void FrameStats::Record(const Render::RenderStats& render, const FrameTimings& timings)
{
    m_draws.push_back(render.DrawCalls);
    m_triangles.push_back(render.Triangles);
    m_update.push_back(timings.Update);
    m_physics.push_back(timings.Physics);
    m_drawList.push_back(timings.DrawList);
    m_render.push_back(timings.Render);
    m_worst = std::max(m_worst, timings.Total);
}

std::string FrameStats::Summary() const
{
    if (m_draws.empty())
        return {};
    char line[256];
    std::snprintf(
        line, sizeof(line),
        "draws %.0f triangles %.0f worst-frame %.2f update %.3f physics %.3f draw-list %.3f render %.3f",
        Median(m_draws), Median(m_triangles), m_worst, Median(m_update), Median(m_physics),
        Median(m_drawList), Median(m_render));
    return line;
}

} // namespace Engine
