/*
 * Plays the player's death: every call records the point faced, but only one made during RUNGAME
 * counts and ends the game.
 */
#include "tests/game/StandIns.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"

namespace gametest {

void DyingPlayer::DieBoss(glm::vec3 lookAt) {
    facedPoints.push_back(lookAt);
    game::GameManager* gameManager = game::GameManager::Instance();
    if (gameManager == nullptr || gameManager->_currentGameState != game::GameState::RUNGAME) {
        return;
    }
    ++deaths;
    gameManager->EndGame(false);
}

}  // namespace gametest
