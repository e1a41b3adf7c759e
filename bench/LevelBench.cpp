// Loading the shipped levels: each level's load and navigation bake on its own, and the
// resident memory of a long session of level changes made as the game makes them.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "bench/ShippedLevels.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The scene built from its file, its objects' creation steps, and the bake that the
// load sets off; then the bake alone again, for its share.
void LevelLoad(benchmark::State& state, const std::string& level) {
    bench::BenchGame game;
    if (!game.BootToMainMenu()) {
        state.SkipWithError("the game did not reach the main menu");
        return;
    }
    engine::SceneManager& scenes = Scenes(game.Runtime());
    // The level the main menu shows goes first, as a level change would unload it.
    if (game::GameManager* gameManager = game.Game()) {
        scenes.UnloadSceneAsync(gameManager->CurrentLevelName());
        game.RunFrame(1.0f / 60.0f);
    }
    double bakeMilliseconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        scenes.LoadSceneImmediately(level);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        const auto bakeStart = Clock::now();
        game.Platform().Navigation().BakeLoadedScenes();
        bakeMilliseconds += MillisecondsSince(bakeStart);
        scenes.UnloadSceneAsync(level);
        game.RunFrame(1.0f / 60.0f);
    }
    state.counters["bake_ms"] = bakeMilliseconds / static_cast<double>(state.iterations());
}

// Level after level through the game manager, as Next does it, with a second of play on
// each; resident memory after 10 loads, after one load of every level, and after 100.
void LevelLoadMemory(benchmark::State& state) {
    const std::vector<std::string> levels = bench::ShippedLevels();
    for (auto _ : state) {
        bench::BenchGame game;
        if (levels.empty() || !game.BootToMainMenu()) {
            state.SkipWithError("the game did not reach the main menu");
            return;
        }
        game::GameManager& gameManager = *game.Game();
        double after10 = 0.0;
        double afterEveryLevel = 0.0;
        double after100 = 0.0;
        const int everyLevel = static_cast<int>(levels.size());
        for (int load = 1; load <= 100; ++load) {
            gameManager._nextGameState = game::GameState::MAINMENU;
            gameManager.LoadLevel(levels[static_cast<std::size_t>(load) % levels.size()], false);
            for (int frame = 0; frame < 60 || Scenes(game.Runtime()).HasPendingOperations();
                 ++frame) {
                game.RunFrame(1.0f / 60.0f);
            }
            if (load == 10) {
                after10 = bench::ResidentMiB();
            }
            if (load == everyLevel) {
                afterEveryLevel = bench::ResidentMiB();
            }
        }
        after100 = bench::ResidentMiB();
        state.counters["rss_after_10_MiB"] = after10;
        state.counters["rss_after_100_MiB"] = after100;
        state.counters["growth_percent"] = (after100 - after10) / after10 * 100.0;
        // Each level's file is read once and kept: after the first round only growth
        // that goes on counts.
        state.counters["rss_after_every_level_MiB"] = afterEveryLevel;
        state.counters["growth_after_every_level_percent"] =
            (after100 - afterEveryLevel) / afterEveryLevel * 100.0;
        state.counters["peak_MiB"] = bench::PeakResidentMiB();
    }
}
BENCHMARK(LevelLoadMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// One benchmark per shipped level, found when the program starts.
const bool LevelsRegistered = [] {
    for (const std::string& level : bench::ShippedLevels()) {
        benchmark::RegisterBenchmark(("LevelLoad/" + level).c_str(),
                                     [level](benchmark::State& state) { LevelLoad(state, level); })
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
