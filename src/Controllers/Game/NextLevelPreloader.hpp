#pragma once

// Has the play field prepare the props of the levels the player plays next (their meshes, textures
// and colliders) while nothing else needs the frame: the home screen idling, the game view opening,
// the win popup, a calm pile. The pour of the next level then makes no first prop of a kind. It
// lives on the field's node, beside the PlaygroundManager.
//
//   fieldNode->AddComponent<NextLevelPreloader>();
//
// Whenever the level provider's cache changes or the player reaches a level, the kinds of the next
// two ranks (their cached levels, or offline the local levels the game would play) and the special
// items a start adds are wanted (PlaygroundManager::PreparePropsAhead): those missing are made a
// few per frame, and those no longer wanted are freed once no prop shows them. It is also the
// provider's way to free what no level uses (LevelProvider::SetReleaseUnusedAssets).

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Routine.hpp"
#include "Engine/Scene/Component.hpp"
#include "Models/Game/ItemType.hpp"

#include <vector>

namespace SW::Controllers::Game
{

class PlaygroundManager;

class NextLevelPreloader : public Engine::Component
{
public:
    // The next level and the one after it: the second is cached while the first is played.
    static constexpr int CT_RANKS_AHEAD = 2;

    // Asks again which kinds the next levels have, at the next frame.
    void Refresh() { m_dirty = true; }
    // The same at once.
    void RefreshNow();
    bool IsRefreshPending() const { return m_dirty; }
    // The kinds of the last refresh, in the order they are prepared.
    const std::vector<Models::Game::ItemType>& WantedKinds() const { return m_wanted; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Run();
    std::vector<Models::Game::ItemType> NextLevelsKinds() const;

    PlaygroundManager* m_field = nullptr;
    std::vector<Models::Game::ItemType> m_wanted;
    bool m_dirty = false;
    std::vector<Engine::EventToken> m_tokens;
    Engine::RoutineHandle m_routine;
};

} // namespace SW::Controllers::Game
