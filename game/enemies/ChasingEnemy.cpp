/*
 * Holds what chasing enemies share: setup, waking, catching the player and dying from a throw.
 * Subclasses decide in OnThrowableContact how a hit is handled and call DieFromThrow for the
 * common part.
 */
#include "game/enemies/ChasingEnemy.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyBody.h"
#include "game/player/PlayerController.h"

namespace game {

void ChasingEnemy::SetIsDead(bool isDead) {
    if (_isDead == isDead) {
        return;
    }
    _isDead = isDead;
    OnEnemyDeath.Raise();
}

// The range flag is stored even for a dead enemy, but its agent and running animation stay off.
void ChasingEnemy::SetPlayerInRange(bool inRange) {
    _playerInRange = inRange;
    if (_isDead) {
        return;
    }
    if (engine::NavMeshAgent* agent = _navAgent.Get()) {
        agent->SetEnabled(true);
    }
    SetRunning(true);
}

void ChasingEnemy::Awake() {
    ThrowbableObject::Awake();
}

void ChasingEnemy::Start() {
    // Taken before the agent is enabled and starts moving it; BossSmall warps back to this point.
    Startposition = GetGameObject().Position();
    EnemyBody::FindParts(GetGameObject(), _navAgent, _animContoller);
    if (engine::NavMeshAgent* agent = _navAgent.Get()) {
        agent->SetEnabled(true);
    }
    _player = EnemyBody::FindPlayer(GetRuntime());
    SetCanPickUp(false);
}

void ChasingEnemy::SetRunning(bool running) {
    if (engine::Animator* animator = _animContoller.Get()) {
        animator->SetBool("isRunning", running);
    }
}

void ChasingEnemy::OnCollisionEnter(const engine::Collision& collision) {
    ThrowbableObject::OnCollisionEnter(collision);
    if (EnemyBody::IsHitByThrownObject(collision)) {
        OnThrowableContact();
    }
}

void ChasingEnemy::DieFromThrow() {
    EnemyBody::SpawnEffect(GetRuntime(), coinfx, GetGameObject().Position(),
                           GetGameObject().Rotation());
    // A further hit spawns the effect again but raises no second event, so listeners count each
    // death once.
    if (!_isDead) {
        _isDead = true;
        OnEnemyDeath.Raise();
    }
    // The agent is switched off before the body is let tumble, so that it no longer steers it.
    if (engine::NavMeshAgent* agent = _navAgent.Get()) {
        agent->SetEnabled(false);
    }
    SetCanPickUp(true);
    EnemyBody::LetTumble(_rigidbody.Get());
}

void ChasingEnemy::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player")) {
        return;
    }
    // A dead body touching the player does not count as a catch.
    if (!_isDead) {
        if (GameManager* gameManager = GameManager::Instance()) {
            gameManager->kiiled = true;
        }
    }
    SetRunning(false);
}

void ChasingEnemy::OnTriggerExit(engine::GameObject& other) {
    if (other.CompareTag("Player")) {
        SetRunning(true);
    }
}

}  // namespace game
