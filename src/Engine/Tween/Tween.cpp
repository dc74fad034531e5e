/*
 * Forwards calls on a tween handle to the shared core, so a change through one copy of the handle
 * shows in the others. Each method first checks for an empty handle, and setters return the handle
 * for chaining. Loops, delay and relative mode are fixed once the tween has started, and later
 * calls to them are silently ignored; the other setters work at any time.
 */
#include "Engine/Tween/Tween.hpp"

#include "Engine/Scene/Node.hpp"

namespace Engine
{

float Tween::Duration(bool includeLoops) const
{
    if (!m_core)
        return 0.0f;
    return static_cast<float>(includeLoops ? m_core->FullDuration() : m_core->Duration);
}

// Keeps an overshoot set earlier but drops a custom curve.
Tween& Tween::SetEase(Ease ease)
{
    if (m_core)
    {
        m_core->EaseType = ease;
        m_core->CustomEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot)
{
    if (m_core)
    {
        m_core->EaseType = ease;
        m_core->Overshoot = overshoot;
        m_core->CustomEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve)
{
    if (m_core)
        m_core->CustomEase = std::move(curve);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType)
{
    if (m_core && !m_core->Started)
    {
        // Negative counts become -1, the endless mark, and 0 becomes 1, so a tween has at least
        // one loop.
        m_core->Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        m_core->Loop = loopType;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    // Negative delays become 0.
    if (m_core && !m_core->Started)
        m_core->Delay = seconds > 0.0f ? seconds : 0.0;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled)
{
    if (m_core)
        m_core->Unscaled = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill)
{
    if (m_core)
        m_core->AutoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative)
{
    if (m_core && !m_core->Started)
        m_core->Relative = relative;
    return *this;
}

Tween& Tween::SetLink(Node* node)
{
    if (m_core)
    {
        // The flag is needed because an empty weak pointer and one whose node has died both read
        // as expired.
        m_core->Linked = node != nullptr;
        m_core->Link = node != nullptr ? node->WeakFromThis() : std::weak_ptr<Node>{};
    }
    return *this;
}

// There is one slot per event: a second call replaces the first callback, and an empty function
// clears it. The other On... setters work the same way.
Tween& Tween::OnStart(std::function<void()> callback)
{
    if (m_core)
        m_core->OnStartCallback = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (m_core)
        m_core->OnUpdateCallback = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback)
{
    if (m_core)
        m_core->OnStepCompleteCallback = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (m_core)
        m_core->OnCompleteCallback = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback)
{
    if (m_core)
        m_core->OnKillCallback = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete)
{
    if (m_core)
        m_core->Kill(complete);
}

void Tween::Pause()
{
    if (m_core)
        m_core->Playing = false;
}

void Tween::Play()
{
    if (m_core && !m_core->Killed)
        m_core->Playing = true;
}

void Tween::TogglePause()
{
    if (m_core && !m_core->Killed)
        m_core->Playing = !m_core->Playing;
}

void Tween::Restart()
{
    if (!m_core || m_core->Killed)
        return;
    m_core->Rewind();
    m_core->Playing = true;
}

void Tween::Goto(float position, bool andPlay)
{
    if (!m_core || m_core->Killed)
        return;
    // Going back means rewinding and then running forward from the start: from 2 s, a jump to 0.5
    // rewinds to 0 first.
    if (position < m_core->Position)
        m_core->Rewind();
    m_core->GotoPosition(position);
    // Set last, so andPlay overrides a Pause or Play made by a callback during the jump.
    m_core->Playing = andPlay;
}

RoutineWaitAwaiter Tween::operator co_await() const
{
    // The lambda holds its own reference, so the core outlives the handle while a routine waits.
    // An empty handle is done at once; a paused tween keeps the routine waiting, and an endless
    // one does so until it is killed.
    std::shared_ptr<Detail::TweenCore> core = m_core;
    return Until([core]() { return !core || core->Killed || core->Complete; });
}

} // namespace Engine
