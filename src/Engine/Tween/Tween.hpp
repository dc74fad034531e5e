#pragma once

#include "Engine/Core/Routine.hpp"
#include "Engine/Tween/Ease.hpp"
#include "Engine/Tween/TweenCore.hpp"

#include <functional>
#include <memory>

namespace Engine
{

// A handle to a running tween (shared, compared by identity). An empty handle ignores every call,
// so fields like `m_focusTween.Kill()` need no checks. Setters return the handle for chaining:
//
//   m_focusTween = Tweens::Scale(node, 1.2f, 0.2f).SetEase(Ease::InOutBack).OnComplete([] { ... });
//   co_await m_focusTween; // in a routine: resumes once it has completed or been killed
//
// Tweens start playing by themselves on the next tween update. They run on scaled time unless
// SetUnscaled(true). A finished tween is killed automatically (SetAutoKill(false) keeps it for
// Restart). Tweens made by Tweens:: shortcuts for a node are killed when that node is destroyed.
class Tween
{
public:
    // The ease of a new tween (a sequence starts linear).
    static inline Ease DefaultEase = Ease::OutQuad;

    Tween() = default;
    explicit Tween(std::shared_ptr<Detail::TweenCore> core) : m_core(std::move(core)) {}

    bool IsValid() const { return static_cast<bool>(m_core); }
    // Not killed (a tween that completed with auto-kill is killed).
    bool IsActive() const { return m_core && !m_core->Killed; }
    bool IsPlaying() const { return IsActive() && m_core->Playing && !m_core->Complete; }
    bool IsComplete() const { return m_core && m_core->Complete; }
    // One loop's length, or the whole (delay and loops included; infinite when looping forever).
    float Duration(bool includeLoops = true) const;
    // Position on the tween's timeline, delay included.
    float Elapsed() const { return m_core ? static_cast<float>(m_core->Position) : 0.0f; }
    int CompletedLoops() const { return m_core ? m_core->CompletedLoops : 0; }

    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetEase(std::function<float(float)> curve);
    // -1 loops forever.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Unscaled tweens ignore the time scale (interface motion while gameplay is paused).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetAutoKill(bool autoKill);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Killed when the node is destroyed.
    Tween& SetLink(Node* node);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Stops it for good; with `complete`, jumps to the end first (firing what lies on the way).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    void TogglePause();
    // From the start again (needs SetAutoKill(false) once it has completed).
    void Restart();
    // Jumps to `position` seconds on its timeline.
    void Goto(float position, bool andPlay = false);

    RoutineWaitAwaiter operator co_await() const;

    bool operator==(const Tween& other) const { return m_core == other.m_core; }
    const std::shared_ptr<Detail::TweenCore>& Core() const { return m_core; }

protected:
    std::shared_ptr<Detail::TweenCore> m_core;
};

} // namespace Engine
