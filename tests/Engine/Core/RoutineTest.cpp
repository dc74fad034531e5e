/*
 * Drives coroutine routines through an App stepped frame by frame and checks when each wait
 * resumes. Starting a routine runs it up to its first unfinished wait; after that the frame passes
 * of the app carry it on. The tests note progress in a log, a counter or a flag, and compare it
 * after an exact number of frames, so they depend on the order of the passes inside a frame and on
 * 60 frames per second.
 */
#include "Engine/Core/Routine.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/Tweens.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
struct Host : Component
{
};

class RoutineTest : public ::testing::Test
{
protected:
    App app;
    std::vector<std::string> log;
    // Members are initialised in declaration order, so the app exists before this looks up the
    // active scene; keep it below app.
    Host* host = SceneManager::ActiveScene()->CreateNode("host")->AddComponent<Host>();

    // Two steps are enough for all the waits: the first frame serves both its routine pass and its
    // end, the second the last wait.
    Routine Steps()
    {
        log.push_back("start");
        co_await NextFrame();
        log.push_back("next frame " + std::to_string(Time::FrameCount()));
        co_await EndOfFrame();
        log.push_back("end of frame " + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        log.push_back("next frame " + std::to_string(Time::FrameCount()));
    }

    // Each level waits for the one below before it logs, so the deepest call, depth 0, logs first.
    Routine Child(int depth)
    {
        if (depth > 0)
            co_await Child(depth - 1);
        log.push_back("child " + std::to_string(depth));
    }
};
} // namespace

TEST_F(RoutineTest, RunsToItsFirstWaitThenFollowsTheFramePasses)
{
    host->StartRoutine(Steps());
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    app.Step();
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "next frame 1", "end of frame 1", "next frame 2"}));
}

TEST_F(RoutineTest, ScaledSecondsWaitForGameTimeAndStopAtTimeScaleZero)
{
    bool scaledDone = false, realDone = false;
    // A coroutine lambda reads its captures through the lambda object, so the lambda is a named
    // local that lives on while the routine is stepped, not a temporary.
    auto scaled = [&]() -> Routine
    {
        co_await Seconds(0.5f);
        scaledDone = true;
    };
    auto real = [&]() -> Routine
    {
        co_await RealtimeSeconds(0.5f);
        realDone = true;
    };
    host->StartRoutine(scaled());
    host->StartRoutine(real());
    Time::SetTimeScale(0.0f);
    app.RunFrames(60); // one second of real time, no game time
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1.0f);
    // 29 frames are about 0.483 s of game time, just short of the 0.5 s; the paused second before
    // them must not count.
    app.RunFrames(29);
    EXPECT_FALSE(scaledDone);
    app.Step();
    EXPECT_TRUE(scaledDone) << "0.5 s at 60 frames per second is 30 frames";
}

TEST_F(RoutineTest, UntilGoesOnAtOnceWhenTrueElseChecksEachFrame)
{
    int value = 0;
    int passed = 0;
    auto routine = [&]() -> Routine
    {
        co_await Until([&] { return true; });
        ++passed;
        co_await Until([&] { return value >= 3; });
        ++passed;
    };
    host->StartRoutine(routine());
    EXPECT_EQ(passed, 1);
    for (int i = 0; i < 3; ++i)
    {
        // The value rises after the step, so the three steps see 0, 1 and 2; only the fourth sees
        // 3 and passes.
        app.Step();
        ++value;
    }
    EXPECT_EQ(passed, 1);
    app.Step();
    EXPECT_EQ(passed, 2);
}

TEST_F(RoutineTest, NestedRoutinesRunInOrderWithoutGrowingTheStack)
{
    auto outer = [&]() -> Routine
    {
        co_await Child(2000); // deep chain, resumed by symmetric transfer
        log.push_back("outer");
    };
    host->StartRoutine(outer());
    // Depths 0 to 2000 give 2001 lines and the outer routine one more. Nothing here waits for a
    // frame, so all of it is done when StartRoutine returns.
    ASSERT_EQ(log.size(), 2002u);
    EXPECT_EQ(log.front(), "child 0");
    EXPECT_EQ(log[2000], "child 2000");
    EXPECT_EQ(log.back(), "outer");
}

TEST_F(RoutineTest, AwaitingATweenResumesAfterItCompletes)
{
    float value = 0.0f;
    bool resumed = false;
    auto routine = [&]() -> Routine
    {
        co_await Tweens::FromTo(0.0f, 1.0f, 0.09f, [&](float v) { value = v; });
        resumed = true;
    };
    host->StartRoutine(routine());
    // Five frames cover only about 0.083 s, so the sixth is the first to reach the end value.
    app.RunFrames(6); // 0.09 s at 60 fps: complete at the 6th tween update
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(resumed) << "the routine pass of that frame ran before the tweens";
    app.Step();
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForAnotherRoutine)
{
    auto worker = [&]() -> Routine
    {
        co_await Seconds(0.1f);
        log.push_back("worker");
    };
    RoutineHandle handle = host->StartRoutine(worker());
    auto waiter = [&]() -> Routine
    {
        co_await handle;
        log.push_back("waiter");
    };
    host->StartRoutine(waiter());
    // The worker needs about 6 frames for 0.1 s; the rest leave room for the waiter to be resumed
    // after it.
    app.RunFrames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"worker", "waiter"}));
}

TEST_F(RoutineTest, StopsWithItsComponentAndCanStopItself)
{
    int ticks = 0;
    auto loop = [&]() -> Routine
    {
        for (;;)
        {
            ++ticks;
            co_await NextFrame();
        }
    };
    host->StartRoutine(loop());
    app.RunFrames(3);
    // One tick comes from the start itself and three from the frames.
    EXPECT_EQ(ticks, 4);
    host->GetNode()->SetActive(false);
    app.RunFrames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(host->RunningRoutineCount(), 0u);

    host->GetNode()->SetActive(true);
    auto selfStopping = [&]() -> Routine
    {
        ++ticks;
        host->GetNode()->SetActive(false); // stops this very routine at its next wait
        co_await NextFrame();
        ++ticks;
    };
    host->StartRoutine(selfStopping());
    app.RunFrames(2);
    // Only the tick before the wait was added: the code after the wait did not run, and activating
    // the node again did not revive the first loop.
    EXPECT_EQ(ticks, 5);
}

TEST_F(RoutineTest, AnInactiveComponentStartsNothing)
{
    host->GetNode()->SetActive(false);
    Log::Capture capture;
    bool ran = false;
    auto routine = [&]() -> Routine
    {
        ran = true;
        // Without a co_ keyword the lambda would be a plain function and not a coroutine.
        co_return;
    };
    const RoutineHandle handle = host->StartRoutine(routine());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(capture.Contains("Routine not started"));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged)
{
    Log::Capture capture;
    auto failing = [&]() -> Routine
    {
        co_await NextFrame();
        throw std::runtime_error("broken step");
    };
    auto healthy = [&]() -> Routine
    {
        co_await NextFrame();
        co_await NextFrame();
        log.push_back("healthy");
    };
    host->StartRoutine(failing());
    host->StartRoutine(healthy());
    // The failing routine throws in the first of these frames; the healthy one, started after it,
    // needs two and must still get them.
    app.RunFrames(3);
    EXPECT_TRUE(capture.Contains("broken step"));
    EXPECT_EQ(log, (std::vector<std::string>{"healthy"}));
}
