#pragma once

#include "game/core/EventGameState.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"

namespace game {

// The counting that enemy groups and the minion group share with the enemy manager.
class GroupCount {
public:
    // A group's first activation is handled as a change from TEST.
    template <class Group>
    static void Join(Group& group) {
        if (GameManager* gameManager = GameManager::Instance()) {
            group.HandleGameStateChange(gameManager->CurrentGameState(), GameState::TEST);
        }
    }
    // Subscribes the group to state changes; false without a game manager.
    template <class Group>
    static bool Listen(Group& group) {
        GameManager* gameManager = GameManager::Instance();
        if (gameManager == nullptr) {
            return false;
        }
        gameManager->OnGameStateChange.Subscribe(group,
                                                 [&group](GameState current, GameState previous) {
                                                     group.HandleGameStateChange(current, previous);
                                                 });
        return true;
    }
    // A fresh run counts the members; a run resumed after a revive does not.
    static void CountOnRunStart(GameState curState, GameState prevState, int members);
    // One member died: the count goes down and the player earns 10 coins.
    static void ReportDeath();
};

}  // namespace game
