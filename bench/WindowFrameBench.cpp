// The game in a real window as a player sees it, at the reference 720 × 1280 on whatever
// GL there is (Mesa's software renderer under xvfb-run here): every frame is the whole
// game frame, 3D and UI, presented, until the GPU is done. The frame time a player feels.
// - WindowFrames/QUALITY: level 20 (the largest) with the run on, at each quality level
//   and on auto, which is fed the frame times as the game's window feeds it; median, p90
//   and p99 of the frame time.
// - WindowLevelStarts: every shipped level started in turn on auto, as Next starts it,
//   after 3 s at the menu; the longest frame from the request until a second into the
//   run, for each level.
// Skipped without a window.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "bench/BenchWindow.h"
#include "bench/ShippedLevels.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Width = 720;
constexpr int Height = 1280;
constexpr const char* RunLevel = "Level20";
// As the game's window: a long stall counts as one ordinary slow frame of game time.
constexpr float LongestFrameSeconds = 0.1f;
// Auto finds its level first, as it does in the first seconds of play.
constexpr double AutoSettleSeconds = 5.0;
constexpr int TimedFrames = 300;
// How long after the run starts a frame still counts as part of the level's start.
constexpr double StartSeconds = 1.0;
constexpr double MenuSeconds = 3.0;

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) {
        return 0.0;
    }
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index),
                     samples.end());
    return samples[index];
}

// One game frame in the window, timed as the game's window times it; the ladder hears it.
class WindowedRun {
public:
    WindowedRun(bench::BenchWindow& window, bench::BenchGame& game)
        : _window(window), _game(game) {}

    double Frame() {
        const auto start = Clock::now();
        _game.RunFrame(_nextDelta);
        // As the game's window: a frame that built a scene drew nothing to show.
        if (!Scenes(_game.Runtime()).FinishedLoadThisFrame()) {
            _window.Present();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        _game.Platform().GetRenderer().RecordFrameTime(static_cast<float>(seconds),
                                                       _game.Runtime().GetLog());
        _nextDelta = std::min(static_cast<float>(seconds), LongestFrameSeconds);
        return seconds;
    }

private:
    bench::BenchWindow& _window;
    bench::BenchGame& _game;
    float _nextDelta = 1.0f / 60.0f;
};

bool Running(bench::BenchGame& game) {
    return game.Game()->CurrentGameState() == game::GameState::RUNGAME &&
           !Scenes(game.Runtime()).HasPendingOperations();
}

void WindowFrames(benchmark::State& state, engine::QualityChoice choice) {
    std::string error;
    auto window = bench::BenchWindow::Open(Width, Height, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    bench::BenchGame game(engine::Platform::Output::Window);
    if (!game.BootToMainMenu()) {
        state.SkipWithError("the game did not reach the main menu");
        return;
    }
    engine::QualityLadder& ladder = game.Platform().GetRenderer().Quality();
    ladder.Choose(choice);
    WindowedRun run(*window, game);
    game::GameManager& gameManager = *game.Game();
    gameManager._nextGameState = game::GameState::RUNGAME;
    gameManager.LoadLevel(RunLevel, false);
    for (int frame = 0; frame < 600 && !Running(game); ++frame) {
        run.Frame();
    }
    // The camera settles behind the player, and auto finds its level.
    double settled = 0.0;
    for (int frame = 0;
         frame < 60 || (choice == engine::QualityChoice::Auto && settled < AutoSettleSeconds);
         ++frame) {
        settled += run.Frame();
    }
    const engine::QualityLevel settledAt = ladder.Current();
    std::vector<double> milliseconds;
    milliseconds.reserve(TimedFrames);
    int steps = 0;
    for (auto _ : state) {
        const engine::QualityLevel before = ladder.Current();
        const double seconds = run.Frame();
        state.SetIterationTime(seconds);
        milliseconds.push_back(seconds * 1000.0);
        steps += ladder.Current() != before ? 1 : 0;
    }
    const double median = Percentile(milliseconds, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = Percentile(milliseconds, 0.9);
    state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
    state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
    state.counters["steps"] = steps;
    state.counters["draw_calls"] =
        static_cast<double>(game.Platform().GetRenderer().LastDrawCallCount());
    state.SetLabel(std::string(RunLevel) + ", " + std::string(engine::QualityName(settledAt)) +
                   " -> " + std::string(engine::QualityName(ladder.Current())));
}
BENCHMARK_CAPTURE(WindowFrames, low, engine::QualityChoice::Low)
    ->Iterations(TimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowFrames, medium, engine::QualityChoice::Medium)
    ->Iterations(TimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowFrames, high, engine::QualityChoice::High)
    ->Iterations(TimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowFrames, auto, engine::QualityChoice::Auto) -> Iterations(TimedFrames)
    -> UseManualTime() -> Unit(benchmark::kMillisecond);

void WindowLevelStarts(benchmark::State& state) {
    std::string error;
    auto window = bench::BenchWindow::Open(Width, Height, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    const std::vector<std::string> levels = bench::ShippedLevels();
    for (auto _ : state) {
        bench::BenchGame game(engine::Platform::Output::Window);
        if (levels.empty() || !game.BootToMainMenu()) {
            state.SkipWithError("the game did not reach the main menu");
            return;
        }
        game.Platform().GetRenderer().Quality().Choose(engine::QualityChoice::Auto);
        WindowedRun run(*window, game);
        // A player looks at the menu before the first level; auto has found its level by then.
        for (double atMenu = 0.0; atMenu < MenuSeconds;) {
            atMenu += run.Frame();
        }
        game::GameManager& gameManager = *game.Game();
        double longestOfAll = 0.0;
        std::string worstLevel;
        double total = 0.0;
        for (const std::string& level : levels) {
            gameManager._nextGameState = game::GameState::RUNGAME;
            gameManager.LoadLevel(level, false);
            double longest = 0.0;
            double running = 0.0;
            for (int frame = 0; frame < 2000 && running < StartSeconds; ++frame) {
                const double seconds = run.Frame();
                longest = std::max(longest, seconds);
                total += seconds;
                if (Running(game)) {
                    running += seconds;
                }
            }
            state.counters[level + "_ms"] = longest * 1000.0;
            if (longest > longestOfAll) {
                longestOfAll = longest;
                worstLevel = level;
            }
        }
        state.SetIterationTime(total);
        state.counters["longest_ms"] = longestOfAll * 1000.0;
        state.SetLabel(
            worstLevel + ", ending at " +
            std::string(engine::QualityName(game.Platform().GetRenderer().Quality().Current())));
    }
}
BENCHMARK(WindowLevelStarts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
