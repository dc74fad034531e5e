// Physics step cost of the demo's 510-item pile while it settles, against the naive set-up of one
// 30-point convex hull per item with default solver settings. Both run in the same program so the
// printed ratio holds on any machine.
#include "Engine/Physics/PileScene.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Engine::Physics;

namespace
{

// Steps measured per pile: the first four seconds, while the whole pile is awake.
constexpr int kSettleSteps = 240;

void RunPile(benchmark::State& state, bool naive)
{
    std::unique_ptr<PhysicsWorld> world;
    std::unique_ptr<PileScene> pile;
    int steps = kSettleSteps;
    for (auto _ : state)
    {
        if (steps == kSettleSteps)
        {
            state.PauseTiming();
            pile.reset();
            world = std::make_unique<PhysicsWorld>(naive ? PhysicsSettings{} : PhysicsWorld::PileSettings());
            PileOptions options;
            options.NaiveHulls = naive;
            pile = std::make_unique<PileScene>(*world, options);
            steps = 0;
            state.ResumeTiming();
        }
        world->FixedStep();
        ++steps;
    }
    state.counters["awake"] = world->AwakeBodyCount();
}

void BM_PileStepOurs(benchmark::State& state)
{
    RunPile(state, false);
}
void BM_PileStepNaiveHulls(benchmark::State& state)
{
    RunPile(state, true);
}

BENCHMARK(BM_PileStepOurs)->Unit(benchmark::kMillisecond)->Iterations(kSettleSteps * 2);
BENCHMARK(BM_PileStepNaiveHulls)->Unit(benchmark::kMillisecond)->Iterations(kSettleSteps);

// Collects the medians so that the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto ours = m_times.find("BM_PileStepOurs"), naive = m_times.find("BM_PileStepNaiveHulls");
        if (ours != m_times.end() && naive != m_times.end() && ours->second > 0)
            std::printf("pile step: ours %.3f ms, naive hulls %.3f ms, naive/ours = %.1fx\n", ours->second,
                        naive->second, naive->second / ours->second);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
