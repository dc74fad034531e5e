// The backend's leaderboards over a generated world: the first page of the world ranking and a
// player's own rank straight from the store on PostgreSQL with a million players, and whole
// requests (HTTP on loopback, the player's rank and the page) against tumble-server over 100,000
// players on SQLite and a million on PostgreSQL. Each iteration is one request; p50 and p99 are
// counters of the run. The PostgreSQL cases need TUMBLE_BENCH_POSTGRES, the admin URL of a cluster
// to make a database in (tools/server-bench starts a throwaway one), and skip without it.

#include "Backend/PostgresDatabase.hpp"
#include "Backend/PostgresStore.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Support/ServerProcess.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <libpq-fe.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char* CT_TOKEN = "bench-token";
constexpr const char* CT_KEY = "00112233445566778899aabbccddeeff";
constexpr std::int64_t CT_MILLION = 1000000;

std::string PostgresAdminUrl()
{
    const char* url = std::getenv("TUMBLE_BENCH_POSTGRES");
    return url ? url : "";
}

bool RunOnPostgres(const std::string& url, const char* sql)
{
    PGconn* db = PQconnectdb(url.c_str());
    const bool connected = PQstatus(db) == CONNECTION_OK;
    PGresult* result = connected ? PQexec(db, sql) : nullptr;
    const bool ok = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(db);
    return ok;
}

// A database of its own on the cluster, filled once per run with a generated world of a million.
struct PostgresWorld
{
    std::string Url;
    double FillSeconds = 0;
    std::string Error;

    static PostgresWorld& Get()
    {
        static PostgresWorld world = Make();
        return world;
    }

    static PostgresWorld Make()
    {
        PostgresWorld out;
        const std::string admin = PostgresAdminUrl();
        if (admin.empty())
        {
            out.Error = "set TUMBLE_BENCH_POSTGRES (tools/server-bench does)";
            return out;
        }
        const std::string name = "tumble_bench_" + std::to_string(getpid());
        if (!RunOnPostgres(admin, ("CREATE DATABASE " + name).c_str()))
        {
            out.Error = "cannot make a database on TUMBLE_BENCH_POSTGRES";
            return out;
        }
        out.Url = admin.substr(0, admin.rfind('/') + 1) + name;
        {
            Backend::PostgresDatabase database(out.Url, 2, std::chrono::seconds(5));
            Backend::PostgresStore store(database);
            const auto start = std::chrono::steady_clock::now();
            store.FillDemoWorld(CT_MILLION, Engine::Clock::NowUnix());
            out.FillSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // What autovacuum would have done by the time players ask.
        RunOnPostgres(out.Url, "VACUUM ANALYZE");
        return out;
    }
};

// Per-iteration times of one run, as counters.
class Latencies
{
public:
    void Add(std::chrono::steady_clock::time_point start)
    {
        m_ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    void Report(benchmark::State& state)
    {
        if (m_ms.empty())
            return;
        std::sort(m_ms.begin(), m_ms.end());
        auto at = [this](double p)
        { return m_ms[static_cast<std::size_t>(p * static_cast<double>(m_ms.size() - 1))]; };
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
    }

private:
    std::vector<double> m_ms;
};

void StoreRanking(benchmark::State& state, bool ownRank)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    auto& world = PostgresWorld::Get();
    if (!world.Error.empty())
    {
        state.SkipWithError(world.Error.c_str());
        return;
    }
    Backend::PostgresDatabase database(world.Url, 2, std::chrono::seconds(5));
    Backend::PostgresStore store(database);
    const std::string month = Backend::Store::MonthOf(Engine::Clock::NowUnix());
    std::mt19937 rng(7);
    Latencies latencies;
    for (auto _ : state)
    {
        // A player of the world anywhere in the ranking, or one who has not played this month.
        const std::string userId = ownRank ? "demo-" + std::to_string(1 + rng() % CT_MILLION) : "nobody";
        const auto start = std::chrono::steady_clock::now();
        auto answer = store.PlayerLeaderboard(month, "", userId, 100);
        latencies.Add(start);
        if (answer["leaderboard"].size() != 100 || answer.contains("playerRank") != ownRank)
        {
            state.SkipWithError("unexpected answer");
            break;
        }
    }
    latencies.Report(state);
    state.counters["fill_s"] = world.FillSeconds;
}

void BM_PostgresWorldPage(benchmark::State& state)
{
    StoreRanking(state, false);
}
BENCHMARK(BM_PostgresWorldPage)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_PostgresWorldPageAndOwnRank(benchmark::State& state)
{
    StoreRanking(state, true);
}
BENCHMARK(BM_PostgresWorldPageAndOwnRank)->Unit(benchmark::kMillisecond)->Iterations(400);

// GET /v0/scores/World/monthly/player/<a random player>: the page with the player's rank.
void RequestRanking(benchmark::State& state, const Backend::ServerProcessOptions& options,
                    std::int64_t players)
{
    Backend::ServerProcess server(options, std::chrono::minutes(5));
    httplib::Client client("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const httplib::Headers headers = {{"Authorization", std::string("Bearer ") + CT_TOKEN}};
    std::mt19937 rng(11);
    Latencies latencies;
    for (auto _ : state)
    {
        const std::string path = "/v0/scores/World/monthly/player/demo-" +
                                 std::to_string(1 + rng() % static_cast<unsigned>(players));
        const auto start = std::chrono::steady_clock::now();
        auto result = client.Get(path.c_str(), headers);
        latencies.Add(start);
        if (!result || result->status != 200 || result->body.find("\"playerRank\"") == std::string::npos)
        {
            state.SkipWithError("request failed");
            break;
        }
    }
    latencies.Report(state);
}

Backend::ServerProcessOptions ServerOptions(const std::string& database)
{
    Backend::ServerProcessOptions options;
    options.Binary = TUMBLE_SERVER_BINARY;
    options.Database = database;
    options.Token = CT_TOKEN;
    options.ChecksumKey = CT_KEY;
    options.SecretsInEnvironment = true;
    options.ExtraArguments = {"--quiet", "--threads", "4"};
    return options;
}

void BM_SqliteServerWorldRanking(benchmark::State& state)
{
    static const std::filesystem::path dir = []
    {
        char pattern[] = "/tmp/tumble-bench-XXXXXX";
        return std::filesystem::path(mkdtemp(pattern));
    }();
    static bool filled = false;
    auto options = ServerOptions((dir / "world.db").string());
    if (!filled)
    {
        // The first server of the run makes the world; the later ones serve the same file.
        options.ExtraArguments.push_back("--demo-world");
        options.ExtraArguments.push_back(std::to_string(state.range(0)));
        filled = true;
    }
    RequestRanking(state, options, state.range(0));
}
BENCHMARK(BM_SqliteServerWorldRanking)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_PostgresServerWorldRanking(benchmark::State& state)
{
    auto& world = PostgresWorld::Get();
    if (!world.Error.empty())
    {
        state.SkipWithError(world.Error.c_str());
        return;
    }
    RequestRanking(state, ServerOptions(world.Url), CT_MILLION);
}
BENCHMARK(BM_PostgresServerWorldRanking)->Unit(benchmark::kMillisecond)->Iterations(1000);

} // namespace
