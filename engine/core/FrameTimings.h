#pragma once

#include <array>
#include <cstddef>
#include <deque>

#include "engine/core/FrameCost.h"

namespace engine {

// How long the last few seconds of frames took, in real time: each frame's length (from
// its start to the next frame's start, so a window's wait for the display counts) and
// the time its work spent on each FrameCost. Only read by the debug overlay and the
// stats trace; nothing in the game depends on it, so headless runs stay reproducible.
class FrameTimings {
public:
    // Frames older than this, counted back from the newest, leave the summary.
    static constexpr double WindowSeconds = 2.0;
    // A bound for runs that make thousands of frames a second.
    static constexpr std::size_t MaxFrames = 1000;

    // Work of the frame that is running.
    void Add(FrameCost cost, double seconds);
    // The running frame is over and lasted `frameSeconds`; the next one starts empty.
    void FinishFrame(double frameSeconds);

    struct Summary {
        // Frames in the window over the window's length; 0 before the first frame ends.
        double framesPerSecond = 0.0;
        // The 99th percentile of the frames' lengths.
        double frameP99Ms = 0.0;
        // Mean per frame.
        double physicsMs = 0.0;
        double navigationMs = 0.0;
        double gameMs = 0.0;
        double renderingMs = 0.0;
    };
    Summary Recent() const;

private:
    static constexpr std::size_t CostCount = 4;
    using Costs = std::array<double, CostCount>;

    struct Frame {
        double seconds = 0.0;
        Costs costs{};
    };

    Costs _running{};
    std::deque<Frame> _frames;
    double _windowSeconds = 0.0;
};

}  // namespace engine
