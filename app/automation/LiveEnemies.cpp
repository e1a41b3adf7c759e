/*
 * Walks the EnemyBehavior and BossSmall components the runtime finds and tallies each by its
 * IsDead answer.
 */
#include "app/automation/LiveEnemies.h"

#include "engine/core/Runtime.h"
#include "game/enemies/BossSmall.h"
#include "game/enemies/EnemyBehavior.h"

namespace app {

LiveEnemies LiveEnemies::Count(const engine::Runtime& runtime) {
    LiveEnemies count;
    // The conditional yields one of the two counters itself, not a copy, so the increment lands in
    // count.
    auto add = [&](bool isDead) { ++(isDead ? count.dead : count.alive); };
    for (const game::EnemyBehavior* enemy : runtime.FindComponents<game::EnemyBehavior>()) {
        add(enemy->IsDead());
    }
    for (const game::BossSmall* minion : runtime.FindComponents<game::BossSmall>()) {
        add(minion->IsDead());
    }
    return count;
}

}  // namespace app
