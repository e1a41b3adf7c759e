#include "game/player/KillZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyManager.h"

namespace game {

void KillZone::OnTriggerEnter(engine::GameObject& other) {
    if (other.CompareTag("Player")) {
        return;
    }
    // Counted only where an enemy manager keeps the count (not in a level run alone).
    EnemyBehavior* enemy = other.GetComponent<EnemyBehavior>();
    if (enemy && EnemyManager::IsInitialized() && !enemy->IsDead()) {
        enemy->SetIsDead(true);
    }
    GetRuntime().Destroy(other, RemovalDelay);
}

}  // namespace game
