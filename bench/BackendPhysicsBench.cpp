// Physics step cost of the demo's 510-item pile over its first four seconds (falling, settling,
// resting), against the naive set-up of one 30-point convex hull per item with default solver
// settings, and with each of the pile's choices undone one at a time, so that what each is worth
// shows. All run in one program, so the printed ratios hold on any machine. Run with
// --benchmark_repetitions=5 and read the medians.
#include "Engine/Physics/PileScene.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Engine::Physics;

namespace
{

// Steps measured per pile: the first four seconds.
constexpr int kSettleSteps = 240;

struct Variant
{
    const char* Name;
    bool NaiveHulls;
    std::function<void(PhysicsSettings&)> Change;
};

const std::vector<Variant>& Variants()
{
    static const std::vector<Variant> variants = {
        {"Ours", false, [](PhysicsSettings&) {}},
        {"NaiveHulls", true, [](PhysicsSettings& s) { s = PhysicsSettings{}; }},
        {"OursWithHulls", true, [](PhysicsSettings&) {}},
        {"OursWithoutRest", false, [](PhysicsSettings& s) { s.RestDelay = 0.0f; }},
        {"OursWithTenIterations", false, [](PhysicsSettings& s) { s.SolverIterations = 10; }},
        {"OursWithoutSplitImpulse", false, [](PhysicsSettings& s) { s.SplitImpulse = false; }},
        {"OursWithTreeBroadphase", false, [](PhysicsSettings& s) { s.SweepAndPrune = false; }},
        {"OursWithoutGyroscopicForces", false, [](PhysicsSettings& s) { s.GyroscopicForces = false; }},
        {"OursWithWideContactMargin", false, [](PhysicsSettings& s) { s.ContactBreakingThreshold = 0.02f; }},
        {"OursWithoutSeparatingAxes", false, [](PhysicsSettings& s) { s.RememberSeparatingAxes = false; }},
        {"OursWithRayTree", false, [](PhysicsSettings& s) { s.SweepAndPruneRayTree = true; }},
    };
    return variants;
}

void BM_PileStep(benchmark::State& state)
{
    const Variant& variant = Variants()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(variant.Name);
    PhysicsSettings settings = PhysicsWorld::PileSettings();
    variant.Change(settings);
    std::unique_ptr<PhysicsWorld> world;
    std::unique_ptr<PileScene> pile;
    int steps = kSettleSteps;
    double awake = 0, contacts = 0, measured = 0;
    for (auto _ : state)
    {
        if (steps == kSettleSteps)
        {
            state.PauseTiming();
            pile.reset();
            world = std::make_unique<PhysicsWorld>(settings);
            PileOptions options;
            options.NaiveHulls = variant.NaiveHulls;
            pile = std::make_unique<PileScene>(*world, options);
            steps = 0;
            state.ResumeTiming();
        }
        world->FixedStep();
        ++steps;
        state.PauseTiming();
        awake += world->AwakeBodyCount();
        contacts += world->Contacts().Contacts;
        ++measured;
        state.ResumeTiming();
    }
    state.counters["awake"] = awake / measured;
    state.counters["contacts"] = contacts / measured;
}

BENCHMARK(BM_PileStep)
    ->ArgName("variant")
    ->DenseRange(0, 10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSettleSteps);

// Collects the medians so that the ratios can be printed after the table.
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
                m_times[run.report_label] = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto ours = m_times.find("Ours"), naive = m_times.find("NaiveHulls");
        if (ours == m_times.end() || naive == m_times.end() || ours->second <= 0)
            return;
        std::printf("pile step: ours %.3f ms, naive hulls %.3f ms, naive/ours = %.1fx\n", ours->second,
                    naive->second, naive->second / ours->second);
        for (const Variant& variant : Variants())
        {
            const auto it = m_times.find(variant.Name);
            if (it != m_times.end() && it != ours && it != naive)
                std::printf("  %-28s %.3f ms, %.2fx ours\n", variant.Name, it->second,
                            it->second / ours->second);
        }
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
