/*
 * Ties a group of minions to the shared enemy count. Start joins the group and subscribes to each
 * member's death, the run's start adds the group's size, and every death is reported on to
 * GroupCount.
 */
#include "game/enemies/BossGroupBehaviour.h"

#include "engine/core/GameObject.h"
#include "game/enemies/BossSmall.h"
#include "game/enemies/GroupCount.h"

namespace game {

void BossGroupBehaviour::Start() {
    GroupCount::Join(*this);
    for (const engine::Handle<BossSmall>& enemy : _enemies) {
        if (BossSmall* member = enemy.Get()) {
            member->OnEnemyDeath.Subscribe(*this, [this] { OnEnemyDeath(); });
        }
    }
}

void BossGroupBehaviour::HandleGameStateChange(GameState curState, GameState prevState) {
    GroupCount::CountOnRunStart(curState, prevState, static_cast<int>(_enemies.size()));
    // Tries again on each call until Listen reports success.
    if (!_isRegistered) {
        _isRegistered = GroupCount::Listen(*this);
    }
}

void BossGroupBehaviour::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player") || _groupActivated) {
        // _groupActivated is never reset here, so the members are woken only on the first entry.
        return;
    }
    _groupActivated = true;
    for (const engine::Handle<BossSmall>& enemy : _enemies) {
        if (BossSmall* member = enemy.Get()) {
            member->SetPlayerInRange(true);
        }
    }
}

void BossGroupBehaviour::OnEnemyDeath() {
    GroupCount::ReportDeath();
}

}  // namespace game
