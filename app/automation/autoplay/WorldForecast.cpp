/*
 * Moves a WorldView forward in time to make up for frames longer than 1/60 s.
 */
#include "app/automation/autoplay/WorldForecast.h"

#include <algorithm>

namespace app {

namespace {

constexpr float TunedFrameSeconds = 1.0f / 60.0f;

void MoveOn(std::vector<SeenEnemy>& enemies, float seconds) {
    for (SeenEnemy& enemy : enemies) {
        enemy.feet += enemy.velocity * seconds;
    }
}

}  // namespace

// At 30 frames a second this gives 1/30 - 1/60, about 0.017 s, or 0.2 m at 12 m/s; faster frames
// give 0, which LookAhead ignores.
float WorldForecast::LookAheadFor(float frameSeconds) {
    return std::max(0.0f, frameSeconds - TunedFrameSeconds);
}

void WorldForecast::LookAhead(WorldView& view, float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    view.lookAhead = seconds;
    const glm::vec3 playerMoves = view.playerVelocity * seconds;
    view.playerFeet += playerMoves;
    if (view.carriedBounds) {
        view.carriedBounds->min += playerMoves;
        view.carriedBounds->max += playerMoves;
    }
    MoveOn(view.targets, seconds);
    MoveOn(view.threats, seconds);
}

}  // namespace app
