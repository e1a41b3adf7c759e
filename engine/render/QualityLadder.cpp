/*
 * Turns a stream of frame times into a quality level. RecordFrame adds each time to a sliding
 * window, compares the window's median with the target and moves at most one level per call.
 * StepTo then empties the window, so the next decision waits until it has refilled.
 */
#include "engine/render/QualityLadder.h"

#include <algorithm>
#include <vector>

namespace engine {

QualityLadder::QualityLadder(QualityChoice choice) : QualityLadder(choice, Tuning{}) {}

QualityLadder::QualityLadder(QualityChoice choice, Tuning tuning)
    : _choice(choice),
      _tuning(tuning),
      _level(StartingLevel(choice)),
      _requiredGoodSeconds(tuning.goodStretchSeconds) {}

void QualityLadder::Choose(QualityChoice choice) {
    _choice = choice;
    _requiredGoodSeconds = _tuning.goodStretchSeconds;
    _sinceStepUp = -1.0f;
    StepTo(StartingLevel(choice));
}

bool QualityLadder::RecordFrame(float seconds) {
    // The negated comparison turns away NaN along with negative times; a NaN would spoil the
    // running sum for good.
    if (_choice != QualityChoice::Auto || !(seconds >= 0.0f)) {
        return false;
    }
    _recent.push_back(seconds);
    _recentSeconds += seconds;
    while (_recent.size() > 1 && _recentSeconds - _recent.front() >= _tuning.slowStretchSeconds) {
        _recentSeconds -= _recent.front();
        _recent.pop_front();
    }
    if (_sinceStepUp >= 0.0f) {
        _sinceStepUp += seconds;
    }
    const bool onTrial = _sinceStepUp >= 0.0f && _sinceStepUp < _tuning.slowStretchSeconds;
    const float watchFor = onTrial ? _tuning.trialSeconds : _tuning.slowStretchSeconds;
    const std::size_t fewest = onTrial ? _tuning.trialFrames : _tuning.fewestFrames;
    if (_recentSeconds < watchFor || _recent.size() < fewest) {
        // Not watched long enough since the last change to judge this level.
        return false;
    }
    const float typical = TypicalFrameSeconds();
    if (typical > _tuning.targetSeconds) {
        if (_level == QualityLevel::Low) {
            return false;
        }
        // With the default tuning, a step down within 10 s of a step up doubles the wait, from 10
        // to 20 to 40 s and on up to 160; a step down at another time sets it back to 10.
        const bool failedStepUp = _sinceStepUp >= 0.0f && _sinceStepUp < _tuning.goodStretchSeconds;
        _requiredGoodSeconds =
            failedStepUp ? std::min(_requiredGoodSeconds * 2.0f, _tuning.longestGoodStretchSeconds)
                         : _tuning.goodStretchSeconds;
        _sinceStepUp = -1.0f;
        StepTo(static_cast<QualityLevel>(static_cast<int>(_level) - 1));
        return true;
    }
    // By default, a median above 20 ms and up to 33.3 ms holds the level but restarts the good
    // stretch.
    if (typical > _tuning.targetSeconds * _tuning.headroom) {
        _goodSeconds = 0.0f;
        return false;
    }
    _goodSeconds += seconds;
    if (_goodSeconds < _requiredGoodSeconds || _level == QualityLevel::High) {
        return false;
    }
    _sinceStepUp = 0.0f;
    StepTo(static_cast<QualityLevel>(static_cast<int>(_level) + 1));
    return true;
}

float QualityLadder::TypicalFrameSeconds() const {
    if (_recent.empty()) {
        return 0.0f;
    }
    std::vector<float> sorted(_recent.begin(), _recent.end());
    // An even count gives the upper of the two middle values: 30 for 10, 20, 30 and 40 ms.
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

void QualityLadder::StepTo(QualityLevel level) {
    _level = level;
    // The new level is judged on its own frames only.
    _recent.clear();
    _recentSeconds = 0.0f;
    _goodSeconds = 0.0f;
}

}  // namespace engine
