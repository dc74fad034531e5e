/*
 * Checks the easing curves as plain functions of progress, without an App or a running tween. One
 * test walks the enum for the end points and the name round trip, another compares single points
 * with known values, and the last samples the Back curves to see how far they leave the 0 to 1
 * range.
 */
#include "Engine/Tween/Ease.hpp"

#include <gtest/gtest.h>

using namespace Engine;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne)
{
    // Relies on the enumerators running without gaps from 0 to InOutBounce; an ease added after
    // that one would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
    {
        const auto ease = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << Easing::Name(ease);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << Easing::Name(ease);
        Ease parsed;
        ASSERT_TRUE(Easing::TryParse(Easing::Name(ease), parsed));
        EXPECT_EQ(parsed, ease);
    }
    Ease unused;
    EXPECT_FALSE(Easing::TryParse("InOutWobble", unused));
}

TEST(EaseTest, KnownValues)
{
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    // For example, OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad at 0.25 is 2 * 0.25 *
    // 0.25 = 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutBack, 0.5f, 0.5f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutCirc, 1.0f, 1.0f},   {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << Easing::Name(c.ease) << " at " << c.t;
}

TEST(EaseTest, BackEasesOvershootByTheirOvershoot)
{
    float peak = 0.0f, dip = 1.0f;
    for (int i = 1; i < 100; ++i)
    {
        const float t = static_cast<float>(i) / 100.0f;
        peak = std::max(peak, Easing::Evaluate(Ease::OutBack, t));
        dip = std::min(dip, Easing::Evaluate(Ease::InOutBack, t));
    }
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(dip, -0.09f);
    // A larger overshoot goes further.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.6f, 4.0f), Easing::Evaluate(Ease::OutBack, 0.6f, 1.70158f));
}
