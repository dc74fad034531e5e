/*
 * Gives gameplay tests a level built in code, a recorder for the events a controller raises, and a
 * fixture with a fixed clock and random seed. A test usually makes a level and parameters, creates
 * a controller, attaches a recorder before acting, and then queries what was recorded. Special
 * items come in through the level generator's shared source, which the fixture clears after each
 * test together with the remote configuration.
 */
#pragma once

#include "Appendix/RemoteConfig.hpp"
#include "Controllers/Game/LevelGenerator.hpp"
#include "Controllers/Game/MainGameplayController.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Random.hpp"
#include "Models/Game/Level.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace SW::Tests
{
using namespace SW::Models::Game;
using SW::Controllers::Game::LevelGenerator;
using SW::Controllers::Game::MainGameplayController;

// A fixed level: each entry is one tuple of three.
inline Level MakeLevel(const std::vector<ItemType>& tuples, std::int32_t time = 100, std::int32_t seed = 7)
{
    // Goes through an API response so that the level passes the same checks as one received that
    // way.
    API::LevelResponse response;
    response.id = "test-level";
    response.rank = 5;
    response.config = API::GenerationConfigResponse{};
    response.config->type = static_cast<std::int32_t>(GenerationType::Fixed);
    response.config->time = time;
    response.config->seed = seed;
    // The list is optional and has to exist before entries are added. Two types here mean two
    // tuples, so six items.
    response.config->tuples = std::vector<std::int32_t>{};
    for (ItemType t : tuples)
        response.config->tuples->push_back(static_cast<std::int32_t>(t));
    std::optional<Level> level;
    std::string why;
    EXPECT_TRUE(Level::TryCreate(response, GameParams{}, level, &why)) << why;
    return *level;
}

inline GameParams MakeParams(bool extraStorage = true)
{
    return GameParams(Gameplay::Main, Norva::Features::Localization::Locale("en", "US"), 5, extraStorage);
}

// Records every event a controller raises.
struct EventRecorder
{
    std::vector<IGameplayEvent> events;
    Engine::EventToken token;

    // The callback holds this recorder's address, so the recorder must stay where it is while
    // subscribed. Events raised before it was attached are not seen.
    explicit EventRecorder(MainGameplayController& controller)
        : token(controller.OnGameplayEventEnqueued.Subscribe([this](const IGameplayEvent& event)
                                                             { events.push_back(event); }))
    {
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.emplace_back(GetEventName(e));
        return names;
    }
    // Picks the events of one type out of the variant list and returns copies in the order they
    // were raised. The result is empty if there were none.
    template <typename T> std::vector<T> All() const
    {
        std::vector<T> out;
        for (const auto& e : events)
        {
            if (const T* t = std::get_if<T>(&e))
                out.push_back(*t);
        }
        return out;
    }
    // Throws when no such event was raised, so the test fails with a clear message instead of
    // reading from an empty list.
    template <typename T> T Last() const
    {
        auto all = All<T>();
        if (all.empty())
            throw std::runtime_error("no such event was raised");
        return all.back();
    }
    void Clear() { events.clear(); }
};

// Fixed clock and chance, no special items unless a test installs them.
class GameplayTest : public ::testing::Test
{
protected:
    static constexpr double kNow = 1'700'000'000.0;

    // Members are constructed before this body runs, so m_random is already in place when the seed
    // is changed. The same seed for each test makes its random choices repeatable.
    GameplayTest() : m_clock(kNow) { Engine::Random::InitState(1); }
    // Both settings are shared by the whole program, so leaving them in place would change the
    // levels of later tests.
    ~GameplayTest() override
    {
        LevelGenerator::SetSpecialItemsSource({});
        SW::Appendix::RemoteConfig::Reset();
    }

    static void SpawnSpecials(std::vector<ItemType> types)
    {
        // The source keeps its own copy of the list, so it can be called long after this function
        // has returned.
        LevelGenerator::SetSpecialItemsSource([types] { return types; });
    }

    // Keeps the order of the input and returns pointers to the same items, so a test can pass them
    // on to the controller.
    static std::vector<ItemPtr> OfType(const std::vector<ItemPtr>& items, ItemType type)
    {
        std::vector<ItemPtr> out;
        for (const auto& i : items)
        {
            if (i->Type == type)
                out.push_back(i);
        }
        return out;
    }

    // Reduces items to their types in order, ready to compare with a written list.
    static std::vector<ItemType> Types(const std::vector<ItemPtr>& items)
    {
        std::vector<ItemType> out;
        for (const auto& i : items)
            out.push_back(i->Type);
        return out;
    }

private:
    Engine::ScopedClock m_clock;
    Engine::ScopedRandomState m_random;
};

} // namespace SW::Tests
