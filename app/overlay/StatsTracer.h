#pragma once

#include "engine/core/FrameService.h"

namespace engine {
class Platform;
class Runtime;
}  // namespace engine

namespace app {

// Under --trace-stats N: a `stats` line with the debug overlay's numbers every N frames,
// so that a headless run can be measured the way the overlay shows a window's.
class StatsTracer : public engine::FrameService {
public:
    StatsTracer(engine::Platform& platform, int framesBetween)
        : _platform(platform), _framesBetween(framesBetween) {}

    // When the frame is drawn, so that its draw calls are counted.
    void EndFrame(engine::Runtime& runtime) override;

private:
    engine::Platform& _platform;
    int _framesBetween;
};

}  // namespace app
