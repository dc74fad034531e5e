#pragma once

#include "Engine/Tween/Tween.hpp"

#include <functional>
#include <vector>

namespace Engine
{

namespace Detail
{
class SequenceCore : public TweenCore
{
public:
    struct Item
    {
        double Start = 0.0;
        std::shared_ptr<TweenCore> Tween; // or a callback
        std::function<void()> Callback;
        std::uint64_t Order = 0;
        bool Fired = false; // a callback that has run since the last rewind
    };

    void Insert(double start, std::shared_ptr<TweenCore> tween);
    void InsertCallback(double start, std::function<void()> callback);
    void ShiftAll(double by);
    void Recalculate();

    std::vector<Item> Items;
    double LastInsertStart = 0.0;
    double Length = 0.0;

protected:
    void Apply(double loopTime, int loopIndex) override;
    void OnRewind() override;

private:
    double m_sequencePosition = -1.0; // nothing has run yet
    std::uint64_t m_generation = 0;   // detects a callback that moved the sequence itself
    std::uint64_t m_nextOrder = 0;
};
} // namespace Detail

// Tweens, intervals and callbacks laid out on one timeline:
//   Append   starts after everything before it
//   Join     starts together with the item added last
//   Insert   starts at t seconds from the sequence's start
//   AppendInterval   a pause at the end; AppendCallback   an instant action at the end
// A tween added to a sequence is owned and driven by it. An empty sequence completes at once.
class Sequence : public Tween
{
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& JoinCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);

    // The setters again, returning the sequence.
    Sequence& SetEase(Ease ease)
    {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetEase(Ease ease, float overshoot)
    {
        Tween::SetEase(ease, overshoot);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart)
    {
        Tween::SetLoops(loops, loopType);
        return *this;
    }
    Sequence& SetDelay(float seconds)
    {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetUnscaled(bool unscaled = true)
    {
        Tween::SetUnscaled(unscaled);
        return *this;
    }
    Sequence& SetAutoKill(bool autoKill)
    {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence& SetLink(Node* node)
    {
        Tween::SetLink(node);
        return *this;
    }
    Sequence& OnStart(std::function<void()> callback)
    {
        Tween::OnStart(std::move(callback));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback)
    {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    Sequence& OnStepComplete(std::function<void()> callback)
    {
        Tween::OnStepComplete(std::move(callback));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback)
    {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnKill(std::function<void()> callback)
    {
        Tween::OnKill(std::move(callback));
        return *this;
    }

private:
    Detail::SequenceCore* Seq() const { return static_cast<Detail::SequenceCore*>(m_core.get()); }
    bool Adopt(const Tween& tween);
};

} // namespace Engine
