/*
 * Steers an ordinary enemy once per frame from the game manager's flags and state. Update narrows
 * down step by step: the revive warp, the hold after a catch, death and waking, then the run's
 * state; only an enemy that passes them all gets a new destination. A catch arrives as the
 * manager's kiiled flag, which PreEnd trades for _preEnd, so one enemy handles it and the others
 * then hold still.
 */
#include "game/enemies/EnemyBehavior.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyBody.h"
#include "game/player/PlayerController.h"

namespace game {

void EnemyBehavior::Update() {
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    engine::NavMeshAgent* agent = _navAgent.Get();
    if (gameManager->_Revivedpos && agent) {
        agent->Warp(Startposition);
    }
    // Checked before death and waking, so an enemy whose group was never entered is stopped as
    // well.
    if (gameManager->_preEnd) {
        StopAgent();
        SetRunning(false);
        return;
    }
    if (_isDead || !_playerInRange) {
        return;
    }
    const GameState state = gameManager->CurrentGameState();
    if (state == GameState::PREEND) {
        return;
    }
    if (state == GameState::ENDGAME) {
        StopAgent();
        SetRunning(false);
        return;
    }
    if (gameManager->kiiled) {
        PreEnd();
    }
    // PreEnd may have taken the agent off with a level change.
    agent = _navAgent.Get();
    if (PlayerController* player = _player.Get(); player && agent) {
        // The hold of a caught player leaves the agent stopped; a resumed run moves again.
        agent->SetStopped(false);
        agent->SetDestination(player->GetGameObject().Position());
    }
    SetRunning(true);
}

void EnemyBehavior::PreEnd() {
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    // Both flags change before Pre_end() runs, so whatever it sets off already finds the catch
    // taken.
    gameManager->kiiled = false;
    gameManager->_preEnd = true;
    SetRunning(false);
    gameManager->Pre_end();
    StopAgent();
}

void EnemyBehavior::OnThrowableContact() {
    DieFromThrow();
    _playerInRange = false;
    if (engine::Animator* animator = _animContoller.Get()) {
        animator->SetTrigger("dead");
    }
}

void EnemyBehavior::StopAgent() {
    if (engine::NavMeshAgent* agent = _navAgent.Get()) {
        agent->SetStopped(true);
    }
}

}  // namespace game
