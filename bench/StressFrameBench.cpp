// The frame the game is held to: one headless frame of the whole game (its components,
// physics, navigation and animation; nothing drawn) running exactly one physics step on
// the stress level of bench/stress-layout.json, at 50 to 800 enemies. Beside it, the same
// bodies and agents stepped on the bare libraries: the floor under our frame.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BareStress.h"
#include "bench/StressGame.h"

namespace {

using Clock = std::chrono::steady_clock;

// Two seconds of play before the clock starts, then twelve seconds timed: the window the
// Godot peer (bench/godot-stress) measures, so that the counts at the end compare.
constexpr int WarmUpSteps = 100;
constexpr int TimedSteps = 600;

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) {
        return 0.0;
    }
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index),
                     samples.end());
    return samples[index];
}

template <class StepOnce>
void TimeSteps(benchmark::State& state, StepOnce stepOnce) {
    for (int i = 0; i < WarmUpSteps; ++i) {
        stepOnce();
    }
    std::vector<double> milliseconds;
    milliseconds.reserve(TimedSteps);
    for (auto _ : state) {
        const auto start = Clock::now();
        stepOnce();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    state.counters["median_ms"] = Percentile(milliseconds, 0.5);
    state.counters["p90_ms"] = Percentile(milliseconds, 0.9);
    state.counters["enemies"] = static_cast<double>(state.range(0));
}

void StressFrame(benchmark::State& state) {
    bench::StressGame game(static_cast<int>(state.range(0)));
    if (!game.Start()) {
        state.SkipWithError(game.Error());
        return;
    }
    TimeSteps(state, [&] { game.RunFrame(); });
    if (!game.RunIsOn()) {
        state.SkipWithError("the run ended while it was timed");
        return;
    }
    // Exactly one physics step a frame, or the figure is not what it says.
    state.counters["steps_per_frame"] =
        static_cast<double>(game.PhysicsSteps()) / static_cast<double>(game.Frames());
    state.counters["live_agents"] = game.LiveEnemies();
    state.counters["moving_agents"] = game.MovingEnemies();
    state.counters["awake_bodies"] = game.AwakeBodies();
    state.counters["awake_props"] = game.AwakeProps();
    state.counters["throws"] = game.Throws();
    state.counters["catches"] = game.Catches();
}
BENCHMARK(StressFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Iterations(TimedSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same frame with the enemies' catch volumes (trigger capsules) left out: what they
// cost of the frame. A diagnostic; the figure is StressFrame.
void StressFrameWithoutCatchVolumes(benchmark::State& state) {
    bench::StressGame game(static_cast<int>(state.range(0)), false);
    if (!game.Start()) {
        state.SkipWithError(game.Error());
        return;
    }
    TimeSteps(state, [&] { game.RunFrame(); });
    if (!game.RunIsOn()) {
        state.SkipWithError("the run ended while it was timed");
    }
}
BENCHMARK(StressFrameWithoutCatchVolumes)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(TimedSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BareStep(benchmark::State& state) {
    bench::BareStress bare(static_cast<int>(state.range(0)));
    if (!bare.Ok()) {
        state.SkipWithError("the stress level did not bake");
        return;
    }
    TimeSteps(state, [&] { bare.Step(); });
    state.counters["live_agents"] = bare.LiveAgents();
    state.counters["moving_agents"] = bare.MovingAgents();
    state.counters["awake_bodies"] = bare.AwakeBodies();
    state.counters["awake_props"] = bare.AwakeProps();
    state.counters["throws"] = bare.Throws();
}
BENCHMARK(BareStep)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Iterations(TimedSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
