/*
 * Feeds rows of draw counts and frame times into a fresh FrameStats and checks the text that sums
 * them up. Counts are reported as medians and frame time as its maximum, so one slow frame shows
 * without shifting the counts.
 */
#include "Engine/App/FrameStats.hpp"

#include <gtest/gtest.h>

using namespace Engine;

TEST(FrameStatsTest, SummaryGivesMediansAndTheWorstFrame)
{
    struct Case
    {
        const char* Name;
        std::vector<std::pair<int, double>> Frames; // draw calls (triangles are 100 times that), frame ms
        const char* Expected;
    };
    // The rows with several frames are out of order, so a median needs sorting: 10, 40, 20, 30 has
    // the middle pair 20 and 30, which gives 25.
    const Case cases[] = {
        {"no frames", {}, ""},
        {"one frame", {{12, 4.0}}, "draws 12 triangles 1200 worst-frame 4.00"},
        {"odd count: the middle one",
         {{30, 2.0}, {10, 9.5}, {20, 3.0}},
         "draws 20 triangles 2000 worst-frame 9.50"},
        {"even count: between the middle two",
         {{10, 1.0}, {40, 1.0}, {20, 30.25}, {30, 1.0}},
         "draws 25 triangles 2500 worst-frame 30.25"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FrameStats stats;
        for (const auto& [draws, ms] : c.Frames)
        {
            Render::RenderStats render;
            render.DrawCalls = draws;
            render.Triangles = draws * 100;
            FrameTimings timings;
            timings.Total = ms;
            timings.Update = ms / 2;
            stats.Record(render, timings);
        }
        EXPECT_EQ(stats.Frames(), c.Frames.size());
        // Only the start of the summary is compared in full; for the phase times that follow, the
        // label alone is checked.
        EXPECT_EQ(stats.Summary().substr(0, std::string(c.Expected).size()), c.Expected);
        if (!c.Frames.empty())
        {
            EXPECT_NE(stats.Summary().find(" update "), std::string::npos) << stats.Summary();
        }
    }
}
