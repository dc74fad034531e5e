/*
 * Checks how a payout becomes a picture, a text and a ribbon, and how the counter showing it
 * moves. The first tests call the static mapping functions directly and need no scene. The later
 * ones create a counter on the fixture's canvas, call Setup with a payout and step the app through
 * a flight and a disappearance. Setup has to come before the reads, because it chooses what the
 * counter displays.
 */
#include "UI/Rewards/PayoutCounter.hpp"

#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "RewardsFixture.hpp"
#include "UI/Rewards/RewardContainerArt.hpp"

#include <chrono>
#include <string>
#include <vector>

using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;
using SW::UI::Rewards::PayoutCounter;
using SW::UI::Rewards::RewardContainerArt;

// Each tier includes its upper bound: 100, 500, 1000, 2500 and 5000 still belong to the lower
// tier, and one coin more moves up. Negative amounts count as tier 0, and everything above 5000
// stays at tier 5.
TEST(PayoutCounterLogic, CoinPicturesGoUpWithTheAmount)
{
    const struct
    {
        std::int64_t Amount;
        int Tier;
    } cases[] = {{0, 0},    {100, 0},  {101, 1},  {500, 1},  {501, 2}, {1000, 2},         {1001, 3},
                 {2500, 3}, {2501, 4}, {5000, 4}, {5001, 5}, {-5, 0},  {2'000'000'000, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(PayoutCounter::CoinTier(c.Amount), c.Tier) << c.Amount;
    // Fewer pictures than tiers: the tier wraps round them; none gives no picture.
    EXPECT_EQ(PayoutCounter::CoinPictureIndex(5001, 4), 1);
    EXPECT_EQ(PayoutCounter::CoinPictureIndex(2500, 6), 3);
    // With no pictures there is nothing to take a remainder by, so -1 stands for no picture.
    EXPECT_EQ(PayoutCounter::CoinPictureIndex(2500, 0), -1);
}

TEST(PayoutCounterLogic, CountsAndDurationsAreWrittenByKind)
{
    // Fixed suffixes keep the expected texts independent of the translations. The resolver is
    // shared by all users of UIText, so it is removed again at the end of the test.
    SW::UI::UIText::SetResolver(
        [](const std::string& key)
        {
            return key == "timer.suffix.day"      ? "d"
                   : key == "timer.suffix.hour"   ? "h"
                   : key == "timer.suffix.minute" ? "m"
                                                  : "s";
        });
    // Timed payouts hold minutes. The largest unit that fits is used and the number rounded: 60
    // gives 1h, 1440 gives 1d, and 2880 + 600 = 3480 minutes are about 2.4 days and give 2d.
    const struct
    {
        Payout P;
        std::string Text;
        PayoutCounter::Ribbon Ribbon;
    } cases[] = {
        {{PayoutType::Coins, 2500}, "2500", PayoutCounter::Ribbon::None},
        {{PayoutType::Jokers_C, 3}, "3", PayoutCounter::Ribbon::None},
        {{PayoutType::Lives, 1}, "1", PayoutCounter::Ribbon::None},
        {{PayoutType::LimitedTimeInfiniteLives, 60}, "1h", PayoutCounter::Ribbon::Lives},
        {{PayoutType::LimitedTimeInfiniteLives, 30}, "30m", PayoutCounter::Ribbon::Lives},
        // one unit only, rounded: an hour and a half shows as 2h
        {{PayoutType::LimitedTimeInfiniteBoosters_A, 90}, "2h", PayoutCounter::Ribbon::Infinite},
        {{PayoutType::LimitedTimeInfiniteBoosters_B, 1440}, "1d", PayoutCounter::Ribbon::Infinite},
        {{PayoutType::LimitedTimeSpecialItemCombo, 2880 + 600}, "2d", PayoutCounter::Ribbon::Infinite},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PayoutCounter::CountText(c.P), c.Text) << Norva::Features::Economy::ToString(c.P.Type);
        EXPECT_EQ(PayoutCounter::RibbonOf(c.P.Type), c.Ribbon);
    }
    SW::UI::UIText::SetResolver(nullptr);
}

// Only coins choose from the list that is passed in, by tier: 2500 takes index 3 and 2501 index 4.
// The other kinds have a fixed icon, and a timed kind uses the picture of the plain one.
TEST(PayoutCounterLogic, EachKindHasItsPicture)
{
    const std::vector<std::string> coins{"c0", "c1", "c2", "c3", "c4", "c5"};
    EXPECT_EQ(PayoutCounter::PictureOf({PayoutType::Coins, 2500}, coins), "c3");
    EXPECT_EQ(PayoutCounter::PictureOf({PayoutType::Coins, 2501}, coins), "c4");
    EXPECT_EQ(PayoutCounter::PictureOf({PayoutType::Jokers_A, 1}, coins), "ui/icons/joker_A");
    EXPECT_EQ(PayoutCounter::PictureOf({PayoutType::LimitedTimeInfiniteBoosters_B, 5}, coins),
              "ui/icons/booster_B");
    EXPECT_EQ(PayoutCounter::PictureOf({PayoutType::LimitedTimeInfiniteLives, 5}, coins), "ui/icons/life");
    EXPECT_EQ(PayoutCounter::PictureOf({PayoutType::Coins, 5}, {}), "");
}

// The tests with a fixture need a suite name of their own, because GoogleTest does not allow TEST
// and TEST_F to be mixed in one suite.
class PayoutCounterTest : public RewardsFixture
{
};

TEST_F(PayoutCounterTest, TheShippedCoinPicturesFollowTheTiers)
{
    const auto pictures = RewardContainerArt::CoinPictures();
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(PayoutCounter::CT_COIN_TIERS));
    PayoutCounter* counter = PayoutCounter::Create(m_canvas, "Counter");
    counter->Setup({PayoutType::Coins, 2500});
    EXPECT_EQ(counter->PictureName(), pictures[3]);
    EXPECT_TRUE(counter->m_countLabel->GetNode()->ActiveSelf());
    EXPECT_EQ(counter->m_countLabel->GetText(), "2500");
    counter->Setup({PayoutType::Coins, 2501});
    EXPECT_EQ(counter->PictureName(), pictures[4]);

    // The same counter is set up again, so Setup must also hide the count left by the coins. The
    // 120 minutes appear on the ribbon as 2h.
    counter->Setup({PayoutType::LimitedTimeInfiniteLives, 120});
    EXPECT_FALSE(counter->m_countLabel->GetNode()->ActiveSelf());
    EXPECT_TRUE(counter->m_ribbon->GetNode()->ActiveSelf());
    EXPECT_TRUE(counter->m_infiniteSymbol->GetNode()->ActiveSelf());
    EXPECT_EQ(counter->m_ribbonLabel->GetText(), "2h");
    EXPECT_EQ(m_log->Count(Engine::LogLevel::Error, ""), 0u);
}

