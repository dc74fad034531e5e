#include "Appendix/AppToolkit.hpp"

#include "Appendix/Player.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/CrashContext.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Storage/BinaryDate.hpp"
#include "Storage/PrefStorage.hpp"

#include <gtest/gtest.h>
#include <map>

namespace
{
using Keel::Storage::BinaryDate;
using Keel::Storage::PrefStorage;
using SW::Appendix::AppToolkit;
using SW::Appendix::Player;

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t CT_NOW = 1700000000;

class AppToolkitTest : public ::testing::Test
{
protected:
    AppToolkitTest() { Engine::Clock::SetUtcOffset(0); }
    ~AppToolkitTest() override
    {
        Engine::Clock::UseSystemTimeZone();
        Engine::CrashContext::Reset();
    }
    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedClock m_clock{static_cast<double>(CT_NOW)};
};

TEST_F(AppToolkitTest, ALaunchDayIsCountedOncePerLocalCalendarDay)
{
    struct Case
    {
        const char* What;
        std::int32_t UtcOffset;
        // Launches, in seconds after CT_NOW.
        std::vector<std::int64_t> Launches;
        std::int32_t Days;
    } cases[] = {
        {"one launch", 0, {0}, 1},
        {"twice the same day", 0, {0, 3600}, 1},
        {"two days", 0, {0, 86400}, 2},
        // 22:13 and 01:00 the next day are two days, though not 24 hours apart.
        {"across midnight", 0, {0, 10000}, 2},
        // Two hours ahead of UTC the same two moments are 00:13 and 02:59 of one local day.
        {"one local day across a UTC midnight", 7200, {0, 10000}, 1},
        {"three days with a repeat", 0, {0, 86400, 90000, 2 * 86400}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        m_store.Store().DeleteAll();
        Engine::Clock::SetUtcOffset(c.UtcOffset);
        for (const std::int64_t at : c.Launches)
        {
            Engine::Clock::SetNow(static_cast<double>(CT_NOW + at));
            AppToolkit::TrackAppLaunch();
        }
        EXPECT_EQ(AppToolkit::GetLaunchDays(), c.Days);
    }
}

TEST_F(AppToolkitTest, ACorruptLastLaunchDateStartsTheCountAgain)
{
    PrefStorage::SetInt(AppToolkit::PF_LAUNCH_DAYS, 7);
    PrefStorage::SetString(AppToolkit::PF_LAUNCH_LAST_DATE, "yesterday");
    AppToolkit::TrackAppLaunch();
    EXPECT_EQ(AppToolkit::GetLaunchDays(), 1);
    // A sound last date of another day goes on from the stored count.
    PrefStorage::SetInt(AppToolkit::PF_LAUNCH_DAYS, 7);
    BinaryDate::Write(AppToolkit::PF_LAUNCH_LAST_DATE, BinaryDate::FromUnixLocal(CT_NOW - 86400));
    AppToolkit::TrackAppLaunch();
    EXPECT_EQ(AppToolkit::GetLaunchDays(), 8);
}

TEST_F(AppToolkitTest, TheInstallationIsStoredOnceAndLoggedAtEveryLaunch)
{
    Engine::Log::Capture log;
    AppToolkit::TrackAppLaunch();
    EXPECT_EQ(AppToolkit::GetInstallVersion(), "0.1");
    const auto installed = PrefStorage::GetString(AppToolkit::PF_INSTALL_DATE);
    ASSERT_TRUE(installed);
    Engine::Clock::SetNow(static_cast<double>(CT_NOW + 5 * 86400));
    PrefStorage::SetString(AppToolkit::PF_INSTALL_VERSION, "0.0.9");
    AppToolkit::TrackAppLaunch();
    EXPECT_EQ(AppToolkit::GetInstallVersion(), "0.0.9");
    EXPECT_EQ(PrefStorage::GetString(AppToolkit::PF_INSTALL_DATE), installed);
    // Half an installation record is written again whole.
    PrefStorage::Delete(AppToolkit::PF_INSTALL_DATE);
    AppToolkit::TrackAppLaunch();
    EXPECT_EQ(AppToolkit::GetInstallVersion(), "0.1");
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "[QT4] Installed version: 0.1"), 2u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "[QT4] Installed version: 0.0.9"), 1u);
}

TEST_F(AppToolkitTest, PauseMomentAndTheHighestLevel)
{
    EXPECT_EQ(AppToolkit::GetLastAppPause(), 0);
    AppToolkit::TrackAppPause();
    EXPECT_EQ(AppToolkit::GetLastAppPause(), CT_NOW);
    AppToolkit::TrackHighestReachedLevel(12);
    AppToolkit::TrackHighestReachedLevel(4);
    EXPECT_EQ(AppToolkit::GetHighestReachedLevel(), 12);
    EXPECT_EQ(AppToolkit::GetGAID(), "");
    EXPECT_EQ(AppToolkit::GetIDFA(), "");
}

TEST_F(AppToolkitTest, UserPropertiesBecomeTheCrashReportsCustomKeys)
{
    auto keys = []
    {
        std::map<std::string, std::string> out;
        for (const auto& [name, value] : Engine::CrashContext::CustomKeys())
            out[name] = value;
        return out;
    };
    Player::SetUsername("Ada", false);
    AppToolkit::RefreshUserProperties();
    auto first = keys();
    EXPECT_EQ(first["user_id"], Player::GetUserID());
    EXPECT_EQ(first["user_name"], "Ada");
    EXPECT_EQ(first["team_id"], "");
    EXPECT_EQ(first["content_version"], "1");
    EXPECT_EQ(first["locale"], "en-US");
    EXPECT_EQ(first["progress_level"], "1");
    // Never stored: "unknown"; stored empty: empty.
    EXPECT_EQ(first["install_version"], "unknown");
    EXPECT_EQ(first["app_rating"], "unknown");
    EXPECT_EQ(Engine::CrashContext::CustomKeys()[0].first, "user_id");
    EXPECT_EQ(Engine::CrashContext::CustomKeys()[2].first, "team_id");

    Player::JoinTeam("team-9", "Nine");
    Player::ReachNextLevel();
    Player::SetAppRating(SW::Appendix::Rating::Dislike);
    PrefStorage::SetString(AppToolkit::PF_INSTALL_VERSION, "");
    AppToolkit::RefreshUserProperties();
    auto second = keys();
    EXPECT_EQ(second["team_id"], "team-9");
    EXPECT_EQ(second["progress_level"], "2");
    EXPECT_EQ(second["install_version"], "");
    EXPECT_EQ(second["app_rating"], "dislike");
}

} // namespace
