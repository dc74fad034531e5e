/*
 * Checks single tweens from start to end: values at chosen times, delays, loops, killing, pausing,
 * and the shortcuts that move, turn, scale, punch and shake nodes. The fixture's Advance moves the
 * clock and the TweenManager by exact amounts, while the tests about time scale and node
 * destruction run App frames instead. Tweens made by the fixture read and write its value field,
 * which the assertions then inspect. Path and PunchOffset are also evaluated directly, without a
 * running tween.
 */
#include "Engine/App/App.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Engine/Tween/Tweens.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class TweenTest : public ::testing::Test
{
protected:
    App app;
    float value = 0.0f;
    // A negative unscaled stands for "same as seconds", so a call with one argument moves both
    // kinds of time alike.
    void Advance(float seconds, float unscaled = -1.0f)
    {
        Time::Advance(unscaled < 0 ? seconds : unscaled);
        TweenManager::Main().Update(seconds, unscaled < 0 ? seconds : unscaled);
    }
    // The start value is not passed in: the getter supplies it when the tween starts, so changes
    // to value before then count.
    Tween MakeValueTween(float to, float duration)
    {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
};
} // namespace

TEST_F(TweenTest, ValuesAtStepBoundaries)
{
    Tween tween = MakeValueTween(10.0f, 1.0f).SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_TRUE(tween.IsComplete());
    // The handle can still be asked after the tween has been removed, and it goes on reporting
    // completion.
    EXPECT_FALSE(tween.IsActive()) << "auto-killed once complete";
    Advance(1.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndTheStartValueIsReadWhenItStarts)
{
    value = 4.0f;
    MakeValueTween(8.0f, 1.0f);
    value = 0.0f; // changed before the tween's first update
    Advance(0.5f);
    EXPECT_FLOAT_EQ(value, 6.0f); // 0 + 8 * OutQuad(0.5)
}

TEST_F(TweenTest, DelayLoopsAndCallbacks)
{
    int starts = 0, steps = 0, completes = 0;
    // The delay fills 0 to 0.5, then the loops run forwards to 1.0, backwards to 1.5 and forwards
    // to 2.0.
    Tween tween = MakeValueTween(1.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetDelay(0.5f)
                      .SetLoops(3, LoopType::Yoyo)
                      .OnStart([&] { ++starts; })
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
    Advance(0.4f);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(value, 0.0f);
    Advance(0.35f); // 0.25 into the first loop
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Advance(0.5f); // 0.25 into the second, backwards
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(steps, 1);
    // One frame covers the rest of the second loop and the whole third, so the step callback must
    // fire twice here while the completion fires once.
    Advance(10.0f);
    EXPECT_FLOAT_EQ(value, 1.0f) << "three yoyo loops end forwards";
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, RestartAndIncrementalLoops)
{
    MakeValueTween(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    Advance(1.25f);
    // A quarter into the second loop, which begins again at 0.
    EXPECT_FLOAT_EQ(value, 0.25f);

    float spin = 0.0f;
    Tweens::To([&] { return spin; }, [&](float v) { spin = v; }, -360.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Advance(2.5f);
    // Incremental loops continue from where the last one ended: 2.5 loops * -360 = -900. The count
    // of -1 keeps the tween running.
    EXPECT_FLOAT_EQ(spin, -900.0f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting)
{
    int completes = 0;
    Tween a = MakeValueTween(5.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Advance(0.2f);
    a.Kill();
    // Killing leaves the value where it was, 5 * 0.2 = 1, and skips the completion callback.
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(a.IsActive());
    Advance(1.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);

    Tween b = MakeValueTween(9.0f, 1.0f).OnComplete([&] { ++completes; });
    // No update has run yet, but killing with true still jumps to the end value and calls back.
    // The second such call finds nothing left to complete.
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 9.0f);
    EXPECT_EQ(completes, 1);
    b.Kill(true);
    EXPECT_EQ(completes, 1);
    // A default handle refers to no tween.
    Tween empty;
    empty.Kill(); // harmless
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroUnscaledOnesRun)
{
    float scaled = 0.0f, unscaled = 0.0f;
    Tweens::FromTo(0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::FromTo(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
    Time::SetTimeScale(0.0f);
    app.RunFrames(30);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    // Thirty frames of 1/60 s make 0.5 s of unscaled time, although scaled time stood still.
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, NodeShortcutsDieWithTheirNode)
{
    Node* node = SceneManager::ActiveScene()->CreateNode("n");
    Tween move = Tweens::LocalMove(node, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween scale = Tweens::Scale(node, 2.0f, 1.0f);
    app.RunFrames(6);
    // Six frames of 1/60 s are a tenth of the duration, so x is 10 * 0.1 = 1.
    EXPECT_NEAR(node->LocalPosition().x, 1.0f, 1e-3f);
    Node::Destroy(node);
    app.Step();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    // Zero shows that both tweens were already removed along with the node.
    EXPECT_EQ(TweenManager::Main().KillLinkedTo(node), 0);
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrSpinBeyond360)
{
    Node* node = SceneManager::ActiveScene()->CreateNode("n");
    Tweens::Rotate(node, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_NEAR(node->EulerAngles().y, 45.0f, 1e-3f);
    Advance(0.5f);

    Node* spinner = SceneManager::ActiveScene()->CreateNode("spinner");
    // The short way would turn -360 degrees into no movement at all; this mode keeps the full
    // turn.
    Tweens::LocalRotate(spinner, {0, 0, -360}, 1.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_NEAR(spinner->LocalEulerAngles().z, -90.0f, 1e-3f);
    Advance(0.5f);
    // Three quarters of -360 is -270, which reads back as 90.
    EXPECT_NEAR(spinner->LocalEulerAngles().z, 90.0f, 1e-3f) << "three quarters of a turn";
}

TEST_F(TweenTest, PathsPassThroughTheirWaypoints)
{
    for (PathType type : {PathType::Linear, PathType::CatmullRom})
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("n");
        node->SetPosition({0, 0, 0});
        Tween path = Tweens::Path(node, {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, 3.0f, type).SetEase(Ease::Linear);
        // A tiny first step shows that the path begins at the node's own position, which is not
        // among the waypoints passed in.
        Advance(0.0001f);
        EXPECT_NEAR(node->Position().x, 0.0f, 0.01f);
        Advance(3.0f);
        EXPECT_NEAR(node->Position().x, 2.0f, 1e-4f);
        EXPECT_NEAR(node->Position().y, 1.0f, 1e-4f);
    }
    // Constant speed: halfway along three unit segments is the middle of the second.
    Path linear({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, PathType::Linear);
    EXPECT_NEAR(linear.Length(), 3.0f, 1e-5f);
    // Half of the length 3 is 1.5: the first segment uses up 1, leaving 0.5 of the way from (1, 0)
    // to (1, 1).
    const Vector3 middle = linear.Evaluate(0.5f);
    EXPECT_NEAR(middle.x, 1.0f, 1e-5f);
    EXPECT_NEAR(middle.y, 0.5f, 1e-5f);
    // Bezier triples: (waypoint, leaving control, entering control).
    Path bezier({{0, 0, 0}, {3, 0, 0}, {1, 1, 0}, {2, 1, 0}}, PathType::CubicBezier, 20);
    EXPECT_NEAR(bezier.Evaluate(1.0f).x, 3.0f, 1e-5f);
    // Both controls have y = 1 and both ends y = 0, so the middle is 3/8 + 3/8 = 0.75.
    EXPECT_NEAR(bezier.Evaluate(0.5f).y, 0.75f, 0.01f);
}

TEST_F(TweenTest, PunchesAndShakesEndWhereTheyStarted)
{
    Node* node = SceneManager::ActiveScene()->CreateNode("n");
    node->SetLocalPosition({5, 0, 0});
    node->SetLocalScale(1.0f);
    Tweens::PunchScale(node, {-0.5f, -0.5f, -0.5f}, 0.2f, 10, 1.0f);
    Tweens::ShakePosition(node, 0.5f, 10.0f, 20, 90.0f, false, true);
    float maxDeviation = 0.0f;
    // Forty frames are about 0.67 s, longer than both the punch of 0.2 s and the shake of 0.5 s.
    for (int i = 0; i < 40; ++i)
    {
        Advance(1.0f / 60.0f);
        maxDeviation = std::max(maxDeviation, (node->LocalPosition() - Vector3{5, 0, 0}).Magnitude());
    }
    EXPECT_GT(maxDeviation, 1.0f);
    // At most 10 on each of three axes gives a length of at most 10 * sqrt(3), about 17.3.
    EXPECT_LE(maxDeviation, 10.0f * std::sqrt(3.0f) + 1e-3f);
    EXPECT_NEAR((node->LocalPosition() - Vector3{5, 0, 0}).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(node->LocalScale().x, 1.0f, 1e-5f);
    // The punch first goes the punch's way, by its full amount.
    EXPECT_NEAR(Tweens::PunchOffset({1, 0, 0}, 1.0f / 11.0f, 10, 1.0f).x, 1.0f, 1e-5f);
    // The next turning point swings to the opposite side with the last argument at 1, but only
    // back to zero with it at 0.
    EXPECT_LT(Tweens::PunchOffset({1, 0, 0}, 2.0f / 11.0f, 10, 1.0f).x, 0.0f);
    EXPECT_NEAR(Tweens::PunchOffset({1, 0, 0}, 2.0f / 11.0f, 10, 0.0f).x, 0.0f, 1e-5f);
}

TEST_F(TweenTest, PauseAndRestart)
{
    // Without auto-kill the tween stays active after completing, which is what lets Restart be
    // used on it below.
    Tween tween = MakeValueTween(1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Advance(0.5f);
    tween.Pause();
    Advance(0.3f);
    // The 0.3 s spent paused are not counted.
    EXPECT_FLOAT_EQ(value, 0.5f);
    tween.Play();
    Advance(0.6f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());
    tween.Restart();
    // Restart writes the start value at once, before another update, and takes the one read the
    // first time, not the current 1.
    EXPECT_FLOAT_EQ(value, 0.0f);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}
