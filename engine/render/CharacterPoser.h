#pragma once

#include <string_view>

#include "engine/render/CharacterPose.h"

namespace engine {

// The character's hand-made motions as functions of the animator state and the phase of
// its clip (0..1; loops wrap): idle breathing, a run cycle, a throw, a fall to the ground
// and nine celebrations. Arms and legs hang straight down at rest; rotations about X swing
// them forwards (negative) and back, about Z out to the side.
class CharacterPoser {
public:
    static constexpr int CelebrationCount = 9;

    // Unknown states pose as Idle. `celebration` picks the celebration (0..8, clamped).
    static CharacterPose Pose(std::string_view state, float phase, int celebration);

    static CharacterPose Idle(float phase);
    static CharacterPose Run(float phase);
    static CharacterPose Throw(float phase);
    static CharacterPose Death(float phase);
    static CharacterPose Celebrate(float phase, int celebration);
};

}  // namespace engine
