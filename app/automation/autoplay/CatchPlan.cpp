#include "app/automation/autoplay/CatchPlan.h"

#include <limits>

#include <glm/geometric.hpp>

namespace app {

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
    const glm::vec3 toEnemy = nearest->feet - view.playerFeet;
    const glm::vec2 straight(toEnemy.x, toEnemy.z);
    const std::optional<glm::vec2> way = _route.Steer(view.playerFeet, nearest->feet, now);
    if (way) {
        return FingerIntent::Hold(*way);
    }
    // Standing in it already: keep the finger down and pushing, never a throw.
    return FingerIntent::Hold(glm::length(straight) > 1e-3f ? glm::normalize(straight)
                                                            : glm::vec2(0.0f, 1.0f));
}

}  // namespace app
