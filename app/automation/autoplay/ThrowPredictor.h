#pragma once

#include <glm/vec3.hpp>

#include "app/automation/autoplay/WorldView.h"

namespace app {

// Where a throw made now would go: the carried object leaves the hand with the player's
// own throw (a velocity change along the facing and up), flies under gravity, and either
// meets the enemy's body, passes over it, or lands short of it. The enemy keeps running
// the way it runs now.
class ThrowPredictor {
public:
    enum class Verdict { Hits, LandsShort, FliesOver, MissesAside };

    // `facing` is the horizontal unit direction the player would face when throwing.
    static Verdict Predict(const WorldView& view, const glm::vec3& facing, const SeenEnemy& target);
    // Hits only when it would also hit the enemy a little nearer and a little farther:
    // otherwise the side the throw is likely to miss on.
    static Verdict PredictWithMargin(const WorldView& view, const glm::vec3& facing,
                                     const SeenEnemy& target);
};

}  // namespace app
