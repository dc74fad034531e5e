/*
 * Runs the level provider against a test backend and checks which levels it caches, prefetches,
 * drops or replaces with a local fallback, and which error reaches the caller. Each GetLevel call
 * reports into an Answer, and the tests pump the API by hand until the callback has come or no
 * request is pending. A cached rank is answered inside the call itself. The two flags of GetLevel
 * switch the prefetch of the next rank and the use of the fallback, in that order. The player's
 * reached level is shared state and decides which cached levels count as passed.
 */
#include "Appendix/LevelProvider.hpp"

#include "Appendix/API.hpp"
#include "Appendix/APITestServer.hpp"
#include "Appendix/Player.hpp"
#include "Engine/Platform/PreferenceStore.hpp"

#include <gtest/gtest.h>

namespace
{
using Norva::Features::Localization::Locale;
using SW::Appendix::API;
using SW::Appendix::LevelProvider;
using SW::Appendix::Player;
using SW::Models::Game::GameParams;
using SW::Models::Game::Gameplay;
using SW::Models::Game::Level;

// A rank for which the backend has no level, so a request for it meets the end of the game.
constexpr std::int32_t CT_PAST_LAST_RANK = 100000;

// Keeps what a callback delivered. Calls tells "not answered yet" from "answered with nothing" and
// shows a second call. The members share their names with types, which is why the types are
// written out in full here.
struct Answer
{
    int Calls = 0;
    std::optional<SW::Models::Game::Level> Level;
    std::optional<LevelProvider::Error> Error;

    LevelProvider::CompleteCallback Callback()
    {
        // Captures this, so the Answer must stay where it is for as long as the callback can still
        // be called.
        return [this](const std::optional<SW::Models::Game::Level>& level,
                      std::optional<LevelProvider::Error> error)
        {
            ++Calls;
            Level = level;
            Error = error;
        };
    }
};

class LevelProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_token = LevelProvider::OnCacheUpdated.Subscribe([this] { ++m_cacheUpdates; });
    }

    GameParams Params(std::int32_t rank) const
    {
        return GameParams(Gameplay::Main, Locale("en", "GB"), rank, true, std::nullopt);
    }
    // Waits for all requests, prefetches included, while WaitFor stops at the first callback and
    // may leave a prefetch running.
    bool Settle(double seconds = 10.0)
    {
        return TumbleTest::PumpUntil([&] { m_api.Pump(); }, [&] { return m_api.PendingRequests() == 0; },
                                     seconds);
    }
    bool WaitFor(const Answer& a)
    {
        return TumbleTest::PumpUntil([&] { m_api.Pump(); }, [&] { return a.Calls > 0; });
    }

    // The order of the members matters. The settings are in force before the API is built, and the
    // provider is destroyed before the API it was given. The token goes first, while the counter
    // its handler writes to still exists.
    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedSettings m_settings{TumbleTest::BackendServers::HttpSettings()};
    API m_api;
    LevelProvider m_provider{m_api};
    int m_cacheUpdates = 0;
    Engine::EventToken m_token;
};

TEST_F(LevelProviderTest, ABackendLevelIsCachedAndTheNextRankPrefetched)
{
    Answer a;
    m_provider.GetLevel(Params(4), true, true, a.Callback());
    ASSERT_TRUE(WaitFor(a));
    ASSERT_TRUE(a.Level);
    EXPECT_FALSE(a.Error);
    EXPECT_EQ(a.Level->Rank, 4);
    EXPECT_FALSE(a.Level->IsFallback);
    // The prefetch was asked for; on a quick server its answer may come in the same pump.
    std::optional<Level> next;
    EXPECT_TRUE(m_provider.IsPending(5) || m_provider.TryGetCachedLevel(Params(5), next));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(m_provider.IsPending(5));
    EXPECT_TRUE(m_provider.TryGetCachedLevel(Params(5), next));
    EXPECT_EQ(next->Rank, 5);
    EXPECT_TRUE(m_provider.GetCachedLevel(Params(4)));
    // Ranks 4 and 5 were both stored, which makes at least two updates.
    EXPECT_GE(m_cacheUpdates, 2);
}

TEST_F(LevelProviderTest, ACachedRankIsAnsweredAtOnceAndStillPrefetchesTheNext)
{
    // Brings rank 7 into the cache without a callback, so the later call can be answered from
    // there.
    m_provider.CacheLevel(Params(7));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(m_provider.GetCachedLevel(Params(7)));

    Answer a;
    m_provider.GetLevel(Params(7), true, true, a.Callback());
    // During the call, before any frame: no request for rank 7, one for rank 8.
    EXPECT_EQ(a.Calls, 1);
    ASSERT_TRUE(a.Level);
    EXPECT_EQ(a.Level->Rank, 7);
    EXPECT_EQ(m_api.PendingRequests(), 1u);
    EXPECT_TRUE(m_provider.IsPending(8));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(m_provider.GetCachedLevel(Params(7))); // stays cached
    EXPECT_TRUE(m_provider.GetCachedLevel(Params(8)));

    Answer b;
    // Prefetching is off and rank 8 is cached as well, so nothing is sent.
    m_provider.GetLevel(Params(7), false, true, b.Callback());
    EXPECT_EQ(b.Calls, 1);
    EXPECT_EQ(m_api.PendingRequests(), 0u);
}

