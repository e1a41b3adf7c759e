// The largest shipped level drawn as the game draws it, at the reference 720 × 1280 on
// whatever GL there is (Mesa's software renderer here): the whole frame, 3D and UI, with
// the run on. Skipped without GL.
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "bench/ShippedLevels.h"
#include "engine/gl/Gl.h"
#include "engine/platform/sdl/OffscreenGlContext.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;

void RenderLargestLevel(benchmark::State& state) {
    std::string error;
    auto context = engine::OffscreenGlContext::Create(720, 1280, error);
    if (!context) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    const std::string level = bench::LargestShippedLevel();
    {
        bench::BenchGame game(engine::Platform::Output::Window);
        if (!game.BootToMainMenu()) {
            state.SkipWithError("the game did not reach the main menu");
            return;
        }
        game::GameManager& gameManager = *game.Game();
        gameManager._nextGameState = game::GameState::RUNGAME;
        gameManager.LoadLevel(level, false);
        for (int frame = 0; frame < 600; ++frame) {
            game.RunFrame(1.0f / 60.0f);
            if (gameManager.CurrentGameState() == game::GameState::RUNGAME &&
                !Scenes(game.Runtime()).HasPendingOperations()) {
                break;
            }
        }
        // The camera settles behind the player first.
        for (int frame = 0; frame < 60; ++frame) {
            game.RunFrame(1.0f / 60.0f);
        }
        for (auto _ : state) {
            const auto start = Clock::now();
            game.RunFrame(1.0f / 60.0f);
            // Wait for the GPU so that the time is the whole frame's.
            glFinish();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        state.counters["drawCalls"] =
            static_cast<double>(game.Platform().GetRenderer().LastDrawCallCount());
        state.SetLabel(level);
    }
}
BENCHMARK(RenderLargestLevel)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
