/*
 * Writes the overlay's figures to the trace at a fixed frame interval.
 */
#include "app/overlay/StatsTracer.h"

#include "app/overlay/OverlayFigures.h"
#include "engine/platform/Platform.h"

namespace app {

void StatsTracer::EndFrame(engine::Runtime& runtime) {
    // The interval must not be zero, since it divides the frame count.
    if (runtime.GetTime().FrameCount() % _framesBetween == 0) {
        runtime.GetTrace().Emit("stats", OverlayFigures::Read(_platform).TraceFields());
    }
}

}  // namespace app
