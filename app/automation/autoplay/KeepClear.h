#pragma once

#include <glm/vec2.hpp>

#include "app/automation/autoplay/WorldView.h"

namespace app {

// Bends a running direction away from enemies close enough to catch the player: the
// closer one comes, the harder it pushes. Chasing enemies and the boss are given a wider
// berth than those still standing.
class KeepClear {
public:
    // `ignore` is left alone (the enemy being walked into on purpose).
    static glm::vec2 Bend(const WorldView& view, glm::vec2 direction, const void* ignore = nullptr);
    // How far the player's body is from being caught by `enemy` (metres, ground plane).
    static float Gap(const WorldView& view, const SeenEnemy& enemy);
};

}  // namespace app