TEST_F(PayoutCounterTest, AFlightFadesInGrowsAndEndsAtItsDestination)
{
    PayoutCounter* counter = PayoutCounter::Create(m_canvas, "Counter");
    counter->Setup({PayoutType::Jokers_B, 2});
    // One frame lets the layout place the new counter before the flight begins.
    m_app->Step(CT_FRAME);
    bool done = false;
    const Engine::Vector3 from{200, 300, 0}, to{800, 1500, 0};
    counter->Fly(from, to, 0.5f, 0.3f, [&done] { done = true; });
    m_app->Step(CT_FRAME);
    EXPECT_NEAR(counter->GetNode()->Position().x, from.x, 1.0f); // moves only after 5 percent
    EXPECT_LT(counter->m_group->Alpha, 1.0f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(counter->m_group->Alpha, 1.0f); // faded in within the first tenth
    // StepUntil gives the time it stepped. With the 0.1 seconds and the single frame already
    // spent, the sum must come to the flight's 0.5 seconds.
    const float t = StepUntil([&] { return done; }, 2.0f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(t + 0.1f + CT_FRAME, 0.5f, 0.05f);
    m_app->Step(CT_FRAME); // the layout places it
    EXPECT_NEAR(counter->GetNode()->Position().x, to.x, 1.0f);
    EXPECT_NEAR(counter->GetNode()->Position().y, to.y, 1.0f);
    EXPECT_NEAR(counter->GetNode()->LocalScale().x, 1.0f, 1e-3f);

    // Disappearing shrinks the counter and fades it out, and both must have reached zero once the
    // callback has run.
    bool gone = false;
    counter->Disappear(0.25f, [&gone] { gone = true; });
    StepUntil([&] { return gone; }, 1.0f);
    EXPECT_TRUE(gone);
    EXPECT_NEAR(counter->GetNode()->LocalScale().x, 0.0f, 1e-3f);
    EXPECT_NEAR(counter->m_group->Alpha, 0.0f, 1e-3f);
}
