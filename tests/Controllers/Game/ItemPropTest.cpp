/*
 * Drives single props on a play field through focusing, flying to a slot, merging, tutorial and
 * interface set-up and velocity punches. Each test starts a tween or changes a state, runs the
 * simulated app for slightly longer than the tween lasts, then reads position, scale, outline and
 * shadow. Some flags are also read straight after the call, because they must change when the
 * flight starts and not when it ends. The scale checks mostly go through a ratio to the prop's
 * initial scale, so they hold for a mesh of another size.
 */
#include "Controllers/Game/PlayfieldFixture.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Engine/Scene/Orientation.hpp"
#include "Engine/Tween/Tweens.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace SW::Controllers::Game::Testing
{
namespace
{
using Engine::Vector3;

class ItemPropTest : public PlayfieldFixture
{
protected:
    // Two simulated seconds let the spawned prop fall and come to rest, so later movement comes
    // from the call under test.
    ItemProp* RestingProp()
    {
        ItemProp* prop = MakeProp();
        prop->Spawn(field->GetRandomSpawnPosition(3), 3, 0);
        Settle(2.0);
        return prop;
    }
    // Reads the x axis alone, which is enough as long as a prop is scaled evenly.
    static float ScaleRatio(ItemProp* prop)
    {
        return prop->GetNode()->LocalScale().x / prop->InitialScale().x;
    }
};

TEST_F(ItemPropTest, FocusScalesAndOutlinesAndUnfocusReturns)
{
    struct Case
    {
        bool startFocused;
        bool focus;
        bool animated;
    };
    // In order: focus at once, focus with animation, animated return from focus, and an animated
    // return on a prop that was not focused, which must change nothing.
    const Case cases[] = {
        {false, true, false}, {false, true, true}, {true, false, true}, {false, false, true}};
    for (const Case& c : cases)
    {
        ItemProp* prop = RestingProp();
        // Zero duration and no animation put the starting state in place before the call being
        // tested.
        prop->ToggleFocus(c.startFocused, false, 0.0f);
        prop->ToggleFocus(c.focus, c.animated, 0.2f);
        if (c.animated && c.focus)
        {
            EXPECT_TRUE(prop->OutlineEnabled()); // the outline comes on first when focusing
        }
        // Longer than the 0.2 second animation, so the end values are compared and not a value on
        // the way.
        app->RunSeconds(0.3);
        const float expected = c.focus ? prop->m_focusScaleFactor : 1.0f;
        EXPECT_NEAR(ScaleRatio(prop), expected, 1e-3f) << c.startFocused << c.focus << c.animated;
        EXPECT_EQ(prop->OutlineEnabled(), c.focus);
        EXPECT_NEAR(prop->OutlineWidth(), c.focus ? prop->m_focusOutlineWidth : 0.0f, 1e-3f);
        // The prop's own width and the renderer's are read separately, since a tween could change
        // one without reaching the other.
        EXPECT_NEAR(prop->GetMeshRenderer()->OutlineWidth, c.focus ? prop->m_focusOutlineWidth : 0.0f, 1e-3f);
    }
}

TEST_F(ItemPropTest, APropFliesToItsSlotAndBackIntoThePile)
{
    ItemProp* prop = RestingProp();
    EXPECT_TRUE(prop->MustBeInPlayground());
    const Vector3 slot = field->ScreenToWorld({270, 120});
    const Vector3 forward = field->GetCamera()->GetNode()->Forward() * -1.0f;
    bool arrived = false;
    prop->Tween_MoveToStorage(slot, forward, 0.1f).OnComplete([&] { arrived = true; });
    // Changes as soon as the flight starts, well before the 0.1 seconds are over.
    EXPECT_FALSE(prop->MustBeInPlayground());
    app->RunSeconds(0.2);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR((prop->Position() - slot).Magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(ScaleRatio(prop), prop->m_storageScaleFactor, 1e-3f);
    EXPECT_FALSE(prop->OutlineEnabled());
    EXPECT_FALSE(prop->GetMeshRenderer()->CastsShadow);
    EXPECT_TRUE(prop->IsIdling());
    // It stays in the slot: kinematic props are not moved by physics or by safety detection.
    field->StartForGame();
    app->RunSeconds(0.5);
    EXPECT_NEAR((prop->Position() - slot).Magnitude(), 0.0f, 0.05f);

    const Vector3 target = field->GetRandomSpawnPosition(11);
    prop->Tween_MoveToPlayground(target, 0.2f);
    EXPECT_TRUE(prop->MustBeInPlayground());
    EXPECT_FALSE(prop->IsIdling());
    // Covers the 0.2 second flight and leaves time to drop into the pile.
    app->RunSeconds(3.0);
    // Measured from the middle of the box floor, so half the width and half the depth are the
    // limits on either side.
    const Vector3 p = prop->Position() - field->BoxBottomCenter();
    EXPECT_LT(std::fabs(p.x), field->BoxWidth() * 0.5f);
    EXPECT_LT(std::fabs(p.z), field->BoxDepth() * 0.5f);
    EXPECT_LT(p.y, 1.0f);
    EXPECT_NEAR(ScaleRatio(prop), 1.0f, 1e-3f);
    EXPECT_TRUE(prop->GetMeshRenderer()->CastsShadow);
}

TEST_F(ItemPropTest, AMergeGathersThenGrowsAndAMagnetFollowsItsTarget)
{
    ItemProp* prop = RestingProp();
    const Vector3 middle = field->ScreenToWorld({270, 150});
    prop->Tween_Merge(middle, 0.1f);
    // Just past the 0.1 second gathering: the prop is already in the middle but has hardly grown.
    // Doubling is complete only after the further 0.15 seconds.
    app->RunSeconds(0.11);
    EXPECT_NEAR((prop->Position() - middle).Magnitude(), 0.0f, 1e-3f);
    EXPECT_LT(ScaleRatio(prop), 1.5f);
    app->RunSeconds(0.15);
    EXPECT_NEAR(ScaleRatio(prop), 2.0f, 1e-3f);

    ItemProp* other = RestingProp();
    Engine::Node* target = field->GetNode()->CreateChild("target");
    target->SetPosition(field->ScreenToWorld({100, 900}));
    other->Tween_MergeToMagnet(target, 0.4f);
    // The target moves while the prop is on its way: the prop still ends on it, shrunk away.
    Engine::Tweens::Move(target, field->ScreenToWorld({400, 800}), 0.2f);
    app->RunSeconds(0.5);
    EXPECT_NEAR((other->Position() - target->Position()).Magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(other->GetNode()->LocalScale().x, 0.0f, 1e-4f);
}

TEST_F(ItemPropTest, TutorialAndInterfaceSetUps)
{
    ItemProp* prop = MakeProp();
    const Vector3 at = field->GetTutorialGridSpawnPosition(0, 0, 3, 1, 1.0f);
    prop->SpawnAsTutorial(at, true, 0.1f);
    EXPECT_FALSE(prop->MustBeInPlayground());
    EXPECT_NEAR(prop->GetNode()->LocalScale().x, 0.0f, 1e-6f);
    app->RunSeconds(0.4);
    EXPECT_NEAR(ScaleRatio(prop), 1.0f, 1e-3f);
    EXPECT_NEAR((prop->Position() - at).Magnitude(), 0.0f, 1e-4f); // kinematic: it does not fall

    ItemProp* shown = MakeProp();
    // Focused first so that the interface set-up has an outline to remove.
    shown->ToggleFocus(true, false, 0.0f);
    shown->SetupForUI(field->ScreenToWorld({270, 600}), {0, 0, 1}, 2.0f, true);
    EXPECT_FALSE(shown->Body()->CollisionsEnabled());
    EXPECT_FALSE(shown->OutlineEnabled());
    EXPECT_FALSE(shown->GetMeshRenderer()->CastsShadow);
    // The size given to SetupForUI is the final local scale, not a factor on the initial scale,
    // hence no ratio here.
    EXPECT_NEAR(shown->GetNode()->LocalScale().x, 2.0f, 1e-5f);
    const auto before = shown->GetNode()->Rotation();
    app->RunSeconds(2.5); // a quarter turn of its slow spin
    // A quarter turn is 90 degrees; asking for 60 leaves room for timing.
    EXPECT_GT(Engine::Orientation::Angle(before, shown->GetNode()->Rotation()), 60.0f);
}

TEST_F(ItemPropTest, AVelocityPunchAlwaysThrowsUpwards)
{
    std::vector<ItemProp*> props;
    for (int i = 0; i < 20; ++i)
    {
        props.push_back(MakeProp());
        props.back()->Spawn(field->GetRandomSpawnPosition(i), i, 0);
    }
    Settle(2.0);
    for (ItemProp* prop : props)
    {
        prop->AddVelocityPunch(10.0f, 20.0f);
        // Read before another frame runs, so neither gravity nor contacts have altered the thrown
        // speed. The 0.01 margins around 10 and 20 absorb rounding.
        const Vector3 v = prop->Body()->LinearVelocity();
        EXPECT_GE(v.y, 0.0f);
        EXPECT_GE(v.Magnitude(), 9.99f);
        EXPECT_LE(v.Magnitude(), 20.01f);
    }
}

} // namespace
} // namespace SW::Controllers::Game::Testing
