// Durable preference writes: each SetInt/SetObject is committed (WAL, synchronous=FULL) before it
// returns. Reports the median and 99th percentile of single-write latencies as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Storage/EnumStorageID.hpp"
#include "Storage/PrefStorage.hpp"

namespace
{
using Clock = std::chrono::steady_clock;

void Percentiles(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_PrefStorageSetInt(benchmark::State& state)
{
    Engine::ScopedPreferenceStore scope;
    const Keel::Storage::PrefStorageKey<std::int32_t> key{"norva.wallet.currencies.balance", 0, true};
    const Keel::Storage::EnumStorageID id(Norva::Features::Economy::Currency::Coins);
    std::vector<double> micros;
    std::int32_t value = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        Keel::Storage::PrefStorage::SetInt(key, ++value, id);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(state, micros);
}
BENCHMARK(BM_PrefStorageSetInt)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_WalletCredit(benchmark::State& state)
{
    Engine::ScopedPreferenceStore scope;
    std::vector<double> micros;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        Norva::Features::Economy::Wallet::Credit(1, Norva::Features::Economy::Currency::Coins, true);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(state, micros);
}
BENCHMARK(BM_WalletCredit)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A record write: eight timers saved as one JSON value (about 600 bytes).
void BM_SaveTimers(benchmark::State& state)
{
    Engine::ScopedPreferenceStore scope;
    Norva::Features::Timers::TimerManager timers;
    for (int i = 0; i < 8; ++i)
        timers.ScheduleTimer("timers.bench." + std::to_string(i), std::chrono::minutes(30 + i));
    std::vector<double> micros;
    int round = 0;
    for (auto _ : state)
    {
        // A different record each time: SQLite skips the disk for a value rewritten unchanged.
        timers.DiscardTimer("timers.bench.0");
        timers.ScheduleTimer("timers.bench.0", std::chrono::seconds(60 + ++round));
        const auto start = Clock::now();
        timers.SaveTimers();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(state, micros);
}
BENCHMARK(BM_SaveTimers)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_PrefStorageGetInt(benchmark::State& state)
{
    Engine::ScopedPreferenceStore scope;
    const Keel::Storage::PrefStorageKey<std::int32_t> key{"player.gameplay.core.level.reach", 1};
    Keel::Storage::PrefStorage::SetInt(key, 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(Keel::Storage::PrefStorage::GetInt(key));
}
BENCHMARK(BM_PrefStorageGetInt)->Unit(benchmark::kMicrosecond);
} // namespace
