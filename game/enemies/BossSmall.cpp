/*
 * Drives a minion's chase frame by frame, with its early returns ordered by game state, and ends
 * it when a throw kills it.
 */
#include "game/enemies/BossSmall.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyBody.h"
#include "game/player/PlayerController.h"

namespace game {

void BossSmall::Update() {
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    engine::NavMeshAgent* agent = _navAgent.Get();
    // Comes before the death check, so dead minions are also warped back to their start while the
    // flag is set.
    if (gameManager->_Revivedpos && agent) {
        agent->Warp(Startposition);
    }
    if (_isDead) {
        return;
    }
    const GameState state = gameManager->CurrentGameState();
    // Returns without stopping the agent, which keeps its last destination; ENDGAME stops it.
    if (state == GameState::PREEND) {
        return;
    }
    if (state == GameState::ENDGAME) {
        if (agent) {
            agent->SetStopped(true);
        }
        SetRunning(false);
        return;
    }
    PlayerController* player = _player.Get();
    if (gameManager->kiiled && player) {
        // Only acts in a running game; the flag stays for whoever comes next.
        player->DieBoss(GetGameObject().Position());
    }
    agent = _navAgent.Get();
    if (player && agent && agent->Enabled()) {
        agent->SetStopped(false);
        agent->SetDestination(player->GetGameObject().Position());
    }
    SetRunning(true);
}

void BossSmall::OnThrowableContact() {
    // Does the shared death work first; only the running animation is left to switch off.
    DieFromThrow();
    SetRunning(false);
}

}  // namespace game
