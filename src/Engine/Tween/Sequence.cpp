/*
 * Lays tweens, callbacks and pauses out on one timeline and plays them as a single tween. The
 * Sequence methods are the building side: Adopt claims a tween, then SequenceCore stores it as an
 * item sorted by start time and updates the length. During play, Apply turns loop time into a
 * target position and moves the items there, forwards or backwards. LastInsertStart links the
 * building calls, since Join and JoinCallback start where it points.
 */
#include "Engine/Tween/Sequence.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Tween/TweenManager.hpp"

#include <algorithm>

namespace Engine
{

namespace Detail
{

void SequenceCore::Insert(double start, std::shared_ptr<TweenCore> tween)
{
    Item item;
    item.Start = std::max(0.0, start);
    item.Tween = std::move(tween);
    item.Order = m_nextOrder++;
    // upper_bound puts the item after those with the same start, so ties play in the order they
    // were added.
    const auto at = std::upper_bound(Items.begin(), Items.end(), item.Start,
                                     [](double s, const Item& other) { return s < other.Start; });
    Items.insert(at, std::move(item));
    LastInsertStart = std::max(0.0, start);
    Recalculate();
}

void SequenceCore::InsertCallback(double start, std::function<void()> callback)
{
    Item item;
    item.Start = std::max(0.0, start);
    item.Callback = std::move(callback);
    item.Order = m_nextOrder++;
    const auto at = std::upper_bound(Items.begin(), Items.end(), item.Start,
                                     [](double s, const Item& other) { return s < other.Start; });
    Items.insert(at, std::move(item));
    LastInsertStart = std::max(0.0, start);
    Recalculate();
}

// Leaves Duration stale, so callers must follow with Insert or Recalculate.
void SequenceCore::ShiftAll(double by)
{
    for (Item& item : Items)
        item.Start += by;
    Length += by;
    LastInsertStart += by;
}

void SequenceCore::Recalculate()
{
    for (const Item& item : Items)
    {
        const double end = item.Tween ? item.Start + item.Tween->LengthInSequence() : item.Start;
        // Length only grows here, which keeps pauses that no item covers: an item ending at 1 plus
        // an interval of 0.5 stays 1.5.
        Length = std::max(Length, end);
    }
    Duration = Length;
}

void SequenceCore::Apply(double loopTime, int loopIndex)
{
    // On odd yoyo loops the time runs back: Duration 2 and loopTime 0.5 give 0.25, flipped to
    // 0.75, so a linear ease targets 1.5. A zero duration counts as finished.
    double fraction = Duration > 0.0 ? loopTime / Duration : 1.0;
    if (Loop == LoopType::Yoyo && (loopIndex % 2) == 1)
        fraction = 1.0 - fraction;
    const double target = Duration > 0.0 ? EasedFraction(static_cast<float>(fraction)) * Duration : 0.0;

    // A nested Apply raises m_generation, so the outer pass sees the mismatch and returns before
    // overwriting the newer position.
    const std::uint64_t generation = ++m_generation;
    if (target >= m_sequencePosition)
    {
        // Items can be added while it plays: walk by index and copy what is used.
        for (std::size_t i = 0; i < Items.size(); ++i)
        {
            const double start = Items[i].Start;
            if (Items[i].Callback)
            {
                if (!Items[i].Fired && start <= target)
                {
                    // Marked before the call, so a nested Apply does not run it again; the copy
                    // stays valid if the callback adds items and the vector moves them.
                    Items[i].Fired = true;
                    std::function<void()> callback = Items[i].Callback;
                    callback();
                    // The callback may have killed, completed or moved the sequence.
                    if (Killed || m_generation != generation)
                        return;
                }
            }
            else
            {
                std::shared_ptr<TweenCore> tween = Items[i].Tween;
                if (target >= start)
                {
                    tween->GotoPosition(target - start);
                    if (Killed || m_generation != generation)
                        return;
                }
            }
        }
    }
    else
    {
        // Going back, later items are undone first, so the earliest has the last word where
        // several drive the same value. Callbacks after the target are only re-armed, not run.
        for (std::size_t i = Items.size(); i-- > 0;)
        {
            if (Items[i].Callback)
            {
                if (Items[i].Start > target)
                    Items[i].Fired = false;
                continue;
            }
            std::shared_ptr<TweenCore> tween = Items[i].Tween;
            // Tweens that never started have nothing to undo; those starting after the target go
            // back to their own 0.
            if (tween->Started)
                tween->GotoPosition(std::max(0.0, target - Items[i].Start));
        }
    }
    m_sequencePosition = target;
}

void SequenceCore::OnRewind()
{
    // Latest first, so that the earliest item's start values win.
    for (std::size_t i = Items.size(); i-- > 0;)
    {
        Items[i].Fired = false;
        if (Items[i].Tween && Items[i].Tween->Started)
            Items[i].Tween->Rewind();
    }
    // Below zero, so that even a target of 0 takes the forward branch and fires callbacks placed
    // at 0.
    m_sequencePosition = -1.0;
}

} // namespace Detail

Sequence Sequence::Create()
{
    auto core = std::make_shared<Detail::SequenceCore>();
    // Linear keeps the items at their laid-out times; another ease would warp the whole timeline.
    core->EaseType = Ease::Linear;
    TweenManager::Main().Add(core);
    Sequence sequence;
    sequence.m_core = std::move(core);
    return sequence;
}

// Call it only when an insert follows: success sets Parent, which bars the tween from joining
// again. Endless tweens are accepted with a warning.
bool Sequence::Adopt(const Tween& tween)
{
    if (!m_core)
        return false;
    const auto& core = tween.Core();
    if (!core || core->Killed)
    {
        Log::Warning("A killed or empty tween cannot join a sequence");
        return false;
    }
    if (core->Parent != nullptr || core.get() == m_core.get())
    {
        Log::Warning("A tween can belong to one sequence only");
        return false;
    }
    if (core->Loops < 0)
        Log::Warning("An endless tween inside a sequence plays one loop");
    core->Parent = m_core.get();
    return true;
}

Sequence& Sequence::Append(const Tween& tween)
{
    if (Adopt(tween))
        Seq()->Insert(Seq()->Length, tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    if (Adopt(tween))
        Seq()->Insert(Seq()->LastInsertStart, tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween)
{
    if (Adopt(tween))
        Seq()->Insert(atPosition, tween.Core());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween)
{
    if (Adopt(tween))
    {
        // Shifting comes first, or the new tween would move too. With Length 2 and a 0.5 tween,
        // old items start 0.5 later and Length becomes 2.5.
        Seq()->ShiftAll(tween.Core()->LengthInSequence());
        Seq()->Insert(0.0, tween.Core());
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (m_core && seconds > 0.0f)
    {
        // A Join after this starts together with the pause, not after it.
        Seq()->LastInsertStart = Seq()->Length;
        Seq()->Length += seconds;
        Seq()->Recalculate();
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (m_core && seconds > 0.0f)
    {
        Seq()->ShiftAll(seconds);
        Seq()->LastInsertStart = 0.0;
        Seq()->Recalculate();
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (m_core)
        Seq()->InsertCallback(Seq()->Length, std::move(callback));
    return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> callback)
{
    if (m_core)
        Seq()->InsertCallback(Seq()->LastInsertStart, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback)
{
    if (m_core)
        Seq()->InsertCallback(atPosition, std::move(callback));
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback)
{
    if (m_core)
    {
        // Restored so that a following Join still lines up with the item added before this
        // callback.
        const double keep = Seq()->LastInsertStart;
        Seq()->InsertCallback(0.0, std::move(callback));
        Seq()->LastInsertStart = keep;
    }
    return *this;
}

} // namespace Engine
