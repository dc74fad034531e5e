/*
 * Serves levels by rank from a map in memory and asks the backend for those it lacks. GetLevel
 * answers a waiting caller and may prefetch the following rank, while CacheLevel only fills the
 * cache and keeps a set of ranks under way to avoid asking twice. Backend levels go through Store,
 * which tells listeners; local fallback levels go straight to the caller. Starting a prefetch also
 * drops the ranks the player has passed.
 */
#include "Appendix/LevelProvider.hpp"

#include "Appendix/API.hpp"
#include "Appendix/Player.hpp"
#include "Engine/Core/Log.hpp"

namespace SW::Appendix
{
using SW::Models::Game::GameParams;
using SW::Models::Game::Level;

namespace
{
std::function<void()>& ReleaseHook()
{
    // Built on first use, so the hook can be set during static initialisation, whatever the order
    // of the source files.
    static std::function<void()> hook;
    return hook;
}
} // namespace

LevelProvider& LevelProvider::Instance()
{
    static LevelProvider instance(API::Instance());
    return instance;
}

LevelProvider::LevelProvider(API& api) : m_api(api) {}

LevelProvider::~LevelProvider() = default;

void LevelProvider::SetReleaseUnusedAssets(std::function<void()> release)
{
    ReleaseHook() = std::move(release);
}

void LevelProvider::ReleaseUnusedAssets()
{
    if (ReleaseHook())
        ReleaseHook()();
}

void LevelProvider::Store(std::int32_t rank, const Level& level)
{
    // Overwrites an earlier entry, since GetLevel does not look at m_pending and may fetch a rank
    // that a prefetch is also fetching.
    m_cache.insert_or_assign(rank, level);
    OnCacheUpdated.Invoke();
}

void LevelProvider::CacheNext(const GameParams& params)
{
    // Only the gameplay, the locale and the rank carry over: after rank 7 this asks for rank 8,
    // without the mega slot.
    CacheLevel(GameParams(params.Gameplay, params.Locale, params.Rank + 1, false, std::nullopt));
}

void LevelProvider::GetLevel(const GameParams& params, bool cacheNext, bool useFallback,
                             CompleteCallback onComplete)
{
    if (auto it = m_cache.find(params.Rank); it != m_cache.end())
    {
        // A copy, because the callback may clean or clear the cache and leave the iterator
        // dangling.
        const Level level = it->second;
        if (onComplete)
            onComplete(level, std::nullopt);
        if (cacheNext)
            CacheNext(params);
        return;
    }

    // The callbacks can outlive this provider, so they hold a weak pointer to m_alive and test it
    // before they touch any member.
    std::weak_ptr<bool> alive = m_alive;
    m_api.GetLevel(
        params, useFallback,
        [this, alive, params, cacheNext, onComplete](const Level& level)
        {
            if (alive.expired())
                return;
            Store(params.Rank, level);
            if (onComplete)
                onComplete(level, std::nullopt);
            if (cacheNext)
                CacheNext(params);
        },
        [alive, params, useFallback, onComplete](std::int64_t code, const std::string& message)
        {
            if (alive.expired())
                return;
            // Without a backend at all the game plays local levels, as it does past the last backend level.
            const bool playLocally = useFallback && code == 0 && API::IsOffline();
            // Code 204 means that the backend has no such level. That and offline play go on to
            // the fallback choice below; every other code is reported as a failure.
            if (code != 204 && !playLocally)
            {
                Engine::Log::Warning(Engine::LogTag::SW, Engine::Format("Level {0} not loaded: {1} {2}",
                                                                        params.Rank, code, message));
                if (onComplete)
                    onComplete(std::nullopt, Error::API_Failure);
                return;
            }
            // A caller that refused the fallback learns here that the levels have run out.
            if (!useFallback)
            {
                if (onComplete)
                    onComplete(std::nullopt, Error::API_EndOfGame);
                return;
            }
            // Not cached: the next request for this rank asks the backend again.
            std::optional<Level> fallback;
            if (Level::TryCreateFallback(params, fallback))
            {
                if (onComplete)
                    onComplete(fallback, std::nullopt);
            }
            else if (onComplete)
            {
                onComplete(std::nullopt, Error::Fallback_Failure);
            }
        });
}

void LevelProvider::StartCache()
{
    CacheLevel(Player::GetNextGameParams());
}

void LevelProvider::CacheLevel(const GameParams& params)
{
    const std::int32_t rank = params.Rank;
    // GetLevel with cacheNext and StartCache may ask for the same rank, and this check keeps that
    // to a single request.
    if (m_cache.contains(rank) || m_pending.contains(rank))
        return;
    // Marked before the request goes out, so that its answer finds the mark and removes it.
    m_pending.insert(rank);
    std::weak_ptr<bool> alive = m_alive;
    m_api.GetLevel(
        params, false,
        [this, alive, rank](const Level& level)
        {
            if (alive.expired())
                return;
            m_pending.erase(rank);
            Store(rank, level);
        },
        [this, alive, rank](std::int64_t, const std::string&)
        {
            if (alive.expired())
                return;
            // Removing the mark after a failure lets a later call ask for this rank again.
            m_pending.erase(rank);
        });
    CleanCache();
}

std::optional<Level> LevelProvider::GetCachedLevel(const GameParams& params) const
{
    if (auto it = m_cache.find(params.Rank); it != m_cache.end())
        return it->second;
    return std::nullopt;
}

bool LevelProvider::TryGetCachedLevel(const GameParams& params, std::optional<Level>& level) const
{
    level = GetCachedLevel(params);
    return level.has_value();
}

void LevelProvider::CleanCache()
{
    const std::int32_t reached = Player::CurrentReachedLevel();
    // The reached level itself stays, as it is the next one to play: with level 5 reached, ranks 1
    // to 4 go.
    std::erase_if(m_cache, [reached](const auto& entry) { return entry.first < reached; });
    // Raised even when no entry was removed, so listeners should only refresh from it.
    OnCacheUpdated.Invoke();
    ReleaseUnusedAssets();
}

void LevelProvider::ClearAllCache()
{
    // Requests under way keep their pending mark and still store their level when they answer.
    m_cache.clear();
    ReleaseUnusedAssets();
}

} // namespace SW::Appendix
