/*
 * Steps an App frame by frame and checks the order of a frame's phases, how many fixed steps it
 * runs, how Time advances and what ends up in the draw list. Later tests hand the loop to App::Run
 * with a scripted entry that quits after some frames or raises a signal. Scene, time and tweens
 * are reached through static calls, so the tests build their App before using them.
 */
#include "Engine/App/App.hpp"

#include "Engine/App/TerminationSignals.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Recorder is built by AddComponent without arguments, so it finds the running test's vector here.
// It must be set before the first frame, and each test that sets it clears it again, since the
// vector is a local.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Component
{
protected:
    void Update() override { g_log->push_back("update"); }
    void LateUpdate() override { g_log->push_back("late update"); }
};

struct Stepper : IFixedStepper
{
    int steps = 0;
    void FixedStep(float) override
    {
        ++steps;
        g_log->push_back("fixed");
    }
};
} // namespace

TEST(AppTest, OneFrameRunsItsPhasesInTheDocumentedOrder)
{
    App app;
    std::vector<std::string> log;
    g_log = &log;
    Stepper stepper;
    app.SetFixedStepper(&stepper);
    Node* node = SceneManager::ActiveScene()->CreateNode("recorder");
    auto* recorder = node->AddComponent<Recorder>();
    auto routine = [&]() -> Routine
    {
        co_await NextFrame();
        log.push_back("routine");
        co_await EndOfFrame();
        log.push_back("end of frame");
    };
    recorder->StartRoutine(routine());
    // Shorter than a default frame, so the tween is due in the one Step below.
    Tweens::Delay(0.001f, [&] { log.push_back("tween"); });
    auto token = app.OnBuildDrawList.Subscribe([&](Render::FrameDrawList&) { log.push_back("draw list"); });
    auto pump = app.AddPump([&] { log.push_back("pump"); });
    auto endToken = app.OnEndOfFrame.Subscribe([&] { log.push_back("end of frame hook"); });
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"pump", "update", "routine", "tween", "fixed", "late update",
                                             "draw list", "end of frame", "end of frame hook"}));
    g_log = nullptr;
}

TEST(AppTest, FixedStepsFollowScaledTime)
{
    App app;
    std::vector<std::string> log;
    g_log = &log;
    Stepper stepper;
    app.SetFixedStepper(&stepper);
    app.RunFrames(60);
    // A default frame is as long as one fixed step, so 60 frames give 60 steps. At half speed the
    // next 60 add 30, at scale 0 none, and the 5-second frame at the end adds only two: 60, 90,
    // 90, 92.
    EXPECT_EQ(stepper.steps, 60);
    Time::SetTimeScale(0.5f);
    app.RunFrames(60);
    EXPECT_EQ(stepper.steps, 90);
    Time::SetTimeScale(0.0f);
    app.RunFrames(60);
    EXPECT_EQ(stepper.steps, 90);
    // A stalled frame runs a bounded number of steps.
    Time::SetTimeScale(1.0f);
    app.Step(5.0f);
    EXPECT_EQ(stepper.steps, 92);
    g_log = nullptr;
}

TEST(AppTest, ALateFrameRunsAtMostTwoFixedStepsAndDropsTheRestOfItsStall)
{
    App app;
    std::vector<std::string> log;
    g_log = &log;
    Stepper stepper;
    app.SetFixedStepper(&stepper);
    // Frame lengths are multiples of the fixed step, so the table can be read in steps. Owed after
    // the late frame left 0.5: 1.5 runs one, 1.0 runs one, 0.4 runs none, 6.4 runs two and keeps
    // 0.4, 0.9 runs none, 1.1 runs one.
    const float step = Time::FixedDeltaTime();
    // Frames in order, each with the fixed steps it must run.
    struct Frame
    {
        float Seconds;
        int Steps;
    };
    const Frame frames[] = {
        {step, 1},         {step * 2.0f, 2}, // 30 frames a second: two steps each
        {step * 15.5f, 2},                   // a late frame: two, the other 13 whole steps are dropped...
        {step, 1},                           // ...and not caught up; the half step it left is carried
        {step * 0.5f, 1},  {step * 0.4f, 0}, {step * 6.0f, 2}, // 6.4 owed: two run, 0.4 carried
        {step * 0.5f, 0},  {step * 0.2f, 1},
    };
    int index = 0;
    for (const Frame& frame : frames)
    {
        const int before = stepper.steps;
        app.Step(frame.Seconds);
        EXPECT_EQ(stepper.steps - before, frame.Steps)
            << "frame " << index << " of " << frame.Seconds << " s";
        ++index;
    }
    g_log = nullptr;
}

