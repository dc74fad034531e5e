#include "Appendix/Player.hpp"

#include "Appendix/RemoteConfig.hpp"
#include "Engine/Core/Guid.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using SW::Appendix::Player;
using SW::Appendix::Rating;
using SW::Models::Game::Booster;

struct Call
{
    std::string userID, username;
    std::optional<std::string> token;
};

class PlayerTest : public ::testing::Test
{
protected:
    PlayerTest()
    {
        // The handler captures this and therefore has to be removed before the fixture is gone. It
        // records the request before it answers, so failed attempts count in m_calls too.
        Player::SetRemoteUserCall(
            [this](const auto&, const std::string& id, const std::string& name,
                   const std::optional<std::string>& token, Player::SuccessCallback ok,
                   Player::ErrorCallback fail)
            {
                m_calls.push_back({id, name, token});
                if (m_failWith)
                    fail(*m_failWith, "backend down");
                else
                    ok();
            });
    }
    ~PlayerTest() override
    {
        Player::SetRemoteUserCall(nullptr);
        // One test sets a locale source, which would otherwise stay in place for the tests that
        // follow.
        Player::SetGameLocaleSource(nullptr);
    }
    Engine::ScopedPreferenceStore m_store;
    std::vector<Call> m_calls;
    // Empty means the remote call succeeds; a value is the error code it fails with.
    std::optional<std::int64_t> m_failWith;
};

TEST_F(PlayerTest, FreshInstallGetsAStableIdAndName)
{
    const std::string id = Player::GetUserID();
    EXPECT_TRUE(Engine::Guid::IsWellFormed(id));
    EXPECT_EQ(Player::GetUserID(), id);
    const std::string name = Player::GetUsername();
    EXPECT_EQ(name, Player::DefaultUsername(id));
    // Reading the same values after reopening shows that they were saved and not just held in
    // memory.
    m_store.Reopen();
    EXPECT_EQ(Player::GetUserID(), id);
    EXPECT_EQ(Player::GetUsername(), name);
    EXPECT_EQ(Player::GetReachedLevel(), 1);
    // Creating and reading the identity does not contact the backend by itself.
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(PlayerTest, DefaultNamesTakeFourDigitsOfTheHash)
{
    // A hash of fewer than four digits gives "Player": search a short one, the space is large.
    std::string shortHash;
    std::string longHash;
    // Tries numbered candidates until both kinds are found. Fewer than four digits means a hash
    // from -999 to 999, which is 1999 values out of about 4.29 billion, so with an even spread the
    // search takes around two million tries.
    for (int i = 0; shortHash.empty() || longHash.empty(); ++i)
    {
        const std::string candidate = "user-" + std::to_string(i);
        // Widened before the sign is dropped, because the lowest 32-bit value has no positive
        // counterpart in 32 bits.
        const auto digits = std::to_string(std::llabs(static_cast<long long>(Player::Hash32(candidate))));
        if (digits.size() < 4 && shortHash.empty())
            shortHash = candidate;
        if (digits.size() >= 4 && longHash.empty())
            longHash = candidate;
    }
    EXPECT_EQ(Player::DefaultUsername(shortHash), "Player");
    const std::string name = Player::DefaultUsername(longHash);
    // Eight characters of "Player_#" and four digits. The digits are the leading ones: a hash of
    // -1234567 gives "Player_#1234".
    ASSERT_EQ(name.size(), 12u);
    EXPECT_TRUE(name.starts_with("Player_#"));
    EXPECT_EQ(name.substr(8),
              std::to_string(std::llabs(static_cast<long long>(Player::Hash32(longHash)))).substr(0, 4));
}

TEST_F(PlayerTest, NameAndTokenChangesReachTheBackendOnlyWhenTheyDiffer)
{
    int changed = 0;
    auto token = Player::OnUsernameChanged.Subscribe([&] { ++changed; });
    Player::SetUsername("Ann", false);
    // The name is unchanged, so the two calls together make one request and one event, although
    // the flag differs.
    Player::SetUsername("Ann", true);
    EXPECT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m_calls[0].username, "Ann");

    Player::SetDeviceToken("tok-1");
    // The token sent last is kept in the store, which is how the repeat is recognised.
    Player::SetDeviceToken("tok-1"); // last sent: no call
    ASSERT_EQ(m_calls.size(), 2u);
    EXPECT_EQ(m_calls[1].token, "tok-1");
    EXPECT_EQ(m_store.Store().GetString("player.device.token.last.sent"), "tok-1");
}

TEST_F(PlayerTest, CreationIsRetriedUntilItSucceeds)
{
    m_failWith = 503;
    Engine::Log::Capture capture;
    Player::Warmup();
    EXPECT_TRUE(capture.Contains("[Player] CreationOrUpdate (create) failed 503 -> backend down"));
    // The key is missing after a failure, so the next Warmup tries again. Once creation has
    // succeeded, a third Warmup sends nothing, which leaves one failed and one successful call.
    EXPECT_FALSE(m_store.Store().HasKey("player.user.created"));
    m_failWith.reset();
    Player::Warmup();
    EXPECT_TRUE(capture.Contains("[Player] CreationOrUpdate (create) succeed."));
    Player::Warmup();
    EXPECT_EQ(m_calls.size(), 2u);
}

