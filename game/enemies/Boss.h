#pragma once

#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/enemies/BossDeath.h"
#include "game/player/ThrowbableObject.h"

namespace game {

class PlayerController;

// The large enemy of a boss level: chases from the start of the run, releases a copy of
// its spawn template every 5 seconds, and loses 10 of its 100 health per thrown hit,
// growing faster and smaller. At 0 it stops, and half a second later its hidden minions
// take its place. A catch kills the player 0.15 s later, with no revive offer. The boss
// itself is neither counted nor paid for.
class Boss : public ThrowbableObject {
public:
    bool _isRegistered = false;
    engine::Handle<PlayerController> _player;
    // Copied above the boss on every hit.
    engine::TemplateRef coinfx;
    BossDeath OnBossDeath;
    engine::Handle<engine::NavMeshAgent> _navAgent;
    engine::Handle<engine::Animator> _animContoller;
    bool playerKilled = false;
    int health = 100;
    float _killTime = 0.15f;
    float _killTimeElapsed = 0.0f;
    engine::Handle<engine::Image> _barFillImageHealth;
    engine::Handle<engine::Text> _enemyPercentText;
    // The health bar's canvas: a display of the run, shown only while the game is in
    // RUNGAME (the menu over a boss level and the end screen go without it).
    engine::Handle<engine::GameObject> _healthBar;
    // The minion group, hidden until the fall.
    engine::Handle<engine::GameObject> _smallenemies;
    engine::TemplateRef _bossSpawn;
    float CountDown = 5.0f;
    bool boss_spawn = false;

    bool IsDead() const { return _isDead; }
    void SetIsDead(bool isDead);

    void HandleGameStateChange(GameState currentGameState, GameState prevGameState);
    // One step of the spawn countdown.
    void CountDown_timer();
    // "90%" and a fill of 0.9 for 90.
    void UpdateEnemyBar(int perc);
    void OnThrowableContactBoss();
    void OnDeath();
    engine::Routine smallEnemy();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::GameObject& other) override;

private:
    void SetRunning(bool running);

    bool _isDead = false;
};

}  // namespace game
