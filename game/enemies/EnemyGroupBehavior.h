#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"

namespace game {

class EnemyBehavior;

// Enemies that wake together when the player first enters the group's volume. The group
// adds its members to the enemy count when a run starts (not when it resumes after a
// revive) and turns each member's death into the count and 10 coins.
class EnemyGroupBehavior : public engine::Component {
public:
    bool _isRegistered = false;
    // Never cleared.
    bool _groupActivated = false;
    std::vector<engine::Handle<EnemyBehavior>> _enemies;

    void HandleGameStateChange(GameState curState, GameState prevState);
    void OnEnemyDeath();

    void Start() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
