#pragma once

#include "Engine/Core/Event.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/Level.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace SW::Appendix
{
class API;

// Hands out the level of a rank: from an in-memory cache, else from the backend, with a local fallback
// level when the backend has none. Prefetches the next rank and forgets ranks the player has passed.
//
//   LevelProvider::Instance().GetLevel(params, true, true, [](const std::optional<Level>& level,
//                                                             std::optional<LevelProvider::Error> error) {
//                                                             ... });
//   LevelProvider::OnCacheUpdated.Subscribe(...);   // refresh what shows the next level
//
// Answers arrive through API::Pump (once per frame). When no backend is set (offline), a request with
// fallback gets the local fallback level, as a 204 from the backend would.
class LevelProvider
{
public:
    enum class Error : std::int32_t
    {
        API_Failure = 0,
        API_EndOfGame = 1,
        Fallback_Failure = 2,
    };
    using CompleteCallback =
        std::function<void(const std::optional<SW::Models::Game::Level>& level, std::optional<Error> error)>;

    // Raised whenever the cache gains or loses levels.
    static inline Engine::Event<> OnCacheUpdated;

    static LevelProvider& Instance();
    explicit LevelProvider(API& api);
    ~LevelProvider();
    LevelProvider(const LevelProvider&) = delete;
    LevelProvider& operator=(const LevelProvider&) = delete;

    // `onComplete` runs exactly once: with a level and no error, or with no level and an error.
    void GetLevel(const SW::Models::Game::GameParams& params, bool cacheNext, bool useFallback,
                  CompleteCallback onComplete);
    // Prefetches the level of the player's next game.
    void StartCache();
    // Prefetches the level of params.Rank unless it is cached or already asked for.
    void CacheLevel(const SW::Models::Game::GameParams& params);
    std::optional<SW::Models::Game::Level> GetCachedLevel(const SW::Models::Game::GameParams& params) const;
    [[nodiscard]] bool TryGetCachedLevel(const SW::Models::Game::GameParams& params,
                                         std::optional<SW::Models::Game::Level>& level) const;
    // Drops the levels below the player's reached level.
    void CleanCache();
    // Drops every level; OnCacheUpdated is not raised.
    void ClearAllCache();

    std::size_t CachedCount() const { return m_cache.size(); }
    bool IsPending(std::int32_t rank) const { return m_pending.contains(rank); }

    // How the engine frees assets no level uses any more (set by the app; nothing by default).
    static void SetReleaseUnusedAssets(std::function<void()> release);

private:
    void CacheNext(const SW::Models::Game::GameParams& params);
    void Store(std::int32_t rank, const SW::Models::Game::Level& level);
    static void ReleaseUnusedAssets();

    API& m_api;
    std::map<std::int32_t, SW::Models::Game::Level> m_cache;
    std::set<std::int32_t> m_pending;
    // Answers that arrive after this provider is gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace SW::Appendix
