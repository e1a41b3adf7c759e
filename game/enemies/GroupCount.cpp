#include "game/enemies/GroupCount.h"

#include "game/enemies/EnemyManager.h"

namespace game {

namespace {
constexpr int CoinsPerKill = 10;
}  // namespace

void GroupCount::CountOnRunStart(GameState curState, GameState prevState, int members) {
    if (curState != GameState::RUNGAME || prevState == GameState::PREEND) {
        return;
    }
    if (EnemyManager* enemies = EnemyManager::Instance()) {
        enemies->IncrementEnemyCount(members);
    }
}

void GroupCount::ReportDeath() {
    EnemyManager* enemies = EnemyManager::Instance();
    if (enemies == nullptr) {
        return;
    }
    // The last kill completes the level (and pays for it) before its own coins.
    enemies->DecrementEnemyCount();
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->AddCoins(CoinsPerKill);
    }
}

}  // namespace game
