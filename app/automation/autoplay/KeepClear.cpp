#include "app/automation/autoplay/KeepClear.h"

#include <glm/geometric.hpp>

namespace app {

namespace {

constexpr float PlayerRadius = 0.4f;
constexpr float StandingBerth = 0.7f;
constexpr float ChasingBerth = 2.0f;
constexpr float BossBerth = 3.5f;
constexpr float PushWeight = 2.5f;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

}  // namespace

float KeepClear::Gap(const WorldView& view, const SeenEnemy& enemy) {
    const float apart =
        glm::length(Flat(enemy.feet - view.playerFeet)) - enemy.catchRadius - PlayerRadius;
    // What is decided now steers the next frame too: on a long one, a chaser and the
    // player running its way close that much more before the next look.
    if (enemy.awake && view.lookAhead > 0.0f) {
        return apart - (view.runSpeed + glm::length(enemy.velocity)) * view.lookAhead;
    }
    return apart;
}

glm::vec2 KeepClear::Bend(const WorldView& view, glm::vec2 direction, const void* ignore) {
    glm::vec2 push(0.0f);
    for (const SeenEnemy& enemy : view.threats) {
        if (enemy.id == ignore) {
            continue;
        }
        const float berth = enemy.isBoss ? BossBerth : (enemy.awake ? ChasingBerth : StandingBerth);
        const float gap = Gap(view, enemy);
        glm::vec2 away = Flat(view.playerFeet - enemy.feet);
        if (gap >= berth || glm::length(away) < 1e-4f) {
            continue;
        }
        push += glm::normalize(away) * ((berth - gap) / berth);
    }
    const glm::vec2 bent = direction + push * PushWeight;
    if (glm::length(bent) < 1e-3f) {
        // Pushed back exactly as hard as pulled: step aside.
        return glm::vec2(-direction.y, direction.x);
    }
    return glm::normalize(bent);
}

}  // namespace app