TEST_F(PlayerTest, TeamsLevelsStarsAndPreselections)
{
    // Joins are noted as "previous>new", with "-" for no team. Moving from t1 to t2 gives one join
    // event that names the old team and no separate leave event.
    std::vector<std::string> events;
    auto joined =
        Player::OnTeamJoined.Subscribe([&](const std::optional<std::string>& previous, const std::string& id)
                                       { events.push_back(previous.value_or("-") + ">" + id); });
    auto left = Player::OnTeamLeaved.Subscribe([&](const std::optional<std::string>& previous)
                                               { events.push_back("left " + previous.value_or("-")); });
    EXPECT_FALSE(Player::HasTeam());
    Player::JoinTeam("t1", "Team One");
    Player::JoinTeam("t2", "Team Two");
    // The argument matches neither team, yet the current one, t2, is left.
    Player::LeaveTeam("whatever");
    EXPECT_EQ(events, (std::vector<std::string>{"->t1", "t1>t2", "left t2"}));
    EXPECT_FALSE(Player::HasTeam());
    EXPECT_EQ(Player::GetTeamName(), std::nullopt);

    std::vector<int> levels;
    auto reached = Player::OnNewLevelReached.Subscribe([&](auto, int level) { levels.push_back(level); });
    Player::ReachNextLevel();
    Player::ReachNextLevel();
    EXPECT_EQ(levels, (std::vector<int>{2, 3}));
    // The next game is played at the reached level itself, not one above it.
    EXPECT_EQ(Player::GetNextGameParams().Rank, 3);
    EXPECT_TRUE(Player::GetNextGameParams().ExtraStorage);
    EXPECT_TRUE(Player::GetNextGameParams().Boosters.empty());
    Player::ResetReachedLevel();
    EXPECT_EQ(Player::CurrentReachedLevel(), 1);

    Player::EarnStars(120);
    Player::EarnStars(30);
    EXPECT_EQ(Player::GetEarnedStars(), 150);

    Player::TogglePreselection(Booster::B, true);
    EXPECT_TRUE(Player::GetPreselection(Booster::B));
    EXPECT_FALSE(Player::GetPreselection(Booster::A));
    // Switching this value on leaves no trace: it still reads as off.
    Player::TogglePreselection(static_cast<Booster>(7), true);
    EXPECT_FALSE(Player::GetPreselection(static_cast<Booster>(7)));

    EXPECT_EQ(Player::GetAppRating(), Rating::Unknown);
    Player::SetAppRating(Rating::Dislike);
    EXPECT_EQ(Player::LastAppRating(), Rating::Dislike);
}

TEST_F(PlayerTest, GameLocaleAndContentVersion)
{
    Player::SetGameLocaleSource([] { return Norva::Features::Localization::Locale("fr", "FR"); });
    EXPECT_EQ(Player::GetNextGameParams().Locale.Identifier(), "fr-FR");
    // A stored 1 replaces the content version with "-1"; with 0 the remote config value applies
    // again.
    m_store.Store().SetInt("norva.debugger.ads.content", 1);
    EXPECT_EQ(Player::GetContentVersion(), "-1");
    m_store.Store().SetInt("norva.debugger.ads.content", 0);
    EXPECT_EQ(Player::GetContentVersion(), SW::Appendix::RemoteConfig::GetString("content_version_id"));
}

// An edited or damaged save never reaches the game as a level that does not exist.
TEST_F(PlayerTest, ABadStoredLevelOrStarCountIsRepairedWithAWarning)
{
    // A damaged save and the level and stars the player must see afterwards.
    struct Case
    {
        const char* name;
        std::function<void(Engine::PreferenceStore&)> store;
        std::int32_t level;
        std::int32_t stars;
    };
    // Values below the valid range fall back to level 1 or 0 stars. Text that holds a number is
    // still used, so "14" gives level 14, while "fourteen" cannot be read and gives 1.
    const std::vector<Case> cases = {
        {"level -7", [](auto& s) { s.SetInt("player.gameplay.core.level.reach", -7); }, 1, 0},
        {"level 0", [](auto& s) { s.SetInt("player.gameplay.core.level.reach", 0); }, 1, 0},
        {"level as text", [](auto& s) { s.SetString("player.gameplay.core.level.reach", "14"); }, 14, 0},
        {"level as words", [](auto& s) { s.SetString("player.gameplay.core.level.reach", "fourteen"); }, 1,
         0},
        {"negative stars", [](auto& s) { s.SetInt("player.gameplay.earned.stars", -30); }, 1, 0},
    };
    for (const Case& c : cases)
    {
        // The previous pass left a repaired and advanced level behind, which would hide the next
        // defect.
        m_store.Store().DeleteAll();
        c.store(m_store.Store());
        Engine::Log::Capture capture;
        EXPECT_EQ(Player::GetNextGameParams().Rank, c.level) << c.name;
        EXPECT_EQ(Player::GetEarnedStars(), c.stars) << c.name;
        // The prefix covers both the level and the star key, so exactly one warning also means
        // that the undamaged value raised none.
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "player.gameplay."), 1u) << c.name;
        // Progress continues from the repaired value: -7 becomes 1 and then 2, and "14" becomes
        // 15.
        Player::ReachNextLevel();
        EXPECT_EQ(Player::CurrentReachedLevel(), c.level + 1) << c.name;
    }
}

} // namespace