TEST(AppTest, TimeSeparatesScaledFromUnscaledAndCapsLongFrames)
{
    App app;
    Time::SetTimeScale(2.0f);
    app.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    app.Step(10.0f); // a clock that jumped
    // The cap applies before the scale; otherwise 10 s at scale 2 would give the maximum itself
    // and not twice it.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime() * 2.0f);
    app.Step(-3.0f); // and one that went back
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Time::FrameCount(), 3);
    // The total takes the long frame in full and the backward one as 0: 0.1 + 10 + 0 = 10.1. The
    // cap on DeltaTime does not reach it.
    EXPECT_NEAR(Time::UnscaledTime(), 10.1, 1e-5);
}

TEST(AppTest, TheDrawListCarriesCameraMeshesAndBatchedCanvases)
{
    App app;
    Scene* scene = SceneManager::ActiveScene();
    Node* cameraNode = scene->CreateNode("camera");
    cameraNode->AddComponent<Camera>();
    cameraNode->SetPosition({0, 5, -10});
    for (int i = 0; i < 3; ++i)
    {
        auto* renderer = scene->CreateNode("item")->AddComponent<MeshRenderer>();
        renderer->Mesh = 7;
    }
    Node* canvasNode = scene->CreateNode("canvas");
    canvasNode->AddComponent<UI::Canvas>();
    for (int i = 0; i < 4; ++i)
    {
        Node* child = canvasNode->CreateChild("image");
        child->AddComponent<UI::Image>();
    }
    app.Step();
    const Render::FrameDrawList& frame = app.LastDrawList();
    EXPECT_EQ(frame.Meshes.size(), 3u);
    EXPECT_FLOAT_EQ(frame.Camera.Position.z, -10.0f);
    ASSERT_EQ(frame.Canvases.size(), 1u);
    EXPECT_EQ(frame.Canvases[0].Commands.size(), 1u) << "untextured quads share one command";
    // Two triangles per quad: four images make 24 indices, all inside the one command.
    EXPECT_EQ(frame.Canvases[0].Indices.size(), 4u * 6u);
}

namespace
{
// Logs its calls; quits after `frames` frames of Update.
struct Program : IAppEntry
{
    std::vector<std::string>& Log;
    bool Starts = true;
    int Frames = 3;
    // Differs from the 1 that Run returns when Init fails, so the tests can tell the two sources
    // apart.
    int Status = 7;
    std::function<void(int)> OnFrame;
    int Seen = 0;

    explicit Program(std::vector<std::string>& log) : Log(log) {}
    bool Init(App&) override
    {
        Log.push_back("init");
        return Starts;
    }
    void Update(App& app) override
    {
        Log.push_back("update " + std::to_string(Time::FrameCount()));
        // Seen counts only while OnFrame is set. Without a callback it stays 0 and the program
        // does not quit by itself, which is why the first test below sets an empty one.
        if (OnFrame)
            OnFrame(++Seen);
        if (Seen >= Frames)
            app.Quit();
    }
    int Shutdown(App&) override
    {
        Log.push_back("shutdown");
        return Status;
    }
};
} // namespace

TEST(AppTest, RunDrivesTheEntryAfterEveryFrameAndReturnsWhatItsShutdownSays)
{
    std::vector<std::string> log;
    {
        App app;
        Program program(log);
        program.OnFrame = [](int) {};
        EXPECT_EQ(app.Run(program), 7);
        EXPECT_EQ(log, (std::vector<std::string>{"init", "update 1", "update 2", "update 3", "shutdown"}));
    }
    log.clear();
    {
        App app;
        Program program(log);
        program.Starts = false;
        EXPECT_EQ(app.Run(program), 1);
        EXPECT_EQ(log, (std::vector<std::string>{"init"})) << "a program that could not start ran";
        // The run above in this test counted three frames, so 0 shows that a new App starts Time
        // afresh and that no frame ran.
        EXPECT_EQ(Time::FrameCount(), 0);
    }
}

TEST(AppTest, SigintAndSigtermEndTheRunAfterTheirFrameAndStillShutTheEntryDown)
{
    for (const int signal : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(signal);
        TerminationSignals::Clear();
        TerminationSignals::Install();
        std::vector<std::string> log;
        App app;
        Program program(log);
        program.Frames = 100;
        program.OnFrame = [signal](int frame)
        {
            // raise returns once the handler has run: frame 2 completes, and Run ends before frame
            // 3 although Frames allows 100.
            if (frame == 2)
                std::raise(signal);
        };
        EXPECT_EQ(app.Run(program), 7);
        EXPECT_EQ(log, (std::vector<std::string>{"init", "update 1", "update 2", "shutdown"}));
        EXPECT_EQ(TerminationSignals::Received(), signal);
        std::signal(signal, SIG_DFL);
    }
    TerminationSignals::Clear();
}

TEST(AppTest, PumpsRunInTheOrderAddedUntilTheirTokenGoes)
{
    App app;
    std::string order;
    auto first = app.AddPump([&] { order += "a"; });
    auto second = app.AddPump([&] { order += "b"; });
    app.Step();
    first.Reset();
    app.Step();
    // The first frame adds "ab", the second only "b", as the first pump went with its token.
    EXPECT_EQ(order, "abb");
}
