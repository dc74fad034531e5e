#include "Engine/Platform/Display.hpp"

#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

using namespace Engine;
using namespace Engine::Platform;

namespace
{

bool Same(const SafeAreaInsets& a, const SafeAreaInsets& b)
{
    return a.Top == b.Top && a.Bottom == b.Bottom && a.Left == b.Left && a.Right == b.Right;
}

class DisplaySafeAreaTest : public ::testing::Test
{
protected:
    void SetUp() override { Display::SafeArea::Forget(); }
    void TearDown() override
    {
        Display::SafeArea::Forget();
        Screen::ClearSafeArea();
    }
};

} // namespace

// What the system reports wins over the program's own insets until it is forgotten; a report that is
// not a set of insets changes nothing.
TEST_F(DisplaySafeAreaTest, TheSystemsReportWinsAndBadReportsAreRefused)
{
    const SafeAreaInsets own{40, 20, 0, 0}, notch{88, 34, 0, 0};
    SafeAreaInsets reported;
    EXPECT_FALSE(Display::SafeArea::TryGetReported(reported));
    EXPECT_TRUE(Same(Display::SafeArea::Resolve(own), own));

    const std::uint64_t before = Display::SafeArea::Revision();
    ASSERT_TRUE(Display::SafeArea::Report(notch));
    EXPECT_GT(Display::SafeArea::Revision(), before);
    EXPECT_TRUE(Same(Display::SafeArea::Resolve(own), notch));

    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const SafeAreaInsets bad[] = {{-1, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, nan, 0}, {0, 0, 0, inf}};
    for (const SafeAreaInsets& b : bad)
    {
        SCOPED_TRACE(::testing::Message() << b.Top << "," << b.Bottom << "," << b.Left << "," << b.Right);
        const std::uint64_t revision = Display::SafeArea::Revision();
        EXPECT_FALSE(Display::SafeArea::Report(b));
        EXPECT_EQ(Display::SafeArea::Revision(), revision);
        EXPECT_TRUE(Same(Display::SafeArea::Resolve(own), notch));
    }

    Display::SafeArea::Forget();
    EXPECT_FALSE(Display::SafeArea::TryGetReported(reported));
    EXPECT_TRUE(Same(Display::SafeArea::Resolve(own), own));
}

// The activity reports from its own thread; the screen's safe area follows at the next frame, with or
// without a GL surface, and the program's own insets come back once the system says nothing again.
TEST_F(DisplaySafeAreaTest, AReportFromAnotherThreadReachesTheScreenAtTheNextFrame)
{
    for (const bool gl : {false, true})
    {
        SCOPED_TRACE(gl ? "offscreen GL surface" : "no GL");
        DisplayOptions options;
        options.Width = 200;
        options.Height = 400;
        options.Headless = true;
        options.NeedsPixels = gl;
        options.Insets = {40, 20, 0, 0};
        std::unique_ptr<Display> display;
        std::string error;
        ASSERT_TRUE(Display::TryCreate(options, display, error)) << error;
        App app(AppSettings{Screen::Width(), Screen::Height()});
        display->AttachTo(app);
        const Rect own{0, 20, 200, 340};
        EXPECT_EQ(Screen::SafeArea(), own);

        std::thread([] { EXPECT_TRUE(Display::SafeArea::Report({88, 34, 10, 0})); }).join();
        EXPECT_EQ(Screen::SafeArea(), own) << "applied outside the frame loop";
        app.Step(1.0f / 60.0f);
        EXPECT_EQ(Screen::SafeArea(), (Rect{10, 34, 190, 278}));
        EXPECT_TRUE(Same(display->CurrentSafeArea(), {88, 34, 10, 0}));

        ASSERT_TRUE(Display::SafeArea::Report({0, 0, 0, 0}));
        app.Step(1.0f / 60.0f);
        EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 200, 400}));

        Display::SafeArea::Forget();
        app.Step(1.0f / 60.0f);
        EXPECT_EQ(Screen::SafeArea(), own);
    }
}
