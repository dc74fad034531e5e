// The backend client's costs: parsing answers on the main thread, and a whole request against a
// real tumble-server on loopback (worker thread, HTTP, hand-back at the next pump).

#include "Appendix/API.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/Platform/Settings.hpp"
#include "Support/ServerProcess.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace
{
using SW::Appendix::API;

// Builds a team list answer with the given number of rows, each holding the same members. Adding p
// to 100000000000 keeps the last id group at twelve digits, so with 50 players it runs from
// 100000000000 to 100000000049 and each member takes the same number of bytes.
std::string TeamListBody(int teams, int players)
{
    Engine::Json rows = Engine::Json::array();
    for (int t = 0; t < teams; ++t)
    {
        Engine::Json members = Engine::Json::array();
        for (int p = 0; p < players; ++p)
            members.push_back({{"userId", "0d7c2d9e-1111-4c3b-9a55-" + std::to_string(100000000000 + p)},
                               {"name", "Player_#1234"}});
        rows.push_back({{"id", "team-" + std::to_string(t)},
                        {"name", "Team " + std::to_string(t)},
                        {"description", "we tumble"},
                        {"leaderId", "x"},
                        {"minimumLevel", 5},
                        {"avatar", "a1"},
                        {"lifeRequests", Engine::Json::array()},
                        {"players", members}});
    }
    return Engine::Json{{"count", teams}, {"rows", rows}}.dump();
}

void BM_ParseLevelAnswer(benchmark::State& state)
{
    Engine::ScopedPreferenceStore store;
    const std::string body =
        R"({"id":"lvl-12","rank":12,"config":{"type":1,"difficulty":2,"name":"","time":0,"seed":4711,"count":40,"classes":[3,7,51]}})";
    const SW::Models::Game::GameParams params;
    for (auto _ : state)
    {
        // Fresh on each pass, so no parse starts with a level or error text left by the one
        // before; making and destroying both is part of the measured time.
        std::optional<SW::Models::Game::Level> level;
        std::string error;
        benchmark::DoNotOptimize(API::TryParseLevelAnswer(body, params, true, level, error));
    }
}
BENCHMARK(BM_ParseLevelAnswer)->Unit(benchmark::kMicrosecond);

void BM_ParseTeamListAnswer(benchmark::State& state)
{
    // Built before the loop, so only the parsing is timed. With 50 players a team, the two
    // registered sizes give 500 and 2500 members.
    const std::string body = TeamListBody(static_cast<int>(state.range(0)), 50);
    for (auto _ : state)
        benchmark::DoNotOptimize(API::ParseTeamListAnswer(body));
    // Passes times body length lets the library print a throughput, which makes the 10-team and
    // 50-team runs comparable.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseTeamListAnswer)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// A level request from the call to its callback, the main thread pumping as a frame loop would
// (without the frame's sleep): what the player waits for when the level is not cached.
void BM_GetLevelRoundTrip(benchmark::State& state)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("tumble-apibench-" + std::to_string(::getpid()));
    // The database path below lies in this folder, so it is made before the server starts.
    std::filesystem::create_directories(dir);
    Backend::ServerProcessOptions options;
    options.Binary = TUMBLE_SERVER_BINARY;
    options.Token = "bench-token";
    options.ChecksumKey = "00112233445566778899aabbccddeeff";
    options.SecretsInEnvironment = true;
    options.Database = (dir / "bench.db").string();
    Backend::ServerProcess server(options);

    Engine::ScopedPreferenceStore store;
    Engine::Settings settings;
    settings.ApiUrl = "http://127.0.0.1:" + std::to_string(server.Port());
    // The client must present the token the server was started with, so both come from the same
    // options. The port is likewise read from the running server.
    settings.ApiTokenPieces = {options.Token};
    Engine::ScopedSettings scoped(settings);
    API api;
    std::int32_t rank = 1;
    for (auto _ : state)
    {
        // The callbacks capture this local by reference; the wait below keeps it alive until one
        // of them has run.
        bool done = false;
        SW::Models::Game::GameParams params;
        params.Rank = rank;
        // Walks through ranks 1 to 500 and wraps: 499 gives 500, and 500 gives 0 + 1 = 1.
        rank = rank % 500 + 1;
        api.GetLevel(
            params, true, [&](const SW::Models::Game::Level&) { done = true; },
            [&](std::int64_t code, const std::string& message)
            {
                // A failure must also set the flag, or the pump loop would never end.
                state.SkipWithError(("request failed: " + std::to_string(code) + " " + message).c_str());
                done = true;
            });
        while (!done)
            api.Pump();
    }
    std::filesystem::remove_all(dir);
}
// Wall-clock time is used because the server works in a process of its own, whose CPU time this
// process's clock does not count.
BENCHMARK(BM_GetLevelRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
