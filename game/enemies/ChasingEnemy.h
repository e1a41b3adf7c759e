#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/EnemyDeath.h"
#include "game/player/ThrowbableObject.h"

namespace game {

class PlayerController;

// What an ordinary enemy and a boss minion share: the same fields, the same death flag
// and event, waking when the player comes in range, and finding their parts when they
// start. Each decides for itself how it chases, catches and dies. A minion is no
// EnemyBehavior: carrying a dead enemy looks one up by that type.
class ChasingEnemy : public ThrowbableObject {
public:
    engine::Handle<PlayerController> _player;
    // Copied at the enemy on every hit by a thrown object.
    engine::TemplateRef coinfx;
    // Where a revive puts it back.
    glm::vec3 Startposition{0.0f};
    EnemyDeath OnEnemyDeath;
    engine::Handle<engine::NavMeshAgent> _navAgent;
    engine::Handle<engine::Animator> _animContoller;

    bool IsDead() const { return _isDead; }
    // A change raises OnEnemyDeath (a kill zone sets it without the rest of a death).
    void SetIsDead(bool isDead);
    bool playerInRange() const { return _playerInRange; }
    // The group wakes the enemy: unless dead, whatever the value, it starts running.
    void SetPlayerInRange(bool inRange);

    // Death by a thrown object: what follows the common steps is each kind's own.
    virtual void OnThrowableContact() = 0;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // The player in the catch volume: a living enemy catches him, and it stops running
    // while he stays there.
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

protected:
    void SetRunning(bool running);
    // The steps every death by a thrown object starts with: the coin effect, the death
    // event once, the agent off, and a loose body the player may pick up.
    void DieFromThrow();

    bool _isDead = false;
    bool _playerInRange = false;
};

}  // namespace game
