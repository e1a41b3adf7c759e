#pragma once

#include "engine/core/FrameService.h"
#include "engine/core/Handle.h"

namespace engine {
class Runtime;
}

namespace game {
class ThrowbableObject;
}

namespace app {

// Under --trace-positions N: a `pos` line with the player's position every N frames, and a
// `throw` line whenever he throws what he carried (the object, where it left his hands and
// which way it went). What --map draws a run's path and throws from.
class PositionTracer : public engine::FrameService {
public:
    explicit PositionTracer(int framesBetween) : _framesBetween(framesBetween) {}

    // When the frame is over, so that the throws of its input are in.
    void EndFrame(engine::Runtime& runtime) override;

private:
    int _framesBetween;
    // What he carried when the last frame ended.
    engine::Handle<game::ThrowbableObject> _carried;
};

}  // namespace app
