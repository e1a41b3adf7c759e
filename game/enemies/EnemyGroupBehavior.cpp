/*
 * Ties a set of enemies to the shared enemy count. Start counts them if a run is already on and
 * subscribes to their deaths; the trigger volume later wakes them, once.
 */
#include "game/enemies/EnemyGroupBehavior.h"

#include "engine/core/GameObject.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/GroupCount.h"

namespace game {

void EnemyGroupBehavior::Start() {
    GroupCount::Join(*this);
    for (const engine::Handle<EnemyBehavior>& enemy : _enemies) {
        if (EnemyBehavior* member = enemy.Get()) {
            member->OnEnemyDeath.Subscribe(*this, [this] { OnEnemyDeath(); });
        }
    }
}

void EnemyGroupBehavior::HandleGameStateChange(GameState curState, GameState prevState) {
    GroupCount::CountOnRunStart(curState, prevState, static_cast<int>(_enemies.size()));
    // The first call, made through Join, also subscribes to later state changes. Without the flag
    // each change would add another subscription, and one run start would count the members
    // several times.
    if (!_isRegistered) {
        _isRegistered = GroupCount::Listen(*this);
    }
}

void EnemyGroupBehavior::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player") || _groupActivated) {
        return;
    }
    _groupActivated = true;
    for (const engine::Handle<EnemyBehavior>& enemy : _enemies) {
        if (EnemyBehavior* member = enemy.Get()) {
            member->SetPlayerInRange(true);
        }
    }
}

void EnemyGroupBehavior::OnEnemyDeath() {
    GroupCount::ReportDeath();
}

}  // namespace game
