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

// A boss minion: an ordinary enemy that chases from its first frame without waiting for
// its group, kills a caught player at once (no revive offer), ignores the hold of a
// caught player, and has no death animation.
class BossSmall : public ThrowbableObject {
public:
    engine::Handle<PlayerController> _player;
    engine::TemplateRef coinfx;
    glm::vec3 Startposition{0.0f};
    EnemyDeath OnEnemyDeath;
    engine::Handle<engine::NavMeshAgent> _navAgent;
    engine::Handle<engine::Animator> _animContoller;

    bool IsDead() const { return _isDead; }
    void SetIsDead(bool isDead);
    bool playerInRange() const { return _playerInRange; }
    void SetPlayerInRange(bool inRange);

    void OnThrowableContact();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

private:
    void SetRunning(bool running);

    bool _isDead = false;
    bool _playerInRange = false;
};

}  // namespace game
