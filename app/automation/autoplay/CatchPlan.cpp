#include "app/automation/autoplay/CatchPlan.h"

#include <limits>

#include <glm/geometric.hpp>

namespace app {

namespace {
constexpr float WaitWithin = 3.0f;
constexpr float ComingSpeed = 0.5f;
}  // namespace

FingerIntent CatchPlan::Decide(const WorldView& view, double now) {
    const SeenEnemy* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const SeenEnemy& enemy : view.threats) {
        const float distance = glm::length(enemy.feet - view.playerFeet);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &enemy;
        }
    }
    if (nearest == nullptr) {
        _route.Forget();
        return FingerIntent::Lift();
    }
    // Once one comes running, stand and wait for it: a player caught at full speed slides
    // on while the game is stopped, possibly off the level.
    const glm::vec2 gap(nearest->feet.x - view.playerFeet.x, nearest->feet.z - view.playerFeet.z);
    const bool comes = nearest->awake && glm::length(nearest->velocity) > ComingSpeed;
    if (comes && glm::length(gap) < WaitWithin) {
        _route.Forget();
        return FingerIntent::Lift();
    }
    const glm::vec3 toEnemy = nearest->feet - view.playerFeet;
    const glm::vec2 straight(toEnemy.x, toEnemy.z);
    const std::optional<glm::vec2> way = _route.Steer(view.playerFeet, nearest->feet, now);
    if (way) {
        return FingerIntent::Hold(_route.KeepOnFloor(view.playerFeet, *way));
    }
    // Standing in it already: keep the finger down and pushing, never a throw.
    return FingerIntent::Hold(glm::length(straight) > 1e-3f ? glm::normalize(straight)
                                                            : glm::vec2(0.0f, 1.0f));
}

}  // namespace app
