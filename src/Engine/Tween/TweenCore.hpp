#pragma once

#include "Engine/Tween/Ease.hpp"

#include <functional>
#include <limits>
#include <memory>

namespace Engine
{

class Node;

enum class LoopType
{
    Restart,     // every loop starts again from the start value
    Yoyo,        // every other loop plays backwards
    Incremental, // every loop continues from where the last one ended
};

namespace Detail
{

// The state behind a Tween handle. Time is tracked as one absolute position on the tween's own
// timeline (delay included), in double precision: moving to a position fires, in order, every
// start, loop end and completion passed on the way, so a long frame skips nothing and long
// chains do not drift.
class TweenCore : public std::enable_shared_from_this<TweenCore>
{
public:
    virtual ~TweenCore() = default;

    double Delay = 0.0;
    double Duration = 0.0; // one loop
    int Loops = 1;         // -1: forever
    LoopType Loop = LoopType::Restart;
    Ease EaseType = Ease::Linear;
    float Overshoot = Easing::kDefaultOvershoot;
    std::function<float(float)> CustomEase;
    bool Unscaled = false;
    bool AutoKill = true;
    bool Playing = true;
    bool Relative = false;
    std::weak_ptr<Node> Link;
    bool Linked = false;

    std::function<void()> OnStartCallback;
    std::function<void()> OnUpdateCallback;
    std::function<void()> OnStepCompleteCallback;
    std::function<void()> OnCompleteCallback;
    std::function<void()> OnKillCallback;

    double Position = 0.0;
    int CompletedLoops = 0;
    bool Started = false;
    bool Complete = false;
    bool Killed = false;
    TweenCore* Parent = nullptr; // the sequence that owns it

    double FullDuration() const
    {
        if (Loops < 0)
            return std::numeric_limits<double>::infinity();
        return Delay + Duration * Loops;
    }
    // Length inside a sequence (a nested endless loop counts once).
    double LengthInSequence() const { return Delay + Duration * (Loops < 0 ? 1 : Loops); }
    bool LinkDead() const;

    // Moves to `position` on this tween's timeline, firing what lies on the way.
    void GotoPosition(double position);
    // Back to the start for a parent's restart loop: start values are restored, callbacks rearmed.
    void Rewind();
    void Kill(bool complete);
    float EasedFraction(float fraction) const;

protected:
    // Captures start values the first time the tween starts.
    virtual void OnFirstStart() {}
    // Shows the state at `loopTime` (0..Duration) of loop `loopIndex`.
    virtual void Apply(double loopTime, int loopIndex) = 0;
    virtual void OnRewind() { Apply(0.0, 0); }
};

} // namespace Detail
} // namespace Engine
