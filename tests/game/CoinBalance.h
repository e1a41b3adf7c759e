#pragma once

#include "game/core/GameManager.h"

namespace gametest {

// Puts the balance at a given figure the way the game changes it, so that the
// "Coin" preference follows as it would in play.
inline void SetCoinBalance(game::GameManager& game, int balance) {
    game.AddCoins(balance - game.Coins());
}

}  // namespace gametest
