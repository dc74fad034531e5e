#pragma once

#include "Controllers/Game/MainGameplayController.hpp"
#include "Engine/Core/Random.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace SW::Controllers::Game
{

// Plays a level on a controller the way a player would: one tap at a time, with the level clock
// ticking once per second of taps. Used by the simulator, the autoplay and the benchmarks.
class GameplayBot
{
public:
    using ItemPtr = Models::Game::ItemPtr;

    enum class Strategy
    {
        // Special items first (they cost no slot), then the type the bar holds most of, then the
        // most plentiful type of the field.
        Greedy,
        // Any item of the field; draws from its own generator, never the shared one.
        Random,
    };

    struct Outcome
    {
        std::int32_t Taps = 0;
        std::int64_t Ticks = 0;
    };

    // `playgroundItems`: the start event's items, in its order.
    GameplayBot(MainGameplayController& controller, const std::vector<ItemPtr>& playgroundItems,
                Strategy strategy, std::int32_t seed = 1);

    // The next item to tap; null when the field offers nothing.
    ItemPtr NextTap();

    // Taps until the level stops. Every 1/tapsPerSecond seconds of taps one tap is made; each whole
    // second ticks the level clock (and checks the goals when it runs out). With `moveClock` the
    // engine clock advances with the taps.
    Outcome PlayToEnd(double tapsPerSecond, bool moveClock);

private:
    ItemPtr FirstInField(Models::Game::ItemType type);
    ItemPtr MostPlentifulInField();

    MainGameplayController& m_controller;
    Strategy m_strategy;
    Engine::Random::Generator m_random;
    std::vector<ItemPtr> m_specials;
    std::array<std::vector<ItemPtr>, Models::Game::ItemTypeExtensions::StandardCount> m_byType;
    std::array<std::size_t, Models::Game::ItemTypeExtensions::StandardCount> m_cursor{};
};

} // namespace SW::Controllers::Game