TEST_F(LevelProviderTest, TwoPrefetchesOfOneRankSendOneRequest)
{
    m_provider.CacheLevel(Params(9));
    // The first request is still on its way, and a pending rank is not asked for again.
    m_provider.CacheLevel(Params(9));
    EXPECT_EQ(m_api.PendingRequests(), 1u);
    ASSERT_TRUE(Settle());
    m_provider.CacheLevel(Params(9)); // cached now
    EXPECT_EQ(m_api.PendingRequests(), 0u);
    EXPECT_EQ(m_provider.CachedCount(), 1u);
}

TEST_F(LevelProviderTest, PassedLevelsAreDroppedWhenTheNextIsPrefetched)
{
    // The player is still at level 1, so none of these ranks has been passed and all ten stay
    // cached.
    for (std::int32_t rank = 1; rank <= 10; ++rank)
        m_provider.CacheLevel(Params(rank));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_provider.CachedCount(), 10u);

    // Reaching level 10 makes ranks 1 to 9 passed. Rank 10 is still to be played and has to
    // survive the cleaning.
    while (Player::CurrentReachedLevel() < 10)
        Player::ReachNextLevel();
    const int updatesBefore = m_cacheUpdates;
    m_provider.CacheLevel(Params(11));
    // Cleaned right after sending, before the answer.
    EXPECT_EQ(m_provider.CachedCount(), 1u);
    EXPECT_TRUE(m_provider.GetCachedLevel(Params(10)));
    // No answer has come in yet, so this update stems from dropping the old levels.
    EXPECT_GT(m_cacheUpdates, updatesBefore);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_provider.CachedCount(), 2u);
    EXPECT_TRUE(m_provider.GetCachedLevel(Params(10)));
    EXPECT_TRUE(m_provider.GetCachedLevel(Params(11)));
    EXPECT_FALSE(m_provider.GetCachedLevel(Params(9)));
}

TEST_F(LevelProviderTest, PastTheLastLevelTheFallbackIsPlayedButNotCached)
{
    Answer a;
    // With the fallback allowed, the end of the game becomes a playable level with the asked rank.
    // The last call in this test forbids it and gets the error instead.
    m_provider.GetLevel(Params(CT_PAST_LAST_RANK), true, true, a.Callback());
    ASSERT_TRUE(WaitFor(a));
    ASSERT_TRUE(a.Level);
    EXPECT_FALSE(a.Error);
    EXPECT_TRUE(a.Level->IsFallback);
    EXPECT_EQ(a.Level->ID, Level::CT_FALLBACK_ID);
    EXPECT_EQ(a.Level->Rank, CT_PAST_LAST_RANK);
    // Neither cached nor prefetched: the next request asks the backend again.
    EXPECT_FALSE(m_provider.GetCachedLevel(Params(CT_PAST_LAST_RANK)));
    EXPECT_FALSE(m_provider.IsPending(CT_PAST_LAST_RANK + 1));
    EXPECT_EQ(m_api.PendingRequests(), 0u);
    Answer again;
    m_provider.GetLevel(Params(CT_PAST_LAST_RANK), true, true, again.Callback());
    // A cached level would have been answered during the call, so zero calls and one pending
    // request show that the fallback was not kept.
    EXPECT_EQ(again.Calls, 0);
    EXPECT_EQ(m_api.PendingRequests(), 1u);
    ASSERT_TRUE(WaitFor(again));

    Answer end;
    m_provider.GetLevel(Params(CT_PAST_LAST_RANK), true, false, end.Callback());
    ASSERT_TRUE(WaitFor(end));
    EXPECT_FALSE(end.Level);
    EXPECT_EQ(end.Error, LevelProvider::Error::API_EndOfGame);
}

