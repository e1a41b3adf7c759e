#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The global state of the game, owned by the game manager. The numbers are fixed: they
// are what other code stores and compares.
enum class GameState : std::int32_t {
    BOOT = 0,
    MAINMENU = 1,
    RUNGAME = 2,
    PAUSE = 3,    // never entered
    REVIVED = 4,  // never entered by the game manager; some listeners still react to it
    PREEND = 5,
    ENDGAME = 6,
    TEST = 7,  // never entered: the "previous state" of a listener's first synchronisation
};

// Every state, in numeric order.
inline constexpr GameState AllGameStates[] = {
    GameState::BOOT,    GameState::MAINMENU, GameState::RUNGAME, GameState::PAUSE,
    GameState::REVIVED, GameState::PREEND,   GameState::ENDGAME, GameState::TEST,
};

// The upper-case name ("MAINMENU"), as scripts and traces write it.
std::string_view GameStateName(GameState state);

}  // namespace game
