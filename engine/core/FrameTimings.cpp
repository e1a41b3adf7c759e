/*
 * Collects the running frame's costs, then files them with the frame's length in a queue that is
 * trimmed from the old end. Add may be called many times per frame; FinishFrame closes the sums
 * and starts new ones. Recent works everything out from the queue on request and leaves it
 * unchanged.
 */
#include "engine/core/FrameTimings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// The enum's values serve as array indexes, so CostCount must cover every FrameCost.
std::size_t IndexOf(FrameCost cost) {
    return static_cast<std::size_t>(cost);
}
}  // namespace

void FrameTimings::Add(FrameCost cost, double seconds) {
    _running[IndexOf(cost)] += seconds;
}

void FrameTimings::FinishFrame(double frameSeconds) {
    _frames.push_back({frameSeconds, _running});
    _windowSeconds += frameSeconds;
    _running = Costs{};
    // The newest frame always stays, however long it took.
    while (_frames.size() > 1 && (_windowSeconds - _frames.front().seconds >= WindowSeconds ||
                                  _frames.size() > MaxFrames)) {
        // The oldest frame goes only if the others still fill the window: with 2.1 s held, a front
        // frame of 0.05 s is dropped but one of 0.2 s stays.
        _windowSeconds -= _frames.front().seconds;
        _frames.pop_front();
    }
}

FrameTimings::Summary FrameTimings::Recent() const {
    Summary summary;
    if (_frames.empty()) {
        return summary;
    }
    const double count = static_cast<double>(_frames.size());
    if (_windowSeconds > 0.0) {
        summary.framesPerSecond = count / _windowSeconds;
    }
    std::vector<double> lengths;
    lengths.reserve(_frames.size());
    Costs sums{};
    for (const Frame& frame : _frames) {
        lengths.push_back(frame.seconds);
        for (std::size_t i = 0; i < CostCount; ++i) {
            sums[i] += frame.costs[i];
        }
    }
    // The nearest-rank percentile: the frame that 99 % of the others are not longer than.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * count)) - 1;
    // Puts only the wanted rank in place, without a full sort. For 150 frames the rank is 149 - 1
    // = 148, the second longest; for one frame it is 0.
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(rank),
                     lengths.end());
    summary.frameP99Ms = lengths[rank] * 1000.0;
    auto meanMs = [&](FrameCost cost) { return sums[IndexOf(cost)] / count * 1000.0; };
    summary.physicsMs = meanMs(FrameCost::Physics);
    summary.navigationMs = meanMs(FrameCost::Navigation);
    summary.gameMs = meanMs(FrameCost::Game);
    summary.renderingMs = meanMs(FrameCost::Rendering);
    return summary;
}

}  // namespace engine
