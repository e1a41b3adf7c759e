// The cost of the frame loop itself: hooks, routines and tweens, nothing drawn.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace {

// Each hook only bumps a counter, so the time measured is mostly the loop's own.
class Ticker : public engine::Component {
public:
    void Update() override { ++_updates; }
    void FixedUpdate() override { ++_steps; }

private:
    int _updates = 0;
    int _steps = 0;
};

void FrameWithComponents(benchmark::State& state) {
    engine::Runtime runtime;
    engine::TweenManager tweens(runtime.GetTime());
    runtime.AddService(tweens);
    runtime.GetLog().SetEchoToStandardError(false);
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject& object = runtime.CreateObject("Ticker");
        object.AddComponent<Ticker>();
        // Every tenth object also gets a tween, so 1000 objects carry 100. The huge duration keeps
        // the tweens running throughout the measurement.
        if (i % 10 == 0) {
            tweens.Move(object, glm::vec3(0.0f, 0.0f, 1000.0f), 1.0e6f);
        }
    }
    for (auto _ : state) {
        runtime.RunFrame(1.0f / 60.0f);
    }
    // Counts one item per object per frame, making rates comparable between sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithComponents)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace
