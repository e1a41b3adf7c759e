/*
 * Keeps the run's enemy totals and turns them into the progress bar and the end of the level.
 * Groups raise the total first and then report deaths one by one; the death that brings the
 * remaining count to exactly zero ends the game as a win. The totals return to zero on a change to
 * ENDGAME or MAINMENU.
 */
#include "game/enemies/EnemyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// The tutorial level, whose enemy hint goes once its enemies are done.
constexpr int TutorialLevelIndex = 1;
}  // namespace

void EnemyManager::Start() {
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->OnGameStateChange.Subscribe(*this,
                                                 [this](GameState current, GameState previous) {
                                                     HandleGameStateChange(current, previous);
                                                 });
    }
}

void EnemyManager::IncrementEnemyCount(int n) {
    _totalEnemyCount += n;
    _remainingEnemyCount = _totalEnemyCount;
}

void EnemyManager::DecrementEnemyCount() {
    --_remainingEnemyCount;
    ++_killedEnemyCount;
    UIManager* ui = UIManager::Instance();
    if (ui && _totalEnemyCount != 0) {
        // Whole-number percentage, multiplied before dividing so it is not cut to 0: 1 of 3 killed
        // gives 100 / 3 = 33, and 3 of 3 gives 100.
        ui->UpdateEnemyBar(_killedEnemyCount * 100 / _totalEnemyCount);
    }
    if (_remainingEnemyCount != 0) {
        return;
    }
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    gameManager->EndGame(true);
    // The completion above may have replaced the UI manager's state; look again.
    ui = UIManager::Instance();
    if (ui && gameManager->CurrentLevelIndex() == TutorialLevelIndex && !ui->enemyTextUI) {
        ui->enemyTextUI = true;
        if (engine::GameObject* hint = GetRuntime().FindWithTag("EnemyUI")) {
            hint->SetActive(false);
        }
    }
}

void EnemyManager::HandleGameStateChange(GameState curState, GameState /*prevState*/) {
    // PREEND is not among these states, so the totals survive a catch and the revive after it.
    if (curState == GameState::ENDGAME || curState == GameState::MAINMENU) {
        _totalEnemyCount = 0;
        _remainingEnemyCount = 0;
        _killedEnemyCount = 0;
    }
}

}  // namespace game
