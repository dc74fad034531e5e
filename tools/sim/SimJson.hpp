#pragma once

#include "Engine/Core/Json.hpp"
#include "Models/Game/GameResult.hpp"
#include "Models/Game/GameplayEvents.hpp"

#include <unordered_map>
#include <vector>

namespace Tumble::Sim
{

// Writes the rules' records as the simulator prints them: field names as the records name them,
// enumerations and item types by name, items as {"index": i, "type": name} where i is the item's
// position in the start event.
class SimJson
{
public:
    using Json = Engine::OrderedJson;

    // Remembers the start event's items so that later events can name them by index.
    void SetPlaygroundItems(const std::vector<SW::Models::Game::ItemPtr>& items);

    Json Event(const SW::Models::Game::IGameplayEvent& event) const;
    Json Item(const SW::Models::Game::ItemPtr& item) const;
    Json Items(const std::vector<SW::Models::Game::ItemPtr>& items) const;
    Json Result(const SW::Models::Game::GameResult& result) const;

    static Json Types(const std::vector<SW::Models::Game::ItemType>& types);
    static Json Params(const SW::Models::Game::LevelParams& params);
    static Json Configuration(const SW::Models::Game::GenerationConfig& config);
    static Json Level(const SW::Models::Game::Level& level);
    static Json GameParams(const SW::Models::Game::GameParams& params);
    static Json History(const SW::Models::Game::LevelHistory& history);

private:
    Json Merge(const SW::Models::Game::MergeInfo& merge) const;

    std::unordered_map<const SW::Models::Game::Item*, int> m_index;
};

} // namespace Tumble::Sim
