#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "game/core/GameState.h"
#include "game/player/ThrowbableObject.h"

namespace game {

class BossSmall;

// The boss's minions, hidden until the boss falls: counted, woken and paid for exactly as
// an ordinary enemy group. A throwable itself, like everything in a boss level.
class BossGroupBehaviour : public ThrowbableObject {
public:
    bool _isRegistered = false;
    bool _groupActivated = false;
    std::vector<engine::Handle<BossSmall>> _enemies;

    void HandleGameStateChange(GameState curState, GameState prevState);
    void OnEnemyDeath();

    void Start() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
