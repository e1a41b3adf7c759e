#pragma once

namespace engine {

class Runtime;

// A platform service that takes part in the frame: input, physics, rendering. The
// runtime calls each registered service at its place in the frame order.
class FrameService {
public:
    virtual ~FrameService() = default;

    // Step 1: platform events (window, touches, mouse, app pause / focus / quit).
    virtual void PollPlatformEvents(Runtime& /*runtime*/) {}
    // Step 4, once per physics step after the physics-step hooks: the world step, then
    // contact and trigger callbacks.
    virtual void StepWorld(Runtime& /*runtime*/, float /*fixedDeltaTime*/) {}
    // Step 9.
    virtual void Render(Runtime& /*runtime*/) {}
    // After the deferred destroys: the frame is over.
    virtual void EndFrame(Runtime& /*runtime*/) {}
};

}  // namespace engine
