/*
 * Checks how a Sequence places tweens, gaps and callbacks on one timeline and plays them back. The
 * fixture drives the main TweenManager by hand, so a test chooses the exact length of a frame, and
 * its helpers write names into a log as steps finish or callbacks are reached. Comparing the log
 * with an expected list checks order and count together. The cases cover placement, long frames,
 * carried-over time, nesting, loops and changes made from inside callbacks.
 */
#include "Engine/App/App.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Engine/Tween/Tweens.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
class SequenceTest : public ::testing::Test
{
protected:
    App app;
    std::vector<std::string> log;

    // Updates the tweens without running an App frame, passing the same length as scaled and
    // unscaled time.
    void Advance(double seconds)
    {
        TweenManager::Main().Update(static_cast<float>(seconds), static_cast<float>(seconds));
    }
    // Logs the name when the delay ends, not when it begins. The name is captured by value because
    // the callback runs after this call has returned.
    Tween Step(std::string name, float duration)
    {
        return Tweens::Delay(duration, [this, name] { log.push_back(name); });
    }
    std::function<void()> Mark(std::string name)
    {
        return [this, name] { log.push_back(name); };
    }
};
} // namespace

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksKeepTheirPlaces)
{
    float a = 0, b = 0;
    Sequence seq = Sequence::Create();
    seq.Append(Tweens::FromTo(0, 1, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear))
        .Join(Tweens::FromTo(0, 1, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear))
        .AppendCallback(Mark("after first"))
        .AppendInterval(0.5f)
        .Append(Step("second", 1.0f))
        .Insert(0.25f, Step("inserted", 0.25f))
        .InsertCallback(1.2f, Mark("at 1.2"));
    // The first tween fills 0 to 1 with the joined one beside it, the interval reaches 1.5 and the
    // second step 2.5. The inserted items lie inside that span and do not lengthen it.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    Advance(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f) << "joined: starts with the first";
    Advance(0.5f);
    // At 0.75 only the inserted step, which runs from 0.25 to 0.5, has ended.
    EXPECT_EQ(log, (std::vector<std::string>{"inserted"}));
    Advance(0.5f);
    // At 1.25 the callbacks at 1.0 and 1.2 have been passed. Position on the timeline decides the
    // order, so "inserted" comes first although it was added later.
    EXPECT_EQ(log, (std::vector<std::string>{"inserted", "after first", "at 1.2"}));
    Advance(1.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"inserted", "after first", "at 1.2", "second"}));
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, OneLongFrameFiresEveryCallbackOnceInOrder)
{
    int completes = 0;
    Sequence seq = Sequence::Create();
    for (int i = 0; i < 5; ++i)
        seq.Append(Step("step " + std::to_string(i), 0.1f))
            .AppendCallback(Mark("callback " + std::to_string(i)));
    seq.OnComplete([&] { ++completes; });
    Advance(10.0);
    Advance(10.0);
    // Five steps and five callbacks, and the second long frame adds nothing. Steps stand at even
    // places and their callbacks at the odd places after them.
    ASSERT_EQ(log.size(), 10u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(log[static_cast<std::size_t>(2 * i)], "step " + std::to_string(i));
        EXPECT_EQ(log[static_cast<std::size_t>(2 * i + 1)], "callback " + std::to_string(i));
    }
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, LongChainsDoNotDrift)
{
    // 600 steps of 1/60 s end exactly after 600 frames of 1/60 s: unused time carries over.
    int steps = 0;
    Sequence seq = Sequence::Create();
    for (int i = 0; i < 600; ++i)
        seq.Append(Tweens::Delay(1.0f / 60.0f, [&] { ++steps; }));
    for (int frame = 1; frame <= 599; ++frame)
        Advance(1.0 / 60.0);
    // Rounding may put the end of step 599 just before or just after this moment, so only a lower
    // bound is checked.
    EXPECT_GE(steps, 598);
    EXPECT_FALSE(seq.IsComplete());
    Advance(1.0 / 60.0);
    EXPECT_EQ(steps, 600);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, ValuesCarryAcrossStepsWithinAFrame)
{
    float x = 0;
    Sequence seq = Sequence::Create();
    seq.Append(Tweens::FromTo(0, 1, 0.1f, [&](float v) { x = v; }).SetEase(Ease::Linear))
        .Append(Tweens::FromTo(1, 3, 0.2f, [&](float v) { x = v; }).SetEase(Ease::Linear));
    Advance(0.15); // 0.05 into the second step
    // The second step is a quarter done: 1 + 2 * (0.05 / 0.2) = 1.5.
    EXPECT_NEAR(x, 1.5f, 1e-5f);
}

