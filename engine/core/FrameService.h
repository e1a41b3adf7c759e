#pragma once

#include "engine/core/FrameCost.h"

namespace engine {

class Runtime;

// A service the host registers with the runtime: input, physics, rendering, tweens,
// storage. Components find it by type (Runtime::Service); the runtime calls each one at
// its place in the frame order, where it has a part there.
class FrameService {
public:
    virtual ~FrameService() = default;

    // Step 1: platform events (window, touches, mouse, app pause / focus / quit).
    virtual void PollPlatformEvents(Runtime& /*runtime*/) {}
    // Step 2: scene loads and unloads asked for on an earlier frame finish. Not guarded:
    // a level that cannot be built stops the run as its content error.
    virtual void FinishSceneOperations(Runtime& /*runtime*/) {}
    // Step 4, once per physics step after the physics-step hooks: the world step, then
    // contact and trigger callbacks.
    virtual void StepWorld(Runtime& /*runtime*/, float /*fixedDeltaTime*/) {}
    // Step 7, after Update and the timed routines: tweened values move.
    virtual void Animate(Runtime& /*runtime*/) {}
    // Step 9.
    virtual void Render(Runtime& /*runtime*/) {}
    // After the deferred destroys: the frame is over.
    virtual void EndFrame(Runtime& /*runtime*/) {}

    // What the time spent in this service's calls counts as, in the frame's timings.
    virtual FrameCost Cost() const { return FrameCost::Game; }
    // The app notifications the components hear, after them (a recorder keeps them).
    virtual void OnApplicationPause(Runtime& /*runtime*/, bool /*paused*/) {}
    virtual void OnApplicationFocus(Runtime& /*runtime*/, bool /*focused*/) {}
};

}  // namespace engine
