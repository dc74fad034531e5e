// Speed of the gameplay rules: a whole level played by the greedy bot, tuple generation, and the
// seeded triple search on a full field. Run with --benchmark_repetitions=5 and read the medians.
#include "Controllers/Game/GameplayBot.hpp"
#include "Controllers/Game/LevelGenerator.hpp"
#include "Controllers/Game/MainGameplayController.hpp"
#include "Engine/Core/Random.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/Level.hpp"

#include <benchmark/benchmark.h>

namespace
{
using namespace SW::Models::Game;
using SW::Controllers::Game::GameplayBot;
using SW::Controllers::Game::LevelGenerator;
using SW::Controllers::Game::MainGameplayController;

// Same type, count and seed as the level played by the bot, so both benchmarks work from the same
// settings. The fixed seed keeps results comparable between runs.
GenerationConfig ClassBased170()
{
    GenerationConfig config;
    config.Type = GenerationType::ClassBased;
    config.Count = 170;
    config.Seed = 4711;
    return config;
}

// A 170-tuple level drawn from every standard class of the catalogue.
Level MakeLevel()
{
    // Goes through the API response and Level::TryCreate, so the level is built from a
    // server-style configuration rather than put together by hand.
    API::LevelResponse response;
    response.id = "bench";
    response.rank = 10;
    response.config = API::GenerationConfigResponse{};
    response.config->type = static_cast<std::int32_t>(GenerationType::ClassBased);
    response.config->count = 170;
    response.config->seed = 4711;
    std::optional<Level> level;
    // There is no benchmark state here to report to, so a failure is thrown and no benchmark runs
    // on a missing level.
    if (!Level::TryCreate(response, GameParams{}, level))
        throw std::runtime_error("the benchmark level cannot be generated");
    return std::move(*level);
}

// Shared body of the two bot benchmarks. The level is made once, outside the loop, while each
// iteration pays for a new controller, the start and the whole game.
void GreedyBotPlaysALevel(benchmark::State& state, bool listening)
{
    const Level level = MakeLevel();
    const GameParams params(Gameplay::Main, {}, 10, true);
    std::size_t events = 0;
    for (auto _ : state)
    {
        MainGameplayController controller(params, level);
        std::vector<ItemPtr> start;
        // Needed in both modes: the start event is where the bot's list of items comes from.
        auto token = controller.OnGameplayEventEnqueued.Subscribe(
            [&](const IGameplayEvent& e)
            {
                ++events;
                if (const auto* s = std::get_if<GameplayStartEvent>(&e))
                    start = s->PlaygroundItems;
            });
        controller.StartGame();
        // Dropped only after StartGame, when the items have been captured. From here on the game
        // runs without this subscriber, and the counter holds just the events delivered during the
        // start.
        if (!listening)
            token.Reset();
        GameplayBot bot(controller, start, GameplayBot::Strategy::Greedy);
        const auto outcome = bot.PlayToEnd(1.5, false);
        // 170 tuples of three items make 510, so a cleared field after exactly 510 taps means one
        // tap per item. Any other result would time a different amount of work.
        if (controller.PlaygroundCount() != 0 || outcome.Taps != 510)
            state.SkipWithError("the bot did not clear the level");
        benchmark::DoNotOptimize(controller.Stars());
    }
    // Divided by the number of iterations, so the counter reads as events per game.
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}

void BM_GreedyBotPlays170Tuples(benchmark::State& state)
{
    GreedyBotPlaysALevel(state, false);
}
void BM_GreedyBotPlays170TuplesWithListener(benchmark::State& state)
{
    GreedyBotPlaysALevel(state, true);
}

void BM_GenerateTuples170(benchmark::State& state)
{
    // Fetched once before the loop, so that only the generation itself is timed.
    const auto candidates = ItemManager::Instance().GetStandardClassTypes(std::vector<ItemType>{});
    std::int32_t seed = 1;
    // A new seed each time spreads the result over many draws instead of timing a single one.
    for (auto _ : state)
        benchmark::DoNotOptimize(LevelGenerator::GenerateTuples(170, seed++, candidates));
}

void BM_GenerateLevelParameters170(benchmark::State& state)
{
    // Unlike the tuple benchmark, this one repeats a single configuration, seed included, and
    // starts from an empty result each time.
    const GenerationConfig config = ClassBased170();
    auto& generator = LevelGenerator::Instance();
    for (auto _ : state)
    {
        std::optional<LevelParams> params;
        if (!generator.TryGenerateLevelParameters(config, params))
            state.SkipWithError("the level could not be generated");
        benchmark::DoNotOptimize(params);
    }
}

void BM_FindTuplesOnAFullField(benchmark::State& state)
{
    MainGameplayController controller(GameParams(Gameplay::Main, {}, 10, true), MakeLevel());
    // Starting the game fills the field; without it the search would have nothing to look through.
    controller.StartGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(controller.FindTuples(1));
    // Read after the loop, so it also shows whether the field was still full once the searches
    // were done.
    state.counters["field"] = static_cast<double>(controller.PlaygroundCount());
}

// The first two are a pair: the difference between their times is the cost of keeping a subscriber
// for the whole game.
BENCHMARK(BM_GreedyBotPlays170Tuples)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GreedyBotPlays170TuplesWithListener)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateTuples170)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateLevelParameters170)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTuplesOnAFullField)->Unit(benchmark::kMicrosecond);

} // namespace
