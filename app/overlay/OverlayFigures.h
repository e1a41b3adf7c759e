#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Platform;
}

namespace app {

// The debug overlay's numbers at one moment: the recent frames' rate and p99 length, the
// last frame's draw calls, the recent milliseconds per frame in each part of the work,
// the rendering quality, the enemies still alive and the bodies physics still moves.
// Shown by DebugOverlay and written to the trace by StatsTracer, so both say the same.
struct OverlayFigures {
    double fps = 0.0;
    double p99Ms = 0.0;
    int draws = 0;
    double physicsMs = 0.0;
    double navMs = 0.0;
    double gameMs = 0.0;
    double renderMs = 0.0;
    std::string quality;
    int enemies = 0;
    int awake = 0;

    static OverlayFigures Read(engine::Platform& platform);

    // The fields of a `stats` trace line.
    nlohmann::ordered_json TraceFields() const;
    // The overlay's lines.
    std::string Text() const;
};

}  // namespace app
