#pragma once

namespace engine {

class Runtime;

// A service that takes part in the frame: input, physics, rendering, tweens, scene
// loading. The runtime calls each registered service at its place in the frame order.
class FrameService {
public:
    virtual ~FrameService() = default;

    // Step 1: platform events (window, touches, mouse, app pause / focus / quit).
    virtual void PollPlatformEvents(Runtime& /*runtime*/) {}
    // Step 4, once per physics step after the physics-step hooks: the world step, then
    // contact and trigger callbacks.
    virtual void StepWorld(Runtime& /*runtime*/, float /*fixedDeltaTime*/) {}
    // Step 2, before the first activations: work asked for on an earlier frame that
    // finishes now (scene loads and unloads).
    virtual void FinishPendingWork(Runtime& /*runtime*/) {}
    // Step 7, after Update and the timed routines: tweened values move.
    virtual void Animate(Runtime& /*runtime*/) {}
    // Step 9.
    virtual void Render(Runtime& /*runtime*/) {}
    // After the deferred destroys: the frame is over.
    virtual void EndFrame(Runtime& /*runtime*/) {}
};

}  // namespace engine
