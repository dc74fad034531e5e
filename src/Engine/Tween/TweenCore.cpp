/*
 * Moves a tween along its timeline and fires the events it passes. GotoPosition does the work: it
 * captures start values once, replays the loop ends passed, applies the current state and then
 * completes. Setters and callbacks may kill the tween, so Killed is tested again before further
 * work. Kill(true) goes through GotoPosition too, before it marks the tween dead.
 */
#include "Engine/Tween/TweenCore.hpp"

#include "Engine/Scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::Detail
{

bool TweenCore::LinkDead() const
{
    // An expired Link and one that was not set both lock to null; the flag tells them apart.
    if (!Linked)
        return false;
    const auto node = Link.lock();
    return !node || node->IsDestroyed();
}

float TweenCore::EasedFraction(float fraction) const
{
    return CustomEase ? CustomEase(fraction) : Easing::Evaluate(EaseType, fraction, Overshoot);
}

void TweenCore::GotoPosition(double target)
{
    if (Killed)
        return;
    if (LinkDead())
    {
        Killed = true;
        return;
    }
    const double full = FullDuration();
    target = std::clamp(target, 0.0, full);
    if (Complete && target >= full)
        return;
    const double previous = Position;
    Position = target;

    if (target < Delay)
    {
        if (Started && target < previous)
        {
            CompletedLoops = 0;
            Complete = false;
            Apply(0.0, 0);
        }
        return;
    }
    if (!Started)
    {
        Started = true;
        OnFirstStart();
        if (OnStartCallback)
            OnStartCallback();
        if (Killed)
            return;
    }

    const bool finished = target >= full;
    if (Duration <= 0.0)
    {
        Apply(0.0, std::max(0, Loops - 1));
    }
    else
    {
        const double elapsed = target - Delay;
        int loop;
        double local;
        if (finished)
        {
            // At the very end floor would give one loop too many: with Duration 2, Loops 3 and no
            // delay, position 6 would become loop 3 at 0 instead of loop 2 at 2.
            loop = Loops - 1;
            local = Duration;
        }
        else
        {
            loop = static_cast<int>(std::floor(elapsed / Duration));
            local = elapsed - loop * Duration;
        }
        if (loop < CompletedLoops)
        {
            // Played backwards by a parent: no events on the way back.
            CompletedLoops = loop;
            Complete = false;
        }
        if (loop - CompletedLoops > 1000)
            CompletedLoops = loop - 1; // an endless loop after a huge stall: skip the lost laps
        while (CompletedLoops < loop)
        {
            Apply(Duration, CompletedLoops);
            if (Killed)
                return;
            ++CompletedLoops;
            if (OnStepCompleteCallback)
                OnStepCompleteCallback();
            if (Killed)
                return;
            if (Loop == LoopType::Restart)
                OnRewind();
        }
        Apply(local, loop);
    }
    if (Killed)
        return;
    if (OnUpdateCallback)
        OnUpdateCallback();
    if (finished && !Complete && !Killed)
    {
        Complete = true;
        // Counts the last loop too, so a later step back into it finds loop < CompletedLoops and
        // clears Complete.
        CompletedLoops = std::max(Loops, 1);
        if (OnStepCompleteCallback)
            OnStepCompleteCallback();
        if (OnCompleteCallback && !Killed)
            OnCompleteCallback();
    }
}

void TweenCore::Rewind()
{
    Position = 0.0;
    CompletedLoops = 0;
    Complete = false;
    // Started stays set, so start values are not captured a second time.
    if (Started)
        OnRewind();
}

void TweenCore::Kill(bool complete)
{
    if (Killed)
        return;
    if (complete && !Complete)
    {
        // An endless tween completes at the end of its current loop.
        const double end = Loops < 0 ? Delay + Duration * (CompletedLoops + 1) : FullDuration();
        // FullDuration is infinite here, so GotoPosition cannot finish and the completion callback
        // is called by hand.
        if (Loops < 0)
        {
            GotoPosition(end);
            if (OnCompleteCallback && !Killed)
                OnCompleteCallback();
        }
        else
        {
            GotoPosition(end);
        }
    }
    Killed = true;
    Playing = false;
    if (OnKillCallback)
    {
        // Emptied before the call: if a callback inside GotoPosition has already killed the tween,
        // the outer Kill finds nothing left to fire.
        auto callback = std::move(OnKillCallback);
        OnKillCallback = nullptr;
        callback();
    }
}

} // namespace Engine::Detail
