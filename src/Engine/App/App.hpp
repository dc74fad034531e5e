#pragma once

#include "Engine/App/IAppEntry.hpp"
#include "Engine/App/IFixedStepper.hpp"
#include "Engine/App/IPlatform.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Render/DrawList.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine
{

namespace Render
{
class Renderer;
}
namespace UI
{
class EventSystem;
}

struct AppSettings
{
    int Width = 540;
    int Height = 1170;
    // Headless only: pace frames to the wall clock instead of running on a virtual clock.
    bool RealTime = false;
    int TargetFrameRate = 60;
    // Fixed steps run per frame at most; the rest of a long stall is dropped. Two keep 30 frames a
    // second whole (two 60 Hz steps) while a slow frame cannot buy itself a slower next one.
    int MaxFixedStepsPerFrame = 2;
};

// CPU time of the last frame's phases, in milliseconds.
struct FrameTimings
{
    double Update = 0.0;   // scene Update, routines, tweens, late update
    double Physics = 0.0;  // fixed steps
    double DrawList = 0.0; // UI layout and building the frame's draw lists
    double Render = 0.0;
    double Total = 0.0;
};

// The frame loop. One frame, in this order:
//   1. time       Time::Advance: scaled and unscaled delta (virtual clock headless, else measured)
//   2. input      platform events -> Input -> interface pointer events (EventSystem, its drag
//                 threshold scaled to the screen's density); a change of the app's background state
//                 raises the application-pause listeners here
//   3. pumps      hooks added with AddPump, in the order added: backend completions, the wall-clock
//                 timers' pass
//   4. update     Start, then Update of every active component (SceneManager)
//   5. routines   routines waiting for the next frame, seconds or a condition resume
//   6. tweens     scaled and unscaled tweens advance
//   7. physics    fixed steps of Time::FixedDeltaTime while scaled time is owed (every IFixedStepper)
//   8. late update
//   9. draw list  camera, light, meshes, OnBuildDrawList listeners, canvases (layout first)
//  10. render     through the Renderer, if any, then the platform presents
//  11. end of frame   routines waiting for the end of the frame resume
//  12. cleanup    destroyed nodes and components go; background scene loads advance
//  13. end of frame hooks   OnEndOfFrame listeners (the game commits the frame's saved progress)
//  14. entry      under Run(entry): the entry's Update (screenshots, stop conditions)
// SIGINT and SIGTERM (once TerminationSignals::Install ran) end Run after the frame in progress.
class App
{
public:
    explicit App(AppSettings settings = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The App being run (null when none exists).
    static App* Current() { return s_current; }
    // The frame rate a real-time loop aims for (0 or less: as fast as possible).
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate() { return s_targetFrameRate; }

    void SetPlatform(IPlatform* platform);
    void SetRenderer(Render::Renderer* renderer) { m_renderer = renderer; }
    // The program's own world (replaces the one set before; null: none).
    void SetFixedStepper(IFixedStepper* stepper);
    // Another world stepped in the physics phase, until the token goes.
    [[nodiscard]] EventToken AddFixedStepper(IFixedStepper& stepper);
    // A hook run in the pumps phase of every frame, until the token goes.
    [[nodiscard]] EventToken AddPump(std::function<void()> pump);
    // The app went to the background (true: minimised, focus lost, the system's background notice)
    // or came back (false). Raised once per change.
    [[nodiscard]] EventToken SubscribeApplicationPause(std::function<void(bool)> listener);
    // Reports a change of the background state (the platform's events, or a test); a report of the
    // state already known raises nothing.
    void ReportApplicationPause(bool paused);
    bool IsApplicationPaused() const { return m_applicationPaused; }
    // The system's notices (low memory, about to be ended), raised as they arrive; after Terminating
    // the loop also ends after the frame in progress.
    [[nodiscard]] EventToken SubscribeNotice(std::function<void(AppNotice)> listener);
    void ReportNotice(AppNotice notice);
    Render::Renderer* GetRenderer() const { return m_renderer; }
    UI::EventSystem& GetEventSystem() { return *m_eventSystem; }

    // One frame. Without a platform and not in real time, it lasts exactly 1 / target frame rate.
    void Step();
    // One frame of `unscaledSeconds` (tests and tools).
    void Step(float unscaledSeconds);
    void RunFrames(int frames);
    // Frames until `seconds` of unscaled time have passed.
    void RunSeconds(double seconds);
    // Until Quit or the platform's quit request; returns the number of frames run.
    std::int64_t Run();
    // The entry's program: Init, then frames with the entry's Update after each until a quit is
    // asked for, then Shutdown, whose result is returned. An Init that fails returns 1 at once.
    int Run(IAppEntry& entry);
    void Quit() { m_quit = true; }
    bool QuitRequested() const;

    const Render::FrameDrawList& LastDrawList() const { return m_drawList; }
    const FrameTimings& LastTimings() const { return m_timings; }

    // Raised while the draw list is built, after the meshes and before the canvases (particles).
    Event<Render::FrameDrawList&> OnBuildDrawList;
    // Raised after each fixed step.
    Event<float> OnFixedStep;
    // Raised last in every frame, after cleanup, so whatever the frame did is done.
    Event<> OnEndOfFrame;

private:
    void RunFrame(float unscaledSeconds);
    void RunFixedSteps();
    float MeasureFrame();
    void BuildDrawList();

    static inline App* s_current = nullptr;
    static inline int s_targetFrameRate = 60;

    AppSettings m_settings;
    IPlatform* m_platform = nullptr;
    Render::Renderer* m_renderer = nullptr;
    Event<float> m_fixedSteppers;
    EventToken m_ownStepper;
    Event<> m_pumps;
    Event<bool> m_applicationPause;
    Event<AppNotice> m_notices;
    std::atomic<bool> m_terminating = false;
    bool m_applicationPaused = false;
    bool m_platformBackground = false;
    std::unique_ptr<UI::EventSystem> m_eventSystem;
    float m_dragThresholdAtBaseline = 0.0f; // the event system's own, meant for a 160-dpi screen
    float m_dragThresholdDpi = 0.0f;        // the density the threshold was last scaled for
    Render::FrameDrawList m_drawList;
    FrameTimings m_timings;
    double m_fixedAccumulator = 0.0;
    double m_lastFrameStart = -1.0;
    bool m_quit = false;
};

} // namespace Engine
