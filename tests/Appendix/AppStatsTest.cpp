/*
 * Checks the play-time and usage counters of AppStats, which are static and so shared by the tests
 * here. The fixture gives each test a scoped preference store, a reset session and a clock it sets
 * by hand through m_now. Usage is read back through the getters and, for perks, from the store's
 * keys as well.
 */
#include "Appendix/AppStats.hpp"

#include "Engine/Platform/PreferenceStore.hpp"

#include <gtest/gtest.h>

namespace
{
using SW::Appendix::AppStats;
using namespace SW::Models::Game;

class AppStatsTest : public ::testing::Test
{
protected:
    AppStatsTest()
    {
        AppStats::ResetSession();
        AppStats::SetTimeSinceStartupSource([this] { return m_now; });
    }
    // The time source lambda captures this, so it is removed before m_now goes away with the
    // fixture.
    ~AppStatsTest() override { AppStats::SetTimeSinceStartupSource(nullptr); }
    Engine::ScopedPreferenceStore m_store;
    double m_now = 0.0;
};

TEST_F(AppStatsTest, PlayTimeCountsOnlyWhileNotPaused)
{
    m_now = 100;
    AppStats::RefreshTotalPlayTime(true); // pause after 100 s
    m_now = 400;
    AppStats::RefreshTotalPlayTime(false); // resume: the 300 s away do not count
    m_now = 450;
    EXPECT_FLOAT_EQ(AppStats::GetTotalPlayTime(), 150.0f);
}

TEST_F(AppStatsTest, UsageCountsOnlyPositiveAmountsAndKnownPerks)
{
    AppStats::TrackCoinsUsage(100);
    // Zero and negative amounts are ignored, so the total stays at 100 instead of dropping to 80.
    AppStats::TrackCoinsUsage(0);
    AppStats::TrackCoinsUsage(-20);
    AppStats::TrackLivesUsage(1);
    EXPECT_EQ(AppStats::GetCoinsUsage(), 100);
    EXPECT_EQ(AppStats::GetLivesUsage(), 1);
    EXPECT_EQ(AppStats::GetFreeLivesUsage(), 0);

    AppStats::TrackPerkUsage(Joker::D);
    AppStats::TrackPerkUsage(Joker::D);
    AppStats::TrackPerkUsage(Booster::A);
    AppStats::TrackPerkUsage(Powerball::C);
    AppStats::TrackPerkUsage(static_cast<Powerball>(9));
    EXPECT_EQ(AppStats::GetPerkUsage(Joker::D), 2);
    EXPECT_EQ(AppStats::GetPerkUsage(Booster::A), 1);
    EXPECT_EQ(AppStats::GetPerkUsage(Powerball::C), 1);
    EXPECT_EQ(AppStats::GetPerkUsage(static_cast<Powerball>(9)), 0);
    EXPECT_EQ(m_store.Store().GetInt("app.stats.usage.jokers.D", 0), 2);
    EXPECT_EQ(m_store.Store().GetInt("app.stats.usage.powerballs.C", 0), 1);
}

} // namespace
