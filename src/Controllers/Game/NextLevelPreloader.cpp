#include "Controllers/Game/NextLevelPreloader.hpp"

#include "Appendix/API.hpp"
#include "Appendix/LevelProvider.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Game/LevelGenerator.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Scene/Node.hpp"
#include "Models/Game/Level.hpp"

#include <optional>

namespace SW::Controllers::Game
{

using Models::Game::ItemType;

void NextLevelPreloader::OnEnable()
{
    m_field = GetNode()->GetComponent<PlaygroundManager>();
    if (m_field == nullptr)
    {
        Engine::Log::Error("[SW]", "the next level's props have no play field to be prepared in");
        return;
    }
    m_tokens.push_back(Appendix::LevelProvider::OnCacheUpdated.Subscribe([this] { Refresh(); }));
    m_tokens.push_back(Appendix::Player::OnNewLevelReached.Subscribe(
        [this](Models::Game::Gameplay, std::int32_t) { Refresh(); }));
    // The provider frees what no level uses through the same choice of kinds.
    Appendix::LevelProvider::SetReleaseUnusedAssets([this] { Refresh(); });
    m_dirty = true;
    m_routine = StartRoutine(Run());
}

void NextLevelPreloader::OnDisable()
{
    m_tokens.clear();
    m_routine.Stop();
    if (m_field != nullptr)
        Appendix::LevelProvider::SetReleaseUnusedAssets({});
}

std::vector<ItemType> NextLevelPreloader::NextLevelsKinds() const
{
    // Making a local level and asking for the special items draw from the shared random sequence:
    // the level start must find it as it would have without this look ahead.
    Engine::ScopedRandomState untouched;
    std::vector<ItemType> kinds;
    const Models::Game::GameParams next = Appendix::Player::GetNextGameParams();
    for (int ahead = 0; ahead < CT_RANKS_AHEAD; ++ahead)
    {
        const Models::Game::GameParams params(next.Gameplay, next.Locale, next.Rank + ahead, false,
                                              std::nullopt);
        std::optional<Models::Game::Level> level;
        if (!Appendix::LevelProvider::Instance().TryGetCachedLevel(params, level) &&
            Appendix::API::IsOffline())
        {
            // Offline the game plays the local level of the rank.
            if (!Models::Game::Level::TryCreateFallback(params, level))
                level.reset();
        }
        if (level)
            kinds.insert(kinds.end(), level->Params.Tuples.begin(), level->Params.Tuples.end());
    }
    const std::vector<ItemType> special = LevelGenerator::Instance().GenerateSpecialItems();
    kinds.insert(kinds.end(), special.begin(), special.end());
    return kinds;
}

Engine::Routine NextLevelPreloader::Run()
{
    while (true)
    {
        co_await Engine::Until([this] { return m_dirty; });
        RefreshNow();
    }
}

void NextLevelPreloader::RefreshNow()
{
    m_dirty = false;
    if (m_field == nullptr)
        return;
    m_wanted = NextLevelsKinds();
    m_field->PreparePropsAhead(m_wanted);
}

} // namespace SW::Controllers::Game
