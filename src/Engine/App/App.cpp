/*
 * Drives the program frame by frame: the run loops call Step, Step settles how long the frame
 * lasts, and RunFrame passes that duration through the phases in a fixed order. Time advances
 * first because the later phases read their deltas from it, and the draw list is built after the
 * late update so that it shows the frame's final state. Time, input, screen, scene, routines and
 * tweens are process-wide state, which the constructor and destructor partly reset, so one App is
 * meant to live at a time. Quit requests are polled between frames, so a frame that has begun runs
 * to its end.
 */
#include "Engine/App/App.hpp"

#include "Engine/App/Screen.hpp"
#include "Engine/App/TerminationSignals.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Render/Renderer.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Light.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/EventSystem.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace Engine
{

namespace
{
double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Milliseconds(double from, double to)
{
    return (to - from) * 1000.0;
}
} // namespace

App::App(AppSettings settings) : m_settings(settings)
{
    s_current = this;
    s_targetFrameRate = settings.TargetFrameRate;
    Time::Reset();
    Input::Reset();
    Screen::SetSize(settings.Width, settings.Height);
    // A safe area set under an earlier App would otherwise still apply to the new screen size.
    Screen::ClearSafeArea();
    m_eventSystem = std::make_unique<UI::EventSystem>();
    m_dragThresholdAtBaseline = m_eventSystem->DragThreshold;
}

App::~App()
{
    // Goes first because the platform's notice handler captures this App. The platform must
    // therefore still be alive here, or have been detached before.
    SetPlatform(nullptr);
    RoutineScheduler::Main().StopAll();
    SceneManager::Reset();
    TweenManager::Main().KillAll();
    // Tearing down the scene and the tweens can run code that starts routines; this second pass
    // stops those.
    RoutineScheduler::Main().StopAll();
    Input::Reset();
    m_eventSystem.reset();
    if (s_current == this)
        s_current = nullptr;
}

void App::SetTargetFrameRate(int framesPerSecond)
{
    s_targetFrameRate = framesPerSecond;
}

bool App::QuitRequested() const
{
    return m_quit || m_terminating || TerminationSignals::Received() != 0 ||
           (m_platform != nullptr && m_platform->QuitRequested());
}

void App::SetFixedStepper(IFixedStepper* stepper)
{
    m_ownStepper.Reset();
    if (stepper != nullptr)
        m_ownStepper = AddFixedStepper(*stepper);
}

EventToken App::AddFixedStepper(IFixedStepper& stepper)
{
    // The listener holds only a reference, so the stepper must outlive the returned token.
    return m_fixedSteppers.Subscribe([&stepper](float deltaTime) { stepper.FixedStep(deltaTime); });
}

EventToken App::AddPump(std::function<void()> pump)
{
    return m_pumps.Subscribe(std::move(pump));
}

void App::SetPlatform(IPlatform* platform)
{
    // The old platform loses its handler before the pointer changes; otherwise it could go on
    // calling into an App that no longer knows it.
    if (m_platform != nullptr)
        m_platform->SetNoticeHandler(nullptr);
    m_platform = platform;
    if (m_platform != nullptr)
        m_platform->SetNoticeHandler([this](AppNotice notice) { ReportNotice(notice); });
}

EventToken App::SubscribeNotice(std::function<void(AppNotice)> listener)
{
    return m_notices.Subscribe(std::move(listener));
}

void App::ReportNotice(AppNotice notice)
{
    // Set before the listeners run, so one that asks QuitRequested already gets true. The flag is
    // atomic because the notice may arrive on another thread, and the listeners then run on that
    // thread too.
    if (notice == AppNotice::Terminating)
        m_terminating = true;
    m_notices(notice);
}

EventToken App::SubscribeApplicationPause(std::function<void(bool)> listener)
{
    return m_applicationPause.Subscribe(std::move(listener));
}

void App::ReportApplicationPause(bool paused)
{
    if (paused == m_applicationPaused)
        return;
    // Stored before raising, so listeners see the new state and a repeated report from inside one
    // returns early.
    m_applicationPaused = paused;
    m_applicationPause(paused);
}

float App::MeasureFrame()
{
    auto now = [this]() { return m_platform != nullptr ? m_platform->NowSeconds() : SteadySeconds(); };
    // With no target rate, 60 serves only to give the first frame a length; pacing is off in that
    // case.
    const double nominal = 1.0 / (s_targetFrameRate > 0 ? s_targetFrameRate : 60);
    double current = now();
    // A negative start marks that no frame was measured yet, so there is nothing to subtract from.
    if (m_lastFrameStart < 0.0)
    {
        m_lastFrameStart = current;
        return static_cast<float>(nominal);
    }
    const bool pace = s_targetFrameRate > 0 && !(m_platform != nullptr && m_platform->PacesFrames());
    if (pace && current - m_lastFrameStart < nominal)
    {
        // Sleeps off the rest of the frame: at 60 frames a second, 10 ms after the last start,
        // about 6.7 ms remain. The clock is read again afterwards because a sleep can overrun, and
        // the overrun has to count as elapsed time.
        std::this_thread::sleep_for(std::chrono::duration<double>(nominal - (current - m_lastFrameStart)));
        current = now();
    }
    const double elapsed = current - m_lastFrameStart;
    m_lastFrameStart = current;
    return static_cast<float>(std::max(0.0, elapsed));
}

void App::Step()
{
    if (m_platform != nullptr || m_settings.RealTime)
        RunFrame(MeasureFrame());
    else
        RunFrame(1.0f / static_cast<float>(s_targetFrameRate > 0 ? s_targetFrameRate : 60));
}

void App::Step(float unscaledSeconds)
{
    // Leaves m_lastFrameStart alone, so a measured frame that follows counts from the last
    // measured one.
    RunFrame(unscaledSeconds);
}

void App::RunFrames(int frames)
{
    for (int i = 0; i < frames && !QuitRequested(); ++i)
        Step();
}

void App::RunSeconds(double seconds)
{
    const double end = Time::UnscaledTime() + seconds;
    // The small tolerance keeps a rounding shortfall in the summed time from costing an extra
    // frame.
    while (Time::UnscaledTime() + 1e-9 < end && !QuitRequested())
        Step();
}

int App::Run(IAppEntry& entry)
{
    if (!entry.Init(*this))
        return 1;
    while (!QuitRequested())
    {
        Step();
        // Also runs after the frame in which a quit was requested, since the request is checked
        // only at the top of the loop.
        entry.Update(*this);
    }
    return entry.Shutdown(*this);
}

std::int64_t App::Run()
{
    std::int64_t frames = 0;
    while (!QuitRequested())
    {
        Step();
        ++frames;
    }
    return frames;
}

void App::RunFrame(float unscaledSeconds)
{
    const double start = SteadySeconds();

    // 1. time
    Time::Advance(unscaledSeconds);

    // 2. input
    if (m_platform != nullptr)
    {
        m_platform->PollEvents();
        // Only the platform's changes count: a report made by hand stands until the platform moves.
        if (const bool background = m_platform->InBackground(); background != m_platformBackground)
        {
            m_platformBackground = background;
            ReportApplicationPause(background);
        }
    }
    // Follows PollEvents so that the events just delivered belong to this frame, and precedes
    // Process, which acts on them.
    Input::BeginFrame();
    // How far a press may slide and stay a tap is a finger's width, not a count of pixels: a phone
    // packs three times a desktop's. Denser screens than the baseline scale the threshold.
    if (const float dpi = Screen::Dpi(); dpi != m_dragThresholdDpi)
    {
        m_dragThresholdDpi = dpi;
        // Scales from the stored baseline, not the current value, so repeated changes do not
        // compound. A baseline of 10 becomes 30 at 480 dpi and stays 10 at 120 dpi, where the
        // density of 0.75 is raised to 1.
        m_eventSystem->DragThreshold = m_dragThresholdAtBaseline * std::max(1.0f, Screen::Density());
    }
    m_eventSystem->Process();

    // 3. pumps
    m_pumps();

    // 4-6. update, routines, tweens
    SceneManager::UpdatePass();
    RoutineScheduler::Main().UpdatePass();
    TweenManager::Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    const double updated = SteadySeconds();

    // 7. physics
    RunFixedSteps();
    const double physics = SteadySeconds();

    // 8. late update
    SceneManager::LateUpdatePass();
    const double late = SteadySeconds();

    // 9. draw list
    BuildDrawList();
    const double built = SteadySeconds();

    // 10. render
    if (m_renderer != nullptr)
        m_renderer->Render(m_drawList, Screen::Width(), Screen::Height());
    if (m_platform != nullptr)
        m_platform->Present();
    const double rendered = SteadySeconds();

    // 11-13. end of frame, cleanup, end-of-frame hooks
    RoutineScheduler::Main().EndOfFramePass();
    SceneManager::EndOfFramePass();
    OnEndOfFrame();
    const double end = SteadySeconds();

    // Update gathers three separate spans, input, pumps and end-of-frame work included, so the
    // four phases add up to Total. The pacing sleep comes before start and is not counted; a wait
    // inside Present falls under Render.
    m_timings.Update =
        Milliseconds(start, updated) + Milliseconds(physics, late) + Milliseconds(rendered, end);
    m_timings.Physics = Milliseconds(updated, physics);
    m_timings.DrawList = Milliseconds(late, built);
    m_timings.Render = Milliseconds(built, rendered);
    m_timings.Total = Milliseconds(start, end);
}

void App::RunFixedSteps()
{
    // Fixed steps owed by scaled time.
    if (m_fixedSteppers.ListenerCount() == 0 && OnFixedStep.ListenerCount() == 0)
        return;
    const float fixed = Time::FixedDeltaTime();
    // Reached only with listeners present, so a stepper added later owes nothing for the time
    // before. With a step of 0.02 and a cap of 2, a delta of 0.07 runs two steps, leaves 0.03, and
    // the remainder below keeps 0.01.
    m_fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    while (m_fixedAccumulator + 1e-7 >= fixed && steps < m_settings.MaxFixedStepsPerFrame)
    {
        m_fixedSteppers(fixed);
        OnFixedStep(fixed);
        m_fixedAccumulator -= fixed;
        ++steps;
    }
    // Whole steps still owed after the cap are dropped, not carried into the next frames; the part
    // of a step keeps the steps in phase with the frames.
    if (m_fixedAccumulator + 1e-7 >= fixed)
        m_fixedAccumulator = std::fmod(m_fixedAccumulator, static_cast<double>(fixed));
}

void App::BuildDrawList()
{
    // The lists keep their storage from frame to frame.
    m_drawList.Meshes.clear();
    m_drawList.Billboards.clear();
    // Without a main camera the list keeps the camera data of an earlier frame; the light below
    // behaves the same way.
    if (const Camera* camera = Camera::Main())
        m_drawList.Camera = camera->ToCameraData();
    if (const Light* light = Light::Main())
        m_drawList.Light = light->ToLightData();
    MeshRenderer::AppendAll(m_drawList.Meshes);
    OnBuildDrawList(m_drawList);
    UI::Canvas::BuildAllDrawLists(m_drawList.Canvases);
}

} // namespace Engine
