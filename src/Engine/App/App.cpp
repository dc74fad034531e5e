#include "Engine/App/App.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Engine/App/Screen.hpp"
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
    Screen::ClearSafeArea();
    m_eventSystem = std::make_unique<UI::EventSystem>();
}

App::~App()
{
    RoutineScheduler::Main().StopAll();
    SceneManager::Reset();
    TweenManager::Main().KillAll();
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
    return m_quit || (m_platform != nullptr && m_platform->QuitRequested());
}

float App::MeasureFrame()
{
    auto now = [this]() { return m_platform != nullptr ? m_platform->NowSeconds() : SteadySeconds(); };
    const double nominal = 1.0 / (s_targetFrameRate > 0 ? s_targetFrameRate : 60);
    double current = now();
    if (m_lastFrameStart < 0.0)
    {
        m_lastFrameStart = current;
        return static_cast<float>(nominal);
    }
    const bool pace = s_targetFrameRate > 0 && !(m_platform != nullptr && m_platform->PacesFrames());
    if (pace && current - m_lastFrameStart < nominal)
    {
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
    while (Time::UnscaledTime() + 1e-9 < end && !QuitRequested())
        Step();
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
        m_platform->PollEvents();
    Input::BeginFrame();
    m_eventSystem->Process();

    // 3-5. update, routines, tweens
    SceneManager::UpdatePass();
    RoutineScheduler::Main().UpdatePass();
    TweenManager::Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    const double updated = SteadySeconds();

    // 6. physics: fixed steps owed by scaled time
    const float fixed = Time::FixedDeltaTime();
    if (m_fixedStepper != nullptr || OnFixedStep.ListenerCount() > 0)
    {
        m_fixedAccumulator += Time::DeltaTime();
        int steps = 0;
        while (m_fixedAccumulator + 1e-7 >= fixed && steps < m_settings.MaxFixedStepsPerFrame)
        {
            if (m_fixedStepper != nullptr)
                m_fixedStepper->FixedStep(fixed);
            OnFixedStep(fixed);
            m_fixedAccumulator -= fixed;
            ++steps;
        }
        if (steps == m_settings.MaxFixedStepsPerFrame)
            m_fixedAccumulator = std::min(m_fixedAccumulator, static_cast<double>(fixed));
    }
    const double physics = SteadySeconds();

    // 7. late update
    SceneManager::LateUpdatePass();
    const double late = SteadySeconds();

    // 8. draw list
    BuildDrawList();
    const double built = SteadySeconds();

    // 9. render
    if (m_renderer != nullptr)
        m_renderer->Render(m_drawList, Screen::Width(), Screen::Height());
    if (m_platform != nullptr)
        m_platform->Present();
    const double rendered = SteadySeconds();

    // 10-12. end of frame, cleanup, end-of-frame hooks
    RoutineScheduler::Main().EndOfFramePass();
    SceneManager::EndOfFramePass();
    OnEndOfFrame();
    const double end = SteadySeconds();

    m_timings.Update = Milliseconds(start, updated) + Milliseconds(physics, late) + Milliseconds(rendered, end);
    m_timings.Physics = Milliseconds(updated, physics);
    m_timings.DrawList = Milliseconds(late, built);
    m_timings.Render = Milliseconds(built, rendered);
    m_timings.Total = Milliseconds(start, end);
}

void App::BuildDrawList()
{
    // The lists keep their storage from frame to frame.
    m_drawList.Meshes.clear();
    m_drawList.Billboards.clear();
    if (const Camera* camera = Camera::Main())
        m_drawList.Camera = camera->ToCameraData();
    if (const Light* light = Light::Main())
        m_drawList.Light = light->ToLightData();
    MeshRenderer::AppendAll(m_drawList.Meshes);
    OnBuildDrawList(m_drawList);
    UI::Canvas::BuildAllDrawLists(m_drawList.Canvases);
}

} // namespace Engine
