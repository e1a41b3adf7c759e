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

// An ordinary enemy: stands until its group wakes it, then chases the player. The player
// walking into its trigger volume is a catch, acted on by whichever awake enemy runs its
// frame next. Any thrown object it touches kills it; dead, it is a loose body the player
// can carry and throw like any other. It reads the game manager's state and flags every
// frame instead of listening to state changes.
class EnemyBehavior : public ThrowbableObject {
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

    // The player has been caught: everyone holds still and the game manager decides.
    void PreEnd();
    // Death by a thrown object.
    void OnThrowableContact();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

private:
    void SetRunning(bool running);
    void StopAgent();

    bool _isDead = false;
    bool _playerInRange = false;
};

}  // namespace game
