#pragma once

#include <cstddef>
#include <deque>

#include "engine/render/RenderQuality.h"

namespace engine {

// Picks the quality level from the time frames take. A fixed choice holds its level.
// Auto starts at the top and steps down one level when the typical frame of the last
// stretch (its median, so that a single slow frame such as a level load does not count)
// stays over the target; it steps up after a long stretch well under it. A step up that
// turns out too slow doubles the wait before the next try, so a level that only just
// misses is not tried again and again, and is taken back after its first few frames.
class QualityLadder {
public:
    struct Tuning {
        // 30 frames a second.
        float targetSeconds = 1.0f / 30.0f;
        // How long frames are watched before a step down, and over which the median runs.
        float slowStretchSeconds = 1.0f;
        // ... and at least this many frames: a median of two start-up frames says little.
        std::size_t fewestFrames = 5;
        // How long frames must stay under headroom × target before a step up.
        float goodStretchSeconds = 10.0f;
        float headroom = 0.6f;
        // The longest wait a run of failed step-ups can build up.
        float longestGoodStretchSeconds = 160.0f;
        // A level just stepped up to is on trial: its first few frames already tell
        // whether it fits, and each one that does not is a hitch the player sees.
        float trialSeconds = 0.1f;
        std::size_t trialFrames = 3;
    };

    explicit QualityLadder(QualityChoice choice = QualityChoice::High);
    QualityLadder(QualityChoice choice, Tuning tuning);

    // Starts over from the choice's level.
    void Choose(QualityChoice choice);
    QualityChoice Choice() const { return _choice; }
    QualityLevel Current() const { return _level; }

    // One frame's working time, in seconds (the time it took, not the time it waited for
    // the display). True when the level changed.
    bool RecordFrame(float seconds);

    // The median frame time of the stretch watched now; 0 before any frame.
    float TypicalFrameSeconds() const;

private:
    void StepTo(QualityLevel level);

    QualityChoice _choice;
    Tuning _tuning;
    QualityLevel _level;
    // The frames of the last slowStretchSeconds, oldest first, and their total.
    std::deque<float> _recent;
    float _recentSeconds = 0.0f;
    float _goodSeconds = 0.0f;
    float _requiredGoodSeconds;
    // Seconds since the last step up; a step down soon after it means the step up failed.
    float _sinceStepUp = -1.0f;
};

}  // namespace engine