TEST_F(SequenceTest, EmptySequencesCompleteAtOnceAndNestedOnesPlayInside)
{
    bool emptyDone = false;
    // The handle is a temporary, so the sequence must live on without it, and completion must wait
    // for an update or the callback would be attached too late.
    Sequence::Create().OnComplete([&] { emptyDone = true; });
    Advance(0.016);
    EXPECT_TRUE(emptyDone);

    Sequence inner = Sequence::Create();
    inner.AppendCallback(Mark("inner start")).AppendInterval(0.5f).AppendCallback(Mark("inner end"));
    Sequence outer = Sequence::Create();
    outer.AppendCallback(Mark("outer start")).Append(inner).AppendCallback(Mark("outer end"));
    EXPECT_EQ(TweenManager::Main().ActiveCount(), 1u) << "the inner sequence belongs to the outer one";
    Advance(0.25);
    // The inner sequence starts in the same frame as the outer one, and at 0.25 it is still inside
    // its 0.5 interval.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    Advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(SequenceTest, RestartLoopsRewindTheirTweensAndCallAgain)
{
    float x = 0;
    Sequence seq = Sequence::Create();
    seq.AppendCallback(Mark("loop"))
        .Append(Tweens::FromTo(0, 1, 1.0f, [&](float v) { x = v; }).SetEase(Ease::Linear))
        .SetLoops(3);
    // One full loop and half of the second: the callback has run twice and x has restarted from 0.
    Advance(1.5);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
    EXPECT_EQ(log.size(), 2u);
    // Far more time than the 1.5 left, yet only the third loop is played and x rests at its end
    // value.
    Advance(5.0);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, KillingFromACallbackStopsTheRest)
{
    Sequence seq = Sequence::Create();
    seq.AppendCallback(Mark("first"))
        .AppendCallback([&] { seq.Kill(); })
        .AppendInterval(0.1f)
        .AppendCallback(Mark("never"));
    // The frame is long enough to reach the last callback, so the kill has to take effect in the
    // middle of the update.
    Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));

    // Completing from a callback runs what is left exactly once.
    Sequence other = Sequence::Create();
    other.AppendCallback([&] { other.Complete(); }).AppendInterval(0.5f).AppendCallback(Mark("rest"));
    // This short frame runs the callback that completes the sequence; the long one after it would
    // log "rest" again if the sequence were still playing.
    Advance(0.01);
    Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "rest"}));
}

TEST_F(SequenceTest, PrependShiftsEverything)
{
    Sequence seq = Sequence::Create();
    seq.AppendCallback(Mark("was first")).Prepend(Step("prepended", 0.5f)).PrependInterval(0.25f);
    // The step pushes the callback from 0 to 0.5, then the interval pushes both by 0.25, so the
    // step ends and the callback fires at 0.75.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    Advance(0.5);
    EXPECT_TRUE(log.empty());
    Advance(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"prepended", "was first"}));
}

TEST_F(SequenceTest, ATweenBelongsToOneSequence)
{
    Tween shared = Step("shared", 0.1f);
    Sequence a = Sequence::Create(), b = Sequence::Create();
    a.Append(shared);
    b.Append(shared);
    // The second Append is ignored because the tween already belongs to a, so b stays empty and
    // the name is logged once.
    EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
    Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"shared"}));
}
