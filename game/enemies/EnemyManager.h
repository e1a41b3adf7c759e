#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace game {

// The run's enemy totals: groups add their members when a run starts and report each
// death; the in-run bar shows the share killed, and the last counted death completes
// the level. Enemies outside any group are never counted.
class EnemyManager : public Singleton<EnemyManager> {
public:
    int _totalEnemyCount = 0;
    int _remainingEnemyCount = 0;
    int _killedEnemyCount = 0;
    // Played by the shop when an item is bought or unlocked.
    engine::Handle<engine::AudioSource> coin_audio;

    // Remaining becomes the new total: a group counted during a run forgets earlier deaths
    // in the remaining count (not in the killed count).
    void IncrementEnemyCount(int n);
    void DecrementEnemyCount();
    void HandleGameStateChange(GameState curState, GameState prevState);

protected:
    void Start() override;
};

}  // namespace game
