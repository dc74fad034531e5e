#pragma once

#include "Engine/App/App.hpp"
#include "Engine/Render/Renderer.hpp"

#include <string>
#include <vector>

namespace Engine
{

// What each drawn frame cost, kept for a summary at the end of a run: the renderer's draw calls and
// triangles, and the CPU time of the frame's phases.
class FrameStats
{
public:
    void Record(const Render::RenderStats& render, const FrameTimings& timings);
    std::size_t Frames() const { return m_draws.size(); }

    // "draws <median> triangles <median> worst-frame <ms>", then the median milliseconds of each
    // phase: "update <ms> physics <ms> draw-list <ms> render <ms>". Empty without frames.
    std::string Summary() const;

private:
    std::vector<double> m_draws, m_triangles, m_update, m_physics, m_drawList, m_render;
    double m_worst = 0.0;
};

} // namespace Engine
