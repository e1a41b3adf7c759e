/*
 * Maps each state to a fixed upper-case literal, so the returned view stays valid for the whole
 * program.
 */
#include "game/core/GameState.h"

namespace game {

std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::BOOT:
            return "BOOT";
        case GameState::MAINMENU:
            return "MAINMENU";
        case GameState::RUNGAME:
            return "RUNGAME";
        case GameState::PAUSE:
            return "PAUSE";
        case GameState::REVIVED:
            return "REVIVED";
        case GameState::PREEND:
            return "PREEND";
        case GameState::ENDGAME:
            return "ENDGAME";
        case GameState::TEST:
            return "TEST";
    }
    // Reached only by a value outside the enumerators, such as 8 cast to GameState.
    return "UNKNOWN";
}

}  // namespace game
