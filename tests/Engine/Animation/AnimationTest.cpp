/*
 * Checks curves on their own first, then clips played by a component in a live scene. Each scene
 * test creates an App before its nodes, feeds frames of chosen length to Step, and reads back the
 * properties that the clip drives. Event names are recorded through a subscription, which lasts
 * only while its token is held.
 */
#include "Engine/Animation/Animation.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

TEST(AnimationCurveTest, InterpolatesBetweenKeysAndHoldsOutside)
{
    // The line climbs 5 per second, so time 0.5 gives 2.5; outside the keys the end values 0 and
    // 10 hold.
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 10.0f);
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // A straight line would also give 0.5 at the midpoint, so it is this sample near the start
    // that proves the slow beginning.
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);
    AnimationCurve steps({{1, 2, 0, 0}, {2, 4, 0, 0}, {4, 1, 0, 0}});
    // A time that falls exactly on a key must give that key's value, including the last key.
    EXPECT_FLOAT_EQ(steps.Evaluate(2), 4.0f);
    EXPECT_FLOAT_EQ(steps.Evaluate(4), 1.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

TEST(AnimationTest, ClipsAnimatePropertiesAndRaiseTheirEndEventOnce)
{
    App app;
    Node* view = SceneManager::ActiveScene()->CreateNode("view");
    view->AddComponent<UI::RectTransform>();
    auto* group = view->AddComponent<UI::CanvasGroup>();
    Node* panel = view->CreateChild("Panel");
    panel->AddComponent<UI::RectTransform>();

    auto open = std::make_shared<AnimationClip>("open");
    // An empty path addresses the node that holds the Animation; "Panel" addresses its child of
    // that name.
    open->AddCurve("", "alpha", AnimationCurve::Linear(0, 0, 0.5f, 1))
        .AddCurve("Panel", "localScale", AnimationCurve::Linear(0, 0.5f, 0.5f, 1))
        .AddCurve("Panel", "anchoredPosition.y", AnimationCurve::Linear(0, -100, 0.5f, 0))
        .AddEvent(0.0f, "started")
        .AddEvent(0.5f, "OnOpenAnimationFinished");
    auto* animation = view->AddComponent<Animation>();
    animation->AddClip(open);

    std::vector<std::string> events;
    auto token = animation->OnEvent.Subscribe([&](const std::string& name) { events.push_back(name); });
    int finished = 0;
    animation->AddEventHandler("OnOpenAnimationFinished", [&] { ++finished; });

    ASSERT_TRUE(animation->Play("open"));
    // Play applies the clip at time zero at once, before any frame has run.
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
    // Halfway through the 0.5 s clip: scale is 0.5 + 0.5 * 0.5 = 0.75, and y has come from -100 to
    // -50.
    app.Step(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 0.75f);
    EXPECT_FLOAT_EQ(panel->GetComponent<UI::RectTransform>()->AnchoredPosition().y, -50.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"started"}));
    // Together these steps run well past the end at 0.5 s; the surplus time must not raise the end
    // event again.
    app.Step(0.3f);
    app.Step(1.0f);
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "OnOpenAnimationFinished"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST(AnimationTest, OneLongFrameStillFiresEveryEventAndPlayFromAnEventIsSafe)
{
    App app;
    Node* node = SceneManager::ActiveScene()->CreateNode("n");
    auto clip = std::make_shared<AnimationClip>("blink");
    clip->AddCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1))
        .AddEvent(0.2f, "a")
        .AddEvent(0.6f, "b")
        .AddEvent(1.0f, "end");
    auto close = std::make_shared<AnimationClip>("close");
    close->AddCurve("", "localPosition.x", AnimationCurve::Linear(0, 5, 1, 6));
    auto* animation = node->AddComponent<Animation>();
    animation->AddClip(clip);
    animation->AddClip(close);
    std::vector<std::string> events;
    auto token = animation->OnEvent.Subscribe(
        [&](const std::string& name)
        {
            events.push_back(name);
            // Starts another clip from inside the event callback. "end" at 1.0 lies within the
            // same long frame, but it must not be raised once "blink" has been replaced.
            if (name == "b")
                animation->Play("close");
        });
    animation->Play("blink");
    // Raises the cap on frame length so that the 5 s step is not cut short and spans all of the
    // clip's events.
    Time::SetMaximumDeltaTime(10.0f);
    app.Step(0.1f);
    app.Step(5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(animation->IsPlaying("close"));
    // The new clip stands at its first key, 5: the rest of the long frame is not carried over into
    // it.
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 5.0f);
    Log::Capture capture;
    EXPECT_FALSE(animation->Play("missing"));
    EXPECT_TRUE(capture.Contains("missing"));
}
