#pragma once

#include "engine/core/Runtime.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"

namespace app {

// The one player: the game manager's, or in a level opened on its own the first one found.
inline const game::PlayerController* FindThePlayer(const engine::Runtime& runtime) {
    if (const game::GameManager* gameManager = game::GameManager::Instance()) {
        return gameManager->Player();
    }
    return runtime.FindComponent<game::PlayerController>();
}

}  // namespace app
