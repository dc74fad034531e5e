// Durable preference writes. Outside a frame loop each SetInt/SetObject is committed (WAL,
// synchronous=FULL) before it returns; the median and 99th percentile of single-write latencies are
// counters. The frame benchmarks put the old way (every write its own commit) and the frame loop's
// way (a frame's writes committed together at its end, on the writer thread) side by side: the time
// is what the main thread spends on one frame's writes, "commits_per_frame" the syncs of the log.
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Storage/EnumStorageID.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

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
// The writes of a busy frame at a level's end: coins and stars credited, the level reached, usage
// statistics, the timers record and two ledger records.
void WriteBusyFrame(int frame)
{
    using Keel::Storage::PrefStorage;
    using Keel::Storage::PrefStorageKey;
    static const PrefStorageKey<std::int32_t> balance{"norva.wallet.currencies.balance", 0, true};
    static const PrefStorageKey<std::int32_t> level{"player.gameplay.core.level.reach", 1};
    static const PrefStorageKey<std::int32_t> stars{"player.gameplay.earned.stars", 0};
    static const PrefStorageKey<std::int32_t> usage{"app.stats.usage.coins", 0};
    static const PrefStorageKey<float> playtime{"app.stats.total.playtime", 0.0f};
    static const PrefStorageKey<std::string> timers{"norva.timers.save"};
    static const PrefStorageKey<std::string> chest{"norva.ledgers.levelchest.state"};
    static const PrefStorageKey<std::string> crown{"norva.ledgers.crownassist.state"};
    const std::string n = std::to_string(frame);
    PrefStorage::SetInt(balance, frame,
                        Keel::Storage::EnumStorageID(Norva::Features::Economy::Currency::Coins));
    PrefStorage::SetInt(balance, frame,
                        Keel::Storage::EnumStorageID(Norva::Features::Economy::Currency::Lives));
    PrefStorage::SetInt(level, frame);
    PrefStorage::SetInt(stars, frame * 3);
    PrefStorage::SetInt(usage, frame);
    PrefStorage::SetFloat(playtime, static_cast<float>(frame) * 0.5f);
    PrefStorage::SetString(timers,
                           "{\"Timers\":[{\"Id\":\"lives\",\"End\":" + n + std::string(500, ' ') + "}]}");
    PrefStorage::SetString(chest, "{\"Level\":" + n + ",\"Claimed\":0}");
    PrefStorage::SetString(crown, "{\"Streak\":" + n + ",\"Stage\":2}");
}

enum FrameMode
{
    CT_EACH_WRITE_COMMITTED = 0, // no frame loop: every write its own commit, as tools write
    CT_FRAME_COMMITTED = 1,      // the frame loop: one commit per frame, the rest of the frame lets it land
    CT_FRAME_BACK_TO_BACK = 2,   // frames with no time between them: each flush waits for the last commit
};

void BM_BusyFrame(benchmark::State& state)
{
    const auto mode = static_cast<FrameMode>(state.range(0));
    Engine::ScopedPreferenceStore scope;
    Engine::PreferenceStore& store = scope.Store();
    if (mode != CT_EACH_WRITE_COMMITTED)
        store.BeginBatching();
    const std::uint64_t commitsBefore = store.Commits();
    int frame = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        WriteBusyFrame(++frame);
        (void)store.Flush();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (mode == CT_FRAME_COMMITTED)
            store.WaitUntilWritten(); // the rest of the frame, off the clock
    }
    store.EndBatching();
    state.counters["commits_per_frame"] =
        static_cast<double>(store.Commits() - commitsBefore) / static_cast<double>(frame);
}
BENCHMARK(BM_BusyFrame)
    ->ArgName("mode")
    ->Arg(CT_EACH_WRITE_COMMITTED)
    ->Arg(CT_FRAME_COMMITTED)
    ->Arg(CT_FRAME_BACK_TO_BACK)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// A frame with a single write (a coin credited on a merge), the commonest frame that writes.
void BM_OneWriteFrame(benchmark::State& state)
{
    const auto mode = static_cast<FrameMode>(state.range(0));
    Engine::ScopedPreferenceStore scope;
    Engine::PreferenceStore& store = scope.Store();
    if (mode != CT_EACH_WRITE_COMMITTED)
        store.BeginBatching();
    for (auto _ : state)
    {
        const auto start = Clock::now();
        Norva::Features::Economy::Wallet::Credit(1, Norva::Features::Economy::Currency::Coins, true);
        (void)store.Flush();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (mode == CT_FRAME_COMMITTED)
            store.WaitUntilWritten();
    }
    store.EndBatching();
}
BENCHMARK(BM_OneWriteFrame)
    ->ArgName("mode")
    ->Arg(CT_EACH_WRITE_COMMITTED)
    ->Arg(CT_FRAME_COMMITTED)
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
