/*
 * Checks the weekly reward display: a copy of a badge's reward moves to the middle of the screen,
 * is paid there and disappears, while the badge stays. OverlayManager builds the overlay from the
 * template set in SetUp and returns a tween; stepping the app plays it and fires the paid and done
 * callbacks. CopyRewardObject is also called directly, with a picture it accepts and a bare node
 * it refuses.
 */
#include "UI/Rewards/WeeklyRewardOverlay.hpp"

#include "Engine/UI/Image.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "RewardsFixture.hpp"
#include "UI/Rewards/PayoutCounter.hpp"

#include <optional>

using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;
using Norva::UI::OverlayManager;
using SW::UI::Rewards::PayoutCounter;
using SW::UI::Rewards::WeeklyRewardOverlay;

namespace
{
class WeeklyRewardOverlayTest : public RewardsFixture
{
protected:
    void SetUp() override
    {
        RewardsFixture::SetUp();
        Engine::Node* overlays = Child("Overlays");
        overlays->GetComponent<Engine::UI::RectTransform>()->Stretch();
        m_manager =
            Engine::SceneManager::ActiveScene()->CreateNode("OverlayManager")->AddComponent<OverlayManager>();
        m_manager->m_container = overlays;
        m_manager->m_weeklyRewardOverlayTemplate = WeeklyRewardOverlay::CreateTemplate();
        m_badgeReward = PayoutCounter::Create(Child("Badge", {200, 200}), "Reward");
        m_badgeReward->Setup({PayoutType::Jokers_D, 3});
        // Half size and far from the middle, so that the copy has to move and grow before it
        // matches what the test expects at the payout.
        m_badgeReward->GetNode()->SetLocalScale(0.5f);
        auto* rect = m_badgeReward->GetNode()->GetComponent<Engine::UI::RectTransform>();
        rect->SetAnchoredPosition({-350, 700});
        m_app->Step(CT_FRAME);
    }
    OverlayManager* m_manager = nullptr;
    PayoutCounter* m_badgeReward = nullptr;
};
} // namespace

TEST_F(WeeklyRewardOverlayTest, TheCopyComesToTheMiddleIsPaidPulsesAndGoes)
{
    float paidAt = -1, doneAt = -1, t = 0;
    std::optional<Payout> copied;
    Engine::Vector3 copyAtPayout;
    float scaleAtPayout = 0;
    Engine::Sequence tween = OverlayManager::TweenDisplayWeeklyReward(
        m_badgeReward->GetNode(), 1.0f,
        [&](Engine::Node* c)
        {
            // t is raised after each step, so a callback reads the time at which its frame began.
            // That can be one frame, about 0.017 s, early, which the tolerance of 0.03 s allows
            // for.
            paidAt = t;
            if (const auto* counter = c->GetComponent<PayoutCounter>())
                copied = counter->GetPayout();
            copyAtPayout = c->Position();
            scaleAtPayout = c->LocalScale().x;
        },
        [&] { doneAt = t; });
    ASSERT_TRUE(tween.IsValid());
    std::vector<WeeklyRewardOverlay*> overlays;
    m_canvas->GetComponentsInChildren(overlays);
    ASSERT_EQ(overlays.size(), 1u);
    auto weak = overlays[0]->GetNode()->WeakFromThis();
    // The negative start values mean not yet called; if the end never comes, the loop stops after
    // 3 s and the checks below fail on -1.
    while (doneAt < 0 && t < 3.0f)
    {
        m_app->Step(CT_FRAME);
        t += CT_FRAME;
    }
    EXPECT_NEAR(paidAt, 0.35f, 0.03f);
    EXPECT_NEAR(doneAt, 1.0f, 0.03f);
    // A counter of the same payout, in the middle of the screen, grown to 1.5.
    EXPECT_EQ(copied, (Payout{PayoutType::Jokers_D, 3}));
    // Half of the 1080 by 1920 screen.
    EXPECT_NEAR(copyAtPayout.x, 540.0f, 2.0f);
    EXPECT_NEAR(copyAtPayout.y, 960.0f, 2.0f);
    EXPECT_NEAR(scaleAtPayout, 1.5f, 0.05f);
    m_app->Step(CT_FRAME);
    EXPECT_TRUE(weak.expired() || weak.lock()->IsDestroyed());
    // The badge keeps its own reward.
    EXPECT_FALSE(m_badgeReward->GetNode()->IsDestroyed());
    EXPECT_EQ(m_log->Count(Engine::LogLevel::Error, ""), 0u);
}

TEST_F(WeeklyRewardOverlayTest, APictureIsCopiedAndAnythingElseIsRefusedWithAnError)
{
    Engine::Node* grandPrize = Child("GrandPrize", {180, 120});
    grandPrize->AddComponent<Engine::UI::Image>()->SetColor({1, 0, 0, 1});
    Engine::Node* copy = WeeklyRewardOverlay::CopyRewardObject(grandPrize, m_canvas);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Engine::UI::Image>()->GetColor(), (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(copy->GetComponent<Engine::UI::RectTransform>()->Size(), (Engine::Vector2{180, 120}));

    // Child adds nothing but a RectTransform, so this node has neither a counter nor an image to
    // copy.
    EXPECT_EQ(WeeklyRewardOverlay::CopyRewardObject(Child("Empty"), m_canvas), nullptr);
    EXPECT_EQ(m_log->Count(Engine::LogLevel::Error, "neither a payout counter nor a picture"), 1u);

    m_manager->m_weeklyRewardOverlayTemplate = nullptr;
    EXPECT_FALSE(OverlayManager::TweenDisplayWeeklyReward(grandPrize, 1.0f, {}, {}).IsValid());
}