TEST_F(LevelProviderTest, FailuresAndOfflinePlay)
{
    // One setup of backend address and token pieces with the outcome it must give. Error and level
    // exclude each other, so the expected error also tells whether a level is due.
    struct Case
    {
        std::string Name;
        std::string Url;
        std::vector<std::string> Token;
        bool UseFallback;
        std::optional<LevelProvider::Error> Error; // nullopt: a fallback level
    };
    const auto online = TumbleTest::BackendServers::HttpSettings();
    const std::string closed = "http://127.0.0.1:" + std::to_string(TumbleTest::ClosedPort());
    // In these cases the fallback steps in when no address is configured. A configured backend
    // that refuses or cannot be reached gives an error even though UseFallback is true.
    const std::vector<Case> cases = {
        {"refused token", online.ApiUrl, {"nope"}, true, LevelProvider::Error::API_Failure},
        {"backend down", closed, online.ApiTokenPieces, true, LevelProvider::Error::API_Failure},
        {"offline, fallback", "", {}, true, std::nullopt},
        {"offline, no fallback", "", {}, false, LevelProvider::Error::API_Failure},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        auto settings = online;
        settings.ApiUrl = c.Url;
        settings.ApiTokenPieces = c.Token;
        // Overrides the fixture's settings until the end of this pass. The provider was built
        // earlier, so it has to pick up the change when it is asked for a level.
        Engine::ScopedSettings scoped(settings);
        Answer a;
        m_provider.GetLevel(Params(3), true, c.UseFallback, a.Callback());
        ASSERT_TRUE(WaitFor(a));
        // Letting everything finish first would expose a second callback in the count below.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(a.Calls, 1);
        EXPECT_EQ(a.Error, c.Error);
        EXPECT_EQ(a.Level.has_value(), !c.Error.has_value());
        if (a.Level)
        {
            EXPECT_TRUE(a.Level->IsFallback);
            EXPECT_EQ(a.Level->Rank, 3);
        }
        // All passes share one provider, so a level cached here could answer the next case without
        // a request.
        EXPECT_EQ(m_provider.CachedCount(), 0u);
    }
}

TEST_F(LevelProviderTest, OfflineEveryRankIsTheLevelTheBackendServesForIt)
{
    auto offline = TumbleTest::BackendServers::HttpSettings();
    offline.ApiUrl.clear();
    offline.ApiTokenPieces.clear();
    std::vector<Level> played;
    for (std::int32_t rank : {1, 10, 600})
    {
        SCOPED_TRACE(rank);
        Answer online;
        // The prefetch is off, so no other rank is requested alongside.
        m_provider.GetLevel(Params(rank), false, true, online.Callback());
        ASSERT_TRUE(WaitFor(online));
        ASSERT_TRUE(online.Level);
        ASSERT_FALSE(online.Level->IsFallback);

        Answer local;
        {
            Engine::ScopedSettings scoped(offline);
            // The online answer has just been cached for this rank. Without clearing it, the
            // offline call would get the backend's level back and the comparison would prove
            // nothing.
            m_provider.ClearAllCache();
            m_provider.GetLevel(Params(rank), false, true, local.Callback());
            ASSERT_TRUE(WaitFor(local));
        }
        ASSERT_TRUE(local.Level);
        EXPECT_TRUE(local.Level->IsFallback);
        EXPECT_EQ(local.Level->ID, Level::CT_FALLBACK_ID);
        EXPECT_EQ(local.Level->Rank, rank);
        // ID and IsFallback differ on purpose; the content that shapes the game must be equal.
        EXPECT_EQ(local.Level->Configuration.Name, online.Level->Configuration.Name);
        EXPECT_EQ(local.Level->Params.Time, online.Level->Params.Time);
        EXPECT_EQ(local.Level->Params.Seed, online.Level->Params.Seed);
        EXPECT_EQ(local.Level->Params.Tuples, online.Level->Params.Tuples);
        played.push_back(*local.Level);
    }
    // Guards against a fallback that ignores the rank and gives the same tuples for neighbouring
    // entries of the list.
    EXPECT_NE(played[0].Params.Tuples, played[1].Params.Tuples);
    EXPECT_NE(played[1].Params.Tuples, played[2].Params.Tuples);
}

TEST_F(LevelProviderTest, StartCacheFetchesThePlayersNextLevelAndClearAllForgetsEverything)
{
    Player::ReachNextLevel();
    Player::ReachNextLevel();
    // Takes no rank: two steps up from level 1 lead to 3, and that is the one requested.
    m_provider.StartCache();
    EXPECT_TRUE(m_provider.IsPending(3));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(m_provider.GetCachedLevel(Params(3)));

    const int updates = m_cacheUpdates;
    m_provider.ClearAllCache();
    EXPECT_EQ(m_provider.CachedCount(), 0u);
    // Clearing everything raises no update event, unlike dropping passed levels.
    EXPECT_EQ(m_cacheUpdates, updates);
}

TEST_F(LevelProviderTest, AnswersForAProviderThatIsGoneAreDropped)
{
    Answer a;
    {
        // Destroyed with its request still under way. The shared API lives on and goes on being
        // pumped, so the answer has to be discarded rather than passed to the callback.
        LevelProvider shortLived(m_api);
        shortLived.GetLevel(Params(2), true, true, a.Callback());
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(a.Calls, 0);
}

} // namespace
