/*
 * Runs the boss from chase to fall. Update steers it towards the player and counts down to the
 * next spawned copy while the game is in RUNGAME; a thrown hit lowers health, and OnDeath starts
 * the fall once health is used up. Catching the player sets playerKilled, which stops the chase
 * and the countdown and starts the short kill clock in Update. Game state changes reach it through
 * a subscription that Start sets up by calling the handler itself.
 */
#include "game/enemies/Boss.h"

#include <string>

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyBody.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
// Ten hits bring the boss down: 100 - 10 * 10 = 0. By then it has gained 5 units of speed and lost
// 0.3 of scale on each axis.
constexpr int FullHealth = 100;
constexpr int HealthPerHit = 10;
constexpr float SpeedPerHit = 0.5f;
constexpr float ShrinkPerHit = 0.03f;
constexpr float SpawnIntervalSeconds = 5.0f;
// The copy appears this far behind the boss on the z axis.
constexpr float SpawnOffsetZ = 5.0f;
constexpr float EffectHeight = 5.0f;
constexpr float FallSeconds = 0.5f;
}  // namespace

// Raises the event only when the value changes, so setting the same value twice notifies listeners
// once.
void Boss::SetIsDead(bool isDead) {
    if (_isDead == isDead) {
        return;
    }
    _isDead = isDead;
    OnBossDeath.Raise();
}

void Boss::Awake() {
    ThrowbableObject::Awake();
}

void Boss::Start() {
    if (engine::GameObject* minions = _smallenemies.Get()) {
        minions->SetActive(false);
    }
    // Has to come before the agent is enabled, as it fills the _navAgent and _animContoller
    // handles.
    EnemyBody::FindParts(GetGameObject(), _navAgent, _animContoller);
    health = FullHealth;
    if (engine::NavMeshAgent* agent = _navAgent.Get()) {
        agent->SetEnabled(true);
    }
    playerKilled = false;
    GameManager* gameManager = GameManager::Instance();
    // Called by hand because the event only reports later changes; this sets the health bar for
    // the current state and subscribes. Without a game manager RUNGAME is assumed, which shows the
    // bar and arms the countdown.
    HandleGameStateChange(gameManager ? gameManager->CurrentGameState() : GameState::RUNGAME,
                          GameState::TEST);
    _player = EnemyBody::FindPlayer(GetRuntime());
    SetCanPickUp(false);
}

void Boss::HandleGameStateChange(GameState currentGameState, GameState /*prevGameState*/) {
    if (currentGameState == GameState::RUNGAME) {
        boss_spawn = true;
    }
    if (engine::GameObject* bar = _healthBar.Get()) {
        bar->SetActive(currentGameState == GameState::RUNGAME);
    }
    // Subscribes once. If there is no game manager yet, the flag stays false and the next call
    // tries again.
    if (!_isRegistered) {
        if (GameManager* gameManager = GameManager::Instance()) {
            gameManager->OnGameStateChange.Subscribe(*this,
                                                     [this](GameState current, GameState previous) {
                                                         HandleGameStateChange(current, previous);
                                                     });
            _isRegistered = true;
        }
    }
}

void Boss::Update() {
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    if (gameManager->CurrentGameState() == GameState::RUNGAME && !playerKilled) {
        CountDown_timer();
        engine::NavMeshAgent* agent = _navAgent.Get();
        PlayerController* player = _player.Get();
        if (agent && agent->Enabled() && player) {
            agent->SetDestination(player->GetGameObject().Position());
        }
        SetRunning(true);
    } else {
        SetRunning(false);
    }
    // The kill clock runs outside the RUNGAME check, so it goes on in other states too. At 0.04 s
    // a frame, four updates bring it to 0.16 s, past _killTime, and the fifth calls DieBoss.
    if (!playerKilled) {
        return;
    }
    if (_killTimeElapsed < _killTime) {
        _killTimeElapsed += GetTime().DeltaTime();
    } else if (PlayerController* player = _player.Get()) {
        // Repeats every frame; the player acts on the first one made in a running game.
        player->DieBoss(GetGameObject().Position());
    }
}

// The countdown restarts at the full 5 seconds and drops any time past zero, so copies are never
// less than 5 seconds apart. It also restarts when there is no template, so the error is logged
// once per interval and not every frame.
void Boss::CountDown_timer() {
    if (!boss_spawn) {
        return;
    }
    CountDown -= GetTime().DeltaTime();
    if (CountDown > 0.0f) {
        return;
    }
    CountDown = SpawnIntervalSeconds;
    boss_spawn = false;
    if (_bossSpawn) {
        // The local position read as world coordinates: bosses stand at a level's root.
        const glm::vec3 local = GetGameObject().LocalPosition();
        _bossSpawn->Instantiate(glm::vec3(local.x, local.y, local.z - SpawnOffsetZ),
                                GetGameObject().Rotation());
    } else {
        GetRuntime().GetLog().Error("[Boss] no _bossSpawn template is set; nothing is released");
    }
    boss_spawn = true;
}

void Boss::UpdateEnemyBar(int perc) {
    if (engine::Text* text = _enemyPercentText.Get()) {
        text->SetText(std::to_string(perc) + "%");
    }
    if (engine::Image* fill = _barFillImageHealth.Get()) {
        // The cast comes before the division, as 90 / 100 in integers would give 0 instead of 0.9.
        fill->fillAmount = static_cast<float>(perc) / 100.0f;
    }
}

void Boss::OnCollisionEnter(const engine::Collision& collision) {
    ThrowbableObject::OnCollisionEnter(collision);
    if (EnemyBody::IsHitByThrownObject(collision)) {
        OnThrowableContactBoss();
    }
}

// The first hit takes health from 100 to 90, shows 90% and turns a scale of 1 into 0.97. Health
// must drop before UpdateEnemyBar and OnDeath, which both work from the new value.
void Boss::OnThrowableContactBoss() {
    health -= HealthPerHit;
    if (engine::NavMeshAgent* agent = _navAgent.Get()) {
        agent->SetSpeed(agent->Speed() + SpeedPerHit);
    }
    EnemyBody::SpawnEffect(GetRuntime(), coinfx,
                           GetGameObject().Position() + glm::vec3(0.0f, EffectHeight, 0.0f),
                           GetGameObject().Rotation());
    UpdateEnemyBar(health);
    GetGameObject().SetLocalScale(GetGameObject().LocalScale() - glm::vec3(ShrinkPerHit));
    OnDeath();
}

// Runs after every hit and returns early until health is used up. Disabling the agent also stops
// Update from setting destinations, since it checks Enabled first.
void Boss::OnDeath() {
    if (health > 0) {
        return;
    }
    StartRoutine(smallEnemy());
    if (engine::NavMeshAgent* agent = _navAgent.Get()) {
        agent->SetEnabled(false);
    }
    SetRunning(false);
}

engine::Routine Boss::smallEnemy() {
    return engine::Routine().Wait(FallSeconds).Then([this] {
        if (engine::GameObject* minions = _smallenemies.Get()) {
            minions->SetActive(true);
            // The boss's local position is used as a world position here too, which holds only
            // while the boss has no offset parent.
            minions->SetPosition(GetGameObject().LocalPosition());
        }
        GetGameObject().SetActive(false);
    });
}

void Boss::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player")) {
        return;
    }
    SetRunning(false);
    if (engine::NavMeshAgent* agent = _navAgent.Get()) {
        agent->SetStopped(true);
    }
    playerKilled = true;
}

void Boss::SetRunning(bool running) {
    if (engine::Animator* animator = _animContoller.Get()) {
        animator->SetBool("isRunning", running);
    }
}

}  // namespace game
